/*
 * Extracts selected catalog items by way of their archives. ExtractToCommand asks for the folder,
 * then hands run a work step and a closing step that share one result. The work step calls
 * ExtractItems, which groups the items by archive, finds each archive on its medium and passes it
 * to ExtractArchive, stopping at the first that fails.
 */
#include "fileops/ExtractItems.h"

#include <QFile>

#include "fileops/Extract.h"
#include "fileops/ItemFiles.h"
#include "fileops/LastFolder.h"
#include "fileops/TempFiles.h"
#include "jobs/Job.h"
#include "settings/TSettings.h"
#include "uiservices/UiServices.h"
#include "util/Text.h"

namespace fileops {

namespace {

// While empty, ChooseExtractFolder falls back to the plain folder dialog.
TExtractFolderChooser g_chooser;

struct TArchiveGroup {
  DBNode* archive;
  QStringList names;  // empty: the whole archive
  bool whole = false;
};

// Groups keep the order in which their archives first appear, and items without an archive are
// dropped. Files a and b of one archive give one group with two names; an item that is no file
// makes its group the whole archive.
std::vector<TArchiveGroup> GroupByArchive(const std::vector<TItemHeader*>& items) {
  std::vector<TArchiveGroup> groups;
  for (TItemHeader* rec : items) {
    DBNode* archive = ArchiveNodeOf(rec);
    if (!archive) continue;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const TArchiveGroup& g) { return g.archive == archive; });
    if (it == groups.end()) it = groups.insert(groups.end(), {archive, {}, false});
    if (TFileEntryRec* e = AsFile(rec))
      it->names << util::DisplayText(e->name().toByteArray());
    else
      it->whole = true;
  }
  // Done after the loop because files may follow the item that set whole. An empty list is what
  // asks ExtractArchive for every member.
  for (TArchiveGroup& g : groups)
    if (g.whole) g.names.clear();
  return groups;
}

}  // namespace

void SetExtractFolderChooser(TExtractFolderChooser chooser) { g_chooser = std::move(chooser); }

// The plain dialog has no folders option, so keepFolders comes back as it was passed; no folder
// chosen gives nothing.
std::optional<TFolderChoice> ChooseExtractFolder(const QString& caption, bool keepFolders,
                                                 const QString& startFolder) {
  if (g_chooser) return g_chooser(caption, keepFolders, startFolder);
  const QString folder = ui::Ui().ChooseFolder(caption, startFolder);
  if (folder.isEmpty()) return std::nullopt;
  return TFolderChoice{folder, keepFolders};
}

// One overwrite policy serves all the archives, so its state carries from one to the next.
// archivesDone counts complete archives, while files and kept include those of the one that
// failed.
TExtractItemsResult ExtractItems(const std::vector<TItemHeader*>& items,
                                 const QString& destination, bool keepFolders, bool interactive,
                                 TOverwritePolicy& overwrite,
                                 const std::optional<QString>& diskRoot) {
  TExtractItemsResult result;
  const std::vector<TArchiveGroup> groups = GroupByArchive(items);
  result.archives = int(groups.size());
  for (const TArchiveGroup& g : groups) {
    QString shown;
    const std::optional<QString> archive = ItemMediumPath(g.archive->Data, interactive, diskRoot, &shown);
    if (!archive) {
      result.ok = false;
      result.noMedium = true;
      break;
    }
    TExtractRequest request;
    request.typeCode = ArchiveCodeOf(g.archive->Data);
    request.archive = *archive;
    request.shownArchive = shown;
    request.destination = destination;
    // Several groups mean several items, for which ExtractToCommand has already opened its own
    // wait window.
    request.showProgress = groups.size() == 1 && interactive;
    request.keepFolders = keepFolders;
    request.names = g.names;
    request.overwrite = &overwrite;
    const TExtractResult r = ExtractArchive(request, !interactive);
    result.kept += r.kept;
    // What Extract To wrote is the user's, not a temporary file to clean up.
    jobs::OnOwner([&] {
      for (const QString& f : r.files) TempFiles().Remove(f);
    });
    result.files << r.files;
    // A user's cancel also arrives here, with code 0 and no message, and ends the remaining
    // archives as well.
    if (!r.ok) {
      result.ok = false;
      result.code = r.code;
      result.message = r.message;
      break;
    }
    ++result.archivesDone;
  }
  return result;
}

void ExtractToCommand(TItemHeader* focused, const std::vector<TItemHeader*>& selected,
                      const jobs::TRun& run) {
  // The focused item counts only when nothing is selected.
  std::vector<TItemHeader*> items = selected;
  if (items.empty() && focused) items.push_back(focused);
  if (items.empty()) return;
  const std::optional<QString> caption = FolderDialogCaption(QStringLiteral("Extract"), items);
  if (!caption) return;
  settings::TSettings& s = settings::Live();
  const std::optional<TFolderChoice> choice =
      ChooseExtractFolder(*caption, s.RestoreDirCheck, ProposedFolder());
  if (!choice) return;
  // Remembered before the work starts, so the folder is proposed again even if extraction fails.
  RememberFolder(choice->folder);
  if (s.RestoreDirCheck != choice->keepFolders) {
    s.RestoreDirCheck = choice->keepFolders;
    s.SettingsModified = true;
  }
  // Both steps hold this result, and they capture items and choice by value, so nothing in them
  // depends on this function's locals.
  auto r = std::make_shared<TExtractItemsResult>();
  run(
      [items, choice, r] {
        ui::UiServices& u = ui::Ui();
        // Counts items, not archives: two members of one archive open the window here, and
        // ExtractArchive then leaves it alone.
        const bool several = items.size() > 1;
        if (several) {
          u.ShowWait(QStringLiteral("Extracting files"), true, true);
          u.SetStatus(QStringLiteral("Extracting selected files, please wait"), true);
        }
        TOverwritePolicy overwrite;
        *r = ExtractItems(items, choice->folder, choice->keepFolders, true, overwrite);
        if (several) {
          u.CloseWait();
          u.SetStatus({}, false);
        }
      },
      [choice, r] {
        ui::UiServices& u = ui::Ui();
        // A missing medium ends without a message here. Other failures, a cancel during extraction
        // included, get the warning.
        if (!r->ok && !r->noMedium)
          u.MessageBox(QStringLiteral("Extract Error"),
                       QStringLiteral("Extracting file(s) was NOT completed successfully!"),
                       ui::mbOK, ui::MsgIcon::Warning);
        else if (r->ok)
          u.MessageBox(QStringLiteral("Extract To"),
                       ExtractSummary(int(r->files.size()), r->kept, choice->folder), ui::mbOK,
                       ui::MsgIcon::Information);
      });
}

}  // namespace fileops
