/*
 * Takes the search form's input to frozen criteria. FindEnabled says whether a search may start;
 * ValidateSearchInput then corrects or switches off incomplete groups in the input itself, asking
 * first in normal mode; FreezeCriteria copies what is left into a TSearchCriteria. Freezing does
 * not repeat these checks, so it has to get the validated input, with its corrected name mode and
 * cleaned mask.
 */
#include "search/SearchInput.h"

#include "uiservices/UiServices.h"

namespace search {

namespace {

// Yes: the group is disabled.
bool AskDisable(const QString& field, const QString& message, const TAskDisable& ask) {
  const QString caption = "Invalid " + field + " field";
  const QString text = message + "\rWould you like to disable this search criteria?";
  // A given callback replaces the message box, and true from it means yes.
  if (ask) return ask(caption, text);
  return ui::Ui().MessageBox(caption, text, ui::mbYes | ui::mbNo, ui::MsgIcon::Error) == ui::mbYes;
}

QString NameFieldWord(int mode) {
  switch (mode) {
    case nmMask:
      return "file mask";
    case nmExtension:
      return "extension";
    case nmFileType:
      return "file type";
    default:
      return "item name";
  }
}

// A failing group: asks (normal mode) or is dropped silently (duplicate mode).
bool Disable(TSearchInput& in, bool& group, const QString& field, const QString& message,
             TInputField control, const std::function<void(TInputField)>& focus,
             const TAskDisable& ask) {
  // True lets validation go on with the group switched off; false, when the user declines, stops
  // it with the group still on.
  if (in.duplicateMode) {
    group = false;
    return true;
  }
  if (focus) focus(control);
  if (!AskDisable(field, message, ask)) return false;
  group = false;
  return true;
}

}  // namespace

bool FindEnabled(const TSearchInput& in, bool running) {
  if (running) return false;
  // A duplicate search compares items with one another, so no group has to be on to start it.
  if (in.duplicateMode) return true;
  const bool group = in.byName || in.byDesc || in.byCategory || in.bySize || in.byDate;
  return group && (in.forFiles || in.forFolders || in.forDisks);
}

bool ValidateSearchInput(TSearchInput& in, const std::function<void(TInputField)>& focus,
                         const TAskDisable& ask) {
  if (in.byName) {
    // Done before anything else reads the mode: "*.txt" typed as a part, exact name or extension
    // is handled as a mask from here on, including the wording of the messages.
    if ((in.nameMode == nmPart || in.nameMode == nmExact || in.nameMode == nmExtension) &&
        HasWildcards(in.nameText))
      in.nameMode = nmMask;
    // Taken before the mask is cleaned, so that a text such as ",/" is reported as an invalid mask
    // and not as a missing name.
    const bool hasValue = in.nameMode == nmFileType ? !in.fileTypePattern.isEmpty()
                                                    : !in.nameText.isEmpty();
    const QString field = NameFieldWord(in.nameMode);
    if (hasValue && in.nameMode == nmMask) {
      in.nameText = NormalizeMask(in.nameText);
      if (in.nameText.isEmpty()) {
        // Whatever the answer, the other groups are not examined.
        return Disable(in, in.byName, field, "The DOS File Mask is not valid.", ifNameEdit, focus, ask);
      }
    }
    if (!hasValue) {
      const bool type = in.nameMode == nmFileType;
      if (!Disable(in, in.byName, field,
                   type ? "You did not enter what file type are you searching for."
                        : "You did not enter what name are you searching for.",
                   type ? ifFileTypeList : ifNameEdit, focus, ask))
        return false;
    }
  }
  // The other description modes need no text.
  if (in.byDesc && in.descMode == dmText && in.descText.isEmpty() &&
      !Disable(in, in.byDesc, "description",
               "You did not enter what description are you searching for.", ifDescEdit, focus, ask))
    return false;
  if (in.bySize && in.sizeMode == smNone &&
      !Disable(in, in.bySize, "size", "You did not select what size are you looking for.",
               ifSizeCombo, focus, ask))
    return false;
  // Either a date or a time is enough.
  if (in.byDate && in.dateField == dfNone && in.timeField == dfNone &&
      !Disable(in, in.byDate, "date or time",
               "You did not select what date or time are you looking for.", ifDateCombo, focus, ask))
    return false;
  return true;
}

TSearchCriteria FreezeCriteria(const TSearchInput& in, TCategoryFilter categories) {
  TSearchCriteria c;
  c.ByName = in.byName;
  if (in.byName) {
    c.NameMode = in.nameMode;
    // Has to agree with NamePattern, which upper-cases the pattern in the other modes whatever was
    // ticked.
    c.NameCaseSensitive = in.nameCase && (in.nameMode == nmPart || in.nameMode == nmExact);
    c.NamePattern = in.nameMode == nmFileType
                        ? in.fileTypePattern.toUpper()
                        : NamePattern(in.nameMode, in.nameText, c.NameCaseSensitive);
    // In duplicate mode the attribute states stay ignored, so the name group filters by name
    // alone.
    if (!in.duplicateMode) {
      c.AttrArchive = in.attrArchive;
      c.AttrHidden = in.attrHidden;
      c.AttrSystem = in.attrSystem;
      c.AttrReadOnly = in.attrReadOnly;
    }
  }
  c.ByDescription = in.byDesc;
  if (in.byDesc) {
    c.DescMode = in.descMode;
    c.DescCaseSensitive = in.descCase && in.descMode == dmText;
    if (in.descMode == dmText) c.DescPattern = DescriptionPattern(in.descText, c.DescCaseSensitive);
  }
  c.ByCategory = in.byCategory;
  if (in.byCategory) c.Categories = std::move(categories);
  c.BySize = in.bySize && in.sizeMode != smNone;
  // An unticked tolerance counts as 0 even if a value was typed for it.
  if (c.BySize)
    SetSizeBounds(c, in.sizeMode, SizeBytes(in.size1), SizeBytes(in.size2),
                  in.sizeTolerance ? SizeBytes(in.size3) : 0);
  // A date or time not chosen keeps dfNone, which DeriveFlags reads as no criterion.
  if (in.byDate) {
    if (in.dateField != dfNone)
      SetDateBounds(c, in.dateField, in.dateMode, in.date1, in.date2,
                    in.dateTolerance ? in.dateToleranceDays : 0);
    if (in.timeField != dfNone)
      SetTimeBounds(c, in.timeField, in.timeMode, in.time1, in.time2,
                    in.timeTolerance ? in.timeToleranceMinutes : 0);
  }
  c.MatchAny = in.matchAny;
  c.MaxFound = in.limitFound ? in.maxFound : 0;
  c.ForFiles = in.forFiles;
  c.ForFolders = in.forFolders;
  c.ForDisks = in.forDisks;
  c.InsideArchives = !in.skipArchiveMembers;
  c.DeriveFlags();
  return c;
}

}  // namespace search
