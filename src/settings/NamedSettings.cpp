/*
 * Builds the table of settings that can be read, set from text and copied by name. An entry holds
 * no values itself: its functions work on whatever TSettingsValues they are given. A parser
 * returns an empty string on success or a message for the user, and it writes to the values only
 * once the whole text has been accepted, so a refused text changes nothing. SettingText goes the
 * other way and writes a value in the form the parsers read.
 */
#include "settings/NamedSettings.h"

#include <QDir>

#include "settings/CommaText.h"
#include "settings/ListEditing.h"
#include "settings/ToolbarLayout.h"

namespace settings {

namespace {

using V = TSettingsValues;

QString ParseBool(const QString& text, bool& out) {
  const QString t = text.trimmed().toLower();
  if (t == "on" || t == "true" || t == "yes" || t == "1") {
    out = true;
  } else if (t == "off" || t == "false" || t == "no" || t == "0") {
    out = false;
  } else {
    return QString("\"%1\" is not on or off").arg(text);
  }
  return {};
}

// Both limits are allowed. toInt gives 0 for text it can't read or that overflows an int, so `ok`
// has to be tested besides the range; otherwise "abc" would pass as 0 wherever 0 is in range.
QString ParseInt(const QString& text, int min, int max, int& out) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  if (!ok || n < min || n > max)
    return QString("\"%1\" is not a number from %2 to %3").arg(text).arg(min).arg(max);
  out = n;
  return {};
}

// The copy of one member.
template <typename T>
std::function<void(V&, const V&)> Copy(T V::*member) {
  // The member pointer is captured by value, so the function stays usable after the entry's
  // builder has returned.
  return [member](V& to, const V& from) { to.*member = from.*member; };
}

TNamedSetting Check(const char* name, bool V::*member) {
  return {name, [member](const V& v) -> TSettingValue { return v.*member; },
          [member](V& v, const QString& text) { return ParseBool(text, v.*member); },
          Copy(member)};
}

// The range limits only what is typed; reading returns the stored number even when it lies
// outside.
TNamedSetting Number(const char* name, int V::*member, int min, int max) {
  return {name, [member](const V& v) -> TSettingValue { return v.*member; },
          [member, min, max](V& v, const QString& text) {
            return ParseInt(text, min, max, v.*member);
          },
          Copy(member)};
}

// The text is taken as it stands, blanks included, and is never refused.
TNamedSetting Text(const char* name, QString V::*member) {
  return {name, [member](const V& v) -> TSettingValue { return v.*member; },
          [member](V& v, const QString& text) {
            v.*member = text;
            return QString();
          },
          Copy(member)};
}

TNamedSetting Folder(const char* name, QString V::*member) {
  return {name, [member](const V& v) -> TSettingValue { return v.*member; },
          [member](V& v, const QString& text) {
            if (!FolderExists(text)) return QString("\"%1\" is not an existing folder").arg(text);
            // A relative path is resolved against the working directory now, so a later change of
            // that directory does not move the setting: "data" typed in /home/u is kept as
            // "/home/u/data/".
            v.*member = WithFinalSlash(QDir(text).absolutePath());
            return QString();
          },
          Copy(member)};
}

// A radio group: the value is the name of the chosen control.
template <typename E>
TNamedSetting Choice(const char* name, E V::*member, QStringList choices) {
  // The position in `choices` is the enum's number, so the names must stand in the enum's order,
  // starting at 0: "toolbar3" gives index 2. A stored number outside the list reads as an empty
  // string.
  return {name,
          [member, choices](const V& v) -> TSettingValue { return choices.value(int(v.*member)); },
          [member, choices](V& v, const QString& text) {
            const int i = choices.indexOf(text.trimmed(), Qt::CaseInsensitive);
            if (i < 0) return QString("\"%1\" is not one of %2").arg(text, choices.join(", "));
            v.*member = E(i);
            return QString();
          },
          Copy(member)};
}

// Codes start at 1 and the array at 0: ArcZIP, code 9, is kept in ArcBoxes[8].
TNamedSetting ArchiveBox(int code) {
  return {ArchiveBoxName(code),
          [code](const V& v) -> TSettingValue { return v.ArcBoxes[code - 1]; },
          [code](V& v, const QString& text) { return ParseBool(text, v.ArcBoxes[code - 1]); },
          [code](V& to, const V& from) { to.ArcBoxes[code - 1] = from.ArcBoxes[code - 1]; }};
}

// A font name with a blank must be quoted, as in custom,"Courier New",-15,3. Without the quotes
// the name splits in two, which makes five parts, and the text is refused.
QString ParseFont(const QString& text, TFontSlot& out) {
  const QStringList parts = FromCommaText(text);
  const QString form = "custom|system,NAME,HEIGHT,STYLE";
  if (parts.size() != 4) return QString("\"%1\" is not %2").arg(text, form);
  TFontSlot slot;
  if (parts[0].compare("custom", Qt::CaseInsensitive) == 0)
    slot.custom = true;
  else if (parts[0].compare("system", Qt::CaseInsensitive) != 0)
    return QString("\"%1\" is neither custom nor system").arg(parts[0]);
  slot.font.name = parts[1];
  // The 7 bytes are the height (4), the style, the name length and the trailing byte, which leaves
  // 254 for the name. The limit counts UTF-8 bytes, not characters; EncodeFontValue would cut a
  // longer name, so it is refused here instead.
  if (slot.font.name.isEmpty() || slot.font.name.toUtf8().size() > kMaxFontValueSize - 7)
    return QString("a font name has 1 to %1 bytes").arg(kMaxFontValueSize - 7);
  int height = 0, style = 0;
  if (QString e = ParseInt(parts[2], -1000, 1000, height); !e.isEmpty()) return e;
  // Zero lies inside the range just tested, yet it is neither a character height (negative) nor a
  // cell height (positive).
  if (height == 0) return "a font height is not 0";
  // 15 is all four TFontStyleBit values together (1 + 2 + 4 + 8); bold italic is 3.
  if (QString e = ParseInt(parts[3], 0, 15, style); !e.isEmpty()) return e;
  slot.font.height = height;
  slot.font.style = quint8(style);
  out = slot;
  return {};
}

TNamedSetting FontSlot(int n) {
  return {QString("Font%1").arg(n), [n](const V& v) -> TSettingValue { return v.FontSlots[n]; },
          [n](V& v, const QString& text) { return ParseFont(text, v.FontSlots[n]); },
          [n](V& to, const V& from) { to.FontSlots[n] = from.FontSlots[n]; }};
}

// Needs kDescSources parts, each a known source not seen before, so no source can be left out or
// repeated. The order typed becomes the order of the list.
QString ParseDescSources(const QString& text, V& v) {
  const QStringList parts = FromCommaText(text);
  const QString form =
      "the four sources as FILE_ID.DIZ:on, FILES.BBS:off, DESCRIPT.ION:on, Compressed:on in their "
      "order";
  if (parts.size() != kDescSources) return form;
  TDescSourceList list;
  std::array<bool, kDescSources> seen{};
  for (int p = 0; p < kDescSources; ++p) {
    // Without a colon this is -1 and left() returns the whole part; the test below then refuses
    // it.
    const qsizetype colon = parts[p].lastIndexOf(':');
    const QString prefix = parts[p].left(colon);
    const int code = DescSourceOfItem(prefix);
    bool checked = false;
    // The order of these tests matters: `code` must be known to be a real source before it picks a
    // prefix or indexes `seen`. Comparing the lengths refuses a part that has more text than the
    // bare prefix.
    if (colon < 0 || code == kNoDescSource || prefix.size() != DescSourcePrefix(code).size() ||
        seen[code] || !ParseBool(parts[p].mid(colon + 1), checked).isEmpty())
      return form;
    seen[code] = true;
    // The list gets the program's own text for the source, not the one typed.
    list[p] = {DescSourceText(code), checked};
  }
  v.ImportDescList = list;
  return {};
}

// Masks are stored as CleanDescMask leaves them, so "*.diz" becomes "*.DIZ". An item is refused
// only when nothing remains of it, such as "/". Repeated masks are kept.
QString ParseDescList(const QString& text, V& v) {
  QStringList masks;
  for (const QString& item : FromCommaText(text)) {
    const QString mask = CleanDescMask(item);
    if (mask.isEmpty()) return QString("\"%1\" is no file name or mask").arg(item);
    masks << mask;
  }
  v.DescList = masks;
  return {};
}

QString ParseAutoloadList(const QString& text, V& v) {
  QStringList files;
  for (const QString& item : FromCommaText(text)) {
    // QDir takes an empty path as the working directory, so an empty item would otherwise be
    // listed as that folder.
    if (item.isEmpty()) return "an empty catalog name";
    const QString file = QDir::cleanPath(QDir(item).absolutePath());
    // SameFile also recognizes another spelling of a path or a link to an existing file, which a
    // plain comparison of the strings would miss.
    for (const QString& listed : files)
      if (SameFile(listed, file)) return QString("\"%1\" is listed twice").arg(item);
    files << file;
  }
  if (files.size() > kMaxAutoload) return QString("at most %1 catalogs").arg(kMaxAutoload);
  v.AutoloadList = files;
  return {};
}

// Button names in order; nothing for the toolbar's own order.
QString ParseToolbarLayout(const QString& text, V& v) {
  const QStringList names = FromCommaText(text);
  if (names.isEmpty()) {
    // An empty stored value stands for the toolbar's own order.
    v.CustomToolbar.clear();
    return {};
  }
  QString error;
  // FromNames checks the names and fills `error` when it returns nothing. The entry's reader makes
  // the opposite trip, from the stored form back to names.
  std::optional<TToolbarLayout> layout = TToolbarLayout::FromNames(names, &error);
  if (!layout) return error;
  v.CustomToolbar = layout->ToStored();
  return {};
}

// The list is put together in pieces so that the numbered entries, the fonts and the archive
// boxes, take their places between the single ones.
std::vector<TNamedSetting> BuildSettings() {
  std::vector<TNamedSetting> all = {
      Check("ShowPrevCheck", &V::ShowPrevCheck),
      Check("ViewStatusCheck", &V::ViewStatusCheck),
      Check("ArchivesSortCheck", &V::ArchivesSortCheck),
      Check("TipsCheck", &V::TipsCheck),
      Check("FormattedSizesCheck", &V::FormattedSizesCheck),
      Check("DisableSmoothCheck", &V::DisableSmoothCheck),
      Check("ShowShortcutsCheck", &V::ShowShortcutsCheck),
      Number("FileDoubleClickCombo", &V::FileDoubleClickCombo, -1,
             int(FileDoubleClickItems().size()) - 1),
      Check("DescAsTipsCheck", &V::DescAsTipsCheck),
      Number("DescWaitBar", &V::DescWaitBar, 0, 20),
      Check("AutohideCheck", &V::AutohideCheck),
      Number("DescHideBar", &V::DescHideBar, 0, 15),
      Folder("CatalogPathEdit", &V::CatalogPathEdit),
      Check("CreateBakCheck", &V::CreateBakCheck),
      Check("AutoSaveCheck", &V::AutoSaveCheck),
      Number("AutoSaveEdit", &V::AutoSaveEdit, 2, 240),
      Check("ExternalViewerCheck", &V::ExternalViewerCheck),
      Text("ViewerEdit", &V::ViewerEdit),
      Check("ShortFilenamesCheck", &V::ShortFilenamesCheck),
      Text("ShellEdit", &V::ShellEdit),
      Choice("ToolbarDock", &V::ToolbarDock, {"Toolbar1", "Toolbar2", "Toolbar3", "Toolbar4"}),
      Check("ToolbarVisible", &V::ToolbarVisible),
      Check("ToolbarFloating", &V::ToolbarFloating),
      Number("ButtonSizeBar", &V::ButtonSizeBar, 0, 7),
      Check("OldButtonsCheck", &V::OldButtonsCheck),
      {"CustomToolbar",
       [](const V& v) -> TSettingValue { return TToolbarLayout::FromStored(v.CustomToolbar).Names(); },
       [](V& v, const QString& text) { return ParseToolbarLayout(text, v); },
       Copy(&V::CustomToolbar)},
  };
  for (int n = 0; n < kFontSlots; ++n) all.push_back(FontSlot(n));
  all.push_back({"ImportDescList", [](const V& v) -> TSettingValue { return v.ImportDescList; },
                 [](V& v, const QString& text) { return ParseDescSources(text, v); },
                 Copy(&V::ImportDescList)});
  const TNamedSetting more[] = {
      Check("DescTruncCheck", &V::DescTruncCheck),
      Number("DescTruncEdit", &V::DescTruncEdit, 1, 15),
      Check("DescKeepCurrentCheck", &V::DescKeepCurrentCheck),
      Check("UpdateNameCheck", &V::UpdateNameCheck),
      Check("EjectMediaCheck", &V::EjectMediaCheck),
      Check("IgnoreFoldersCheck", &V::IgnoreFoldersCheck),
      Check("IgnoreFilesCheck", &V::IgnoreFilesCheck),
      Check("IgnoreRecycleCheck", &V::IgnoreRecycleCheck),
      Check("SetSerialCheck", &V::SetSerialCheck),
      Check("SerialAskCheck", &V::SerialAskCheck),
      Check("InsertedMediaCheck", &V::InsertedMediaCheck),
      Check("InsideZipCheck", &V::InsideZipCheck),
  };
  all.insert(all.end(), std::begin(more), std::end(more));
  // Starts at 1 because ArchiveBox and ArchiveBoxName both subtract one from the code.
  for (int code = 1; code <= kArchiveTypes; ++code) all.push_back(ArchiveBox(code));
  const TNamedSetting rest[] = {
      Check("ArchiveDescOnly", &V::ArchiveDescOnly),
      Check("ArchiveQuickScan", &V::ArchiveQuickScan),
      Folder("ExtractDir", &V::ExtractDir),
      Check("RestoreDirCheck", &V::RestoreDirCheck),
      Choice("TempRemoval", &V::TempRemoval,
             {"AskRemoveTemp", "AlwaysRemoveTemp", "AlwaysLeaveTemp"}),
      {"DescList", [](const V& v) -> TSettingValue { return v.DescList; },
       [](V& v, const QString& text) { return ParseDescList(text, v); }, Copy(&V::DescList)},
      Check("DescAlwaysCheck", &V::DescAlwaysCheck),
      Number("DescMaxLevels", &V::DescMaxLevels, 1, 8),
      Check("AutoloadCheck", &V::AutoloadCheck),
      {"AutoloadList", [](const V& v) -> TSettingValue { return v.AutoloadList; },
       [](V& v, const QString& text) { return ParseAutoloadList(text, v); },
       Copy(&V::AutoloadList)},
  };
  all.insert(all.end(), std::begin(rest), std::end(rest));
  return all;
}

}  // namespace

// Built at the first call and not changed afterwards, so references to its entries and the
// pointers from FindNamedSetting stay valid while the program runs.
const std::vector<TNamedSetting>& NamedSettings() {
  static const std::vector<TNamedSetting> all = BuildSettings();
  return all;
}

// Letter case is ignored, so "arczip" finds ArcZIP. An unknown name gives nullptr; the entry found
// still belongs to the table.
const TNamedSetting* FindNamedSetting(const QString& name) {
  for (const TNamedSetting& s : NamedSettings())
    if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QString SettingText(const TSettingValue& value) {
  struct Visitor {
    QString operator()(bool b) const { return b ? "on" : "off"; }
    QString operator()(int n) const { return QString::number(n); }
    QString operator()(const QString& s) const { return s; }
    QString operator()(const QStringList& l) const { return ToCommaText(l); }
    // The four parts stand in the order ParseFont expects, and ToCommaText quotes a name that
    // holds blanks.
    QString operator()(const TFontSlot& f) const {
      return ToCommaText({f.custom ? "custom" : "system", f.font.name,
                          QString::number(f.font.height), QString::number(f.font.style)});
    }
    QString operator()(const TDescSourceList& list) const {
      QStringList items;
      for (const TDescSourceItem& item : list) {
        const int code = DescSourceOfItem(item.text);
        // Only the prefix of a known source is written, since ParseDescSources refuses anything
        // longer; a text of no known source is written whole.
        items << (code == kNoDescSource ? item.text : DescSourcePrefix(code)) +
                     (item.checked ? ":on" : ":off");
      }
      return ToCommaText(items);
    }
  };
  return std::visit(Visitor(), value);
}

}  // namespace settings
