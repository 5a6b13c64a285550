/*
 * Moves settings between the store and memory and hands them to the running program. Both a load
 * and a save go through ReadValues; the save does so inside the store's update, lays this
 * program's changes over the result and ends in WriteValues. The object itself holds the edits,
 * stored_ the values last exchanged with the store, applied_ those of the last apply. An edited
 * folder is checked only if ApplySettings runs before a successful SaveSettings, which takes the
 * edited path as the stored one.
 */
#include "settings/TSettings.h"

#include <QtEndian>

#include "settings/CommaText.h"
#include "settings/ListEditing.h"
#include "settings/NamedSettings.h"
#include "settings/Revision.h"
#include "settings/SettingsBits.h"
#include "uiservices/UiServices.h"

namespace settings {

namespace {

// Value names under the program key.
const QString kUseFontData = "UseFontData";
// The slot number is appended: slot 0 is kept in "Font0".
const QString kFontPrefix = "Font";
const QString kImportDescOrder = "ImportDescOrder";
const QString kCustomToolbar = "CustomToolbar";
const QString kSettings = "Settings";
const QString kAdvSettings = "AdvSettings";
const QString kSettings2 = "Settings2";
const QString kArchiveSupport = "ArchiveSupport";
// A DescWaitBar position above what the "Settings" field holds (one byte, 16-20).
const QString kDescWaitLong = "DescWaitLong";
const QString kAutoload = "Autoload";
const QString kDescFiles = "DescFiles";
const QString kTempDir = "TempDir";
const QString kCatalogDir = "CatalogDir";
const QString kExternalViewer = "ExternalViewer";
const QString kExternalShell = "ExternalShell";
// Not in the packed words, whose bits are all taken: a word of its own, 1 or 0.
const QString kInsertedMedia = "InsertedMedia";

// The byte order is fixed whatever the machine's own is: 1 becomes 01 00 00 00, and
// ValueReader::word reads it back the same way.
QByteArray Word(quint32 w) {
  QByteArray bytes(4, '\0');
  qToLittleEndian<quint32>(w, bytes.data());
  return bytes;
}

// Reads one of the 4-byte values while loading.
class ValueReader {
 public:
  // `modified` is only ever raised here, never lowered, so one flag can collect the result of many
  // reads; the caller sets it to false first.
  ValueReader(const StoreTree& tree, bool& modified) : tree_(tree), modified_(modified) {}

  const StoreValue* value(const QString& name) const { return tree_.Value(QString(), name); }

  // An absent value is reported without raising the flag, unlike in word(); a caller for whom
  // absence matters raises it itself, as ReadValues does for the description order.
  std::optional<QByteArray> binary(const QString& name, qsizetype maxSize) {
    const StoreValue* v = value(name);
    if (!v) return std::nullopt;
    if (v->type != ValueType::Binary || v->binary.size() > maxSize) {
      modified_ = true;
      return std::nullopt;
    }
    return v->binary;
  }

  // Exactly 4 bytes, else absent or malformed: the fallback, and a complete save later.
  std::optional<quint32> word(const QString& name) {
    const StoreValue* v = value(name);
    if (v && v->type == ValueType::Binary && v->binary.size() == 4)
      return qFromLittleEndian<quint32>(v->binary.constData());
    modified_ = true;
    return std::nullopt;
  }

  quint32 word(const QString& name, quint32 fallback) { return word(name).value_or(fallback); }

  // A string value: nothing when absent; a value that is no text sets `notText`.
  std::optional<QString> text(const QString& name, bool* notText = nullptr) {
    const StoreValue* v = value(name);
    if (!v) return std::nullopt;
    if (v->type == ValueType::String) return v->text;
    modified_ = true;
    if (notText) *notText = true;
    return std::nullopt;
  }

 private:
  const StoreTree& tree_;
  bool& modified_;
};

// "ImportDescOrder": the source code at each position, only as a permutation of 0-3.
bool ApplyDescOrder(const QByteArray& bytes, TSettingsValues& v) {
  // Built aside and assigned at the end, so a rejected value leaves the list as it was. Bytes 2,
  // 0, 1, 3 put the DESCRIPT.ION item first, then FILE_ID.DIZ, FILES.BBS and the archive comment,
  // each keeping its check mark. The caller has made sure that there are exactly kDescSources
  // bytes.
  std::array<TDescSourceItem, kDescSources> reordered;
  std::array<bool, kDescSources> seen{};
  for (int p = 0; p < kDescSources; ++p) {
    const int code = quint8(bytes[p]);
    if (code >= kDescSources || seen[code] || v.DescSourcePosition(code) < 0) return false;
    seen[code] = true;
    reordered[p] = v.ImportDescList[v.DescSourcePosition(code)];
  }
  v.ImportDescList = reordered;
  return true;
}

QByteArray DescOrderBytes(const TSettingsValues& v) {
  QByteArray bytes(kDescSources, '\0');
  // An item that names no source is written as 255, which ApplyDescOrder refuses at the next load.
  for (int p = 0; p < kDescSources; ++p) bytes[p] = char(v.DescSourceAt(p));
  return bytes;
}

// Compares the texts with a final slash on both, so "/tmp/x" and "/tmp/x/" count as one folder.
bool SameFolder(const QString& a, const QString& b) {
  return WithFinalSlash(a) == WithFinalSlash(b);
}

// The values of a store's program key into `v`; absent or malformed values take their
// fallbacks and set `incomplete`.
void ReadValues(const StoreTree& tree, TSettingsValues& v, bool& incomplete) {
  // These defaults come first because the reads below replace only what they find. An absent font
  // or folder text therefore keeps its default, and does not count as incomplete.
  v.FontSlots = TSettingsValues::InitialFontSlots();
  v.ExtractDir = DefaultExtractDir();
  v.CatalogPathEdit = DefaultCatalogDir();
  v.ViewerEdit = DefaultViewer();
  v.ShellEdit.clear();
  ValueReader read(tree, incomplete);

  // Bit n belongs to slot n. Without the word the custom flags of the initial slots stay.
  if (std::optional<quint32> custom = read.word(kUseFontData))
    for (int n = 0; n < kFontSlots; ++n) v.FontSlots[n].custom = (*custom >> n) & 1;
  for (int n = 0; n < kFontSlots; ++n) {
    std::optional<QByteArray> bytes =
        read.binary(kFontPrefix + QString::number(n), kMaxFontValueSize);
    if (!bytes) continue;
    if (std::optional<TFontData> font = DecodeFontValue(*bytes))
      v.FontSlots[n].font = *font;
    else
      incomplete = true;
  }

  std::optional<QByteArray> order = read.binary(kImportDescOrder, kDescSources);
  if (!order || order->size() != kDescSources || !ApplyDescOrder(*order, v)) incomplete = true;

  // Absent means the toolbar's own order, so the layout is emptied. A value of another type or
  // above the size limit leaves the layout that `v` came with.
  if (std::optional<QByteArray> layout = read.binary(kCustomToolbar, kMaxToolbarEntries))
    v.CustomToolbar = *layout;
  else if (!read.value(kCustomToolbar))
    v.CustomToolbar.clear();

  UnpackSettings(read.word(kSettings, kSettingsFallback), v);
  // Has to follow UnpackSettings, which sets DescWaitBar. A delay of 18 is stored as 15 in the
  // field and 18 here; if the field says 12, a leftover byte is ignored. Read through value(), so
  // its absence does not mark the load incomplete.
  if (const StoreValue* wait = read.value(kDescWaitLong);
      wait && v.DescWaitBar == kDescWaitFieldMax && wait->type == ValueType::Binary &&
      wait->binary.size() == 1 && quint8(wait->binary[0]) > kDescWaitFieldMax &&
      quint8(wait->binary[0]) <= 20)
    v.DescWaitBar = quint8(wait->binary[0]);
  UnpackAdvSettings(read.word(kAdvSettings, kAdvSettingsFallback), v);
  UnpackSettings2(read.word(kSettings2, kSettings2Fallback), v);
  UnpackArchiveSupport(read.word(kArchiveSupport, kArchiveSupportFallback), v);
  v.InsertedMediaCheck = read.word(kInsertedMedia, 1) != 0;

  v.AutoloadList.clear();
  if (std::optional<QString> text = read.text(kAutoload)) {
    v.AutoloadList = FromCommaText(*text);
    // The surplus at the end is dropped, and the flag asks for a save that writes the shortened
    // list.
    if (v.AutoloadList.size() > kMaxAutoload) {
      v.AutoloadList.resize(kMaxAutoload);
      incomplete = true;
    }
  }
  bool descFilesNotText = false;
  v.DescList = FromCommaText(read.text(kDescFiles, &descFilesNotText).value_or(QString()));
  // Absent gives an empty list; only a value of the wrong type brings in these masks.
  if (descFilesNotText) v.DescList = QStringList{"FILE_ID.DIZ", "DESCRIPT.ION", "*.NFO", "*.TXT"};
  const std::pair<const QString&, QString*> texts[] = {{kTempDir, &v.ExtractDir},
                                                       {kCatalogDir, &v.CatalogPathEdit},
                                                       {kExternalViewer, &v.ViewerEdit},
                                                       {kExternalShell, &v.ShellEdit}};
  // An empty text counts as absent, so an emptied folder or viewer comes back as its default after
  // a load; the shell stays empty.
  for (const auto& [name, target] : texts)
    if (std::optional<QString> text = read.text(name); text && !text->isEmpty()) *target = *text;
}

// Every value of `v` under the program key of `t`.
void WriteValues(const TSettingsValues& v, StoreTree& t) {
  auto put = [&t](const QString& name, const StoreValue& value) {
    t.SetValue(QString(), name, value);
  };
  quint32 custom = 0;
  // With only slots 2 and 5 custom the word is 4 + 32 = 36.
  for (int n = 0; n < kFontSlots; ++n) custom |= quint32(v.FontSlots[n].custom) << n;
  put(kUseFontData, StoreValue::Binary(Word(custom)));
  for (int n = 0; n < kFontSlots; ++n)
    put(kFontPrefix + QString::number(n), StoreValue::Binary(EncodeFontValue(v.FontSlots[n].font)));
  put(kImportDescOrder, StoreValue::Binary(DescOrderBytes(v)));
  // Deleted rather than written empty. The cut to kMaxToolbarEntries keeps the value within the
  // size ReadValues accepts.
  if (v.CustomToolbar.isEmpty())  // the toolbar's own order
    t.DeleteValue(QString(), kCustomToolbar);
  else
    put(kCustomToolbar, StoreValue::Binary(v.CustomToolbar.left(kMaxToolbarEntries)));
  put(kSettings, StoreValue::Binary(Word(PackSettings(v))));
  // Removed when the field alone can hold the delay, so no outdated longer one stays behind.
  if (v.DescWaitBar > kDescWaitFieldMax)
    put(kDescWaitLong, StoreValue::Binary(QByteArray(1, char(v.DescWaitBar))));
  else
    t.DeleteValue(QString(), kDescWaitLong);
  put(kAdvSettings, StoreValue::Binary(Word(PackAdvSettings(v))));
  put(kSettings2, StoreValue::Binary(Word(PackSettings2(v))));
  put(kArchiveSupport, StoreValue::Binary(Word(PackArchiveSupport(v))));
  put(kInsertedMedia, StoreValue::Binary(Word(v.InsertedMediaCheck ? 1 : 0)));
  put(kAutoload, StoreValue::String(ToCommaText(v.AutoloadList)));
  put(kDescFiles, StoreValue::String(ToCommaText(v.DescList)));
  put(kTempDir, StoreValue::String(v.ExtractDir));
  put(kCatalogDir, StoreValue::String(v.CatalogPathEdit));
  put(kExternalViewer, StoreValue::String(v.ViewerEdit));
  put(kExternalShell, StoreValue::String(v.ShellEdit));
  // Written in the same step as the values: without this marker CheckRevisionMarker would delete
  // the whole program key at the next start.
  put(kRevisionMarkerValue, StoreValue::Binary(QByteArray(1, char(kSettingsRevision))));
}

}  // namespace

// The base class is complete before the members, so these copies hold the fresh-installation
// values. Nothing is read from the store yet, and `store` must outlive this object.
TSettings::TSettings(SettingsStore& store, QObject* parent)
    : QObject(parent),
      store_(store),
      applied_(*this),
      stored_(*this),
      storedCatalogDir_(CatalogPathEdit),
      storedExtractDir_(ExtractDir) {}

void TSettings::LoadSettings() {
  SettingsModified = false;
  StoreTree tree;
  if (store_.Read(tree) != SettingsStore::ReadState::Ok || !tree.HasKey(QString())) {
    FontSlots = InitialFontSlots();
    ExtractDir = DefaultExtractDir();
    CatalogPathEdit = DefaultCatalogDir();
    ViewerEdit = DefaultViewer();
    ShellEdit.clear();
    SettingsModified = true;
  } else {
    ReadValues(tree, *this, SettingsModified);
    archiveTypeEnabled_ = ArcBoxes;
  }
  // Done after a failed read too. A later save still writes the full set, since WriteValues does
  // not look at what changed.
  stored_ = *this;
  storeRead_ = true;
  storedCatalogDir_ = CatalogPathEdit;
  storedExtractDir_ = ExtractDir;
}

bool TSettings::SaveSettings() {
  // The folders the program starts with are made on the first save.
  if (SameFolder(CatalogPathEdit, DefaultCatalogDir())) EnsureFolder(CatalogPathEdit, false);
  if (SameFolder(ExtractDir, DefaultExtractDir())) EnsureFolder(ExtractDir, true);

  // Read afresh under the store's lock: the values this program changed since it read
  // them go over the store's, every other value stays as another program may have left it.
  TSettingsValues merged;
  // Settings that never looked at the store are all this program's own.
  const bool mine = !storeRead_;
  const bool saved = store_.Update([&](StoreTree& t) {
    // Starting from stored_ gives a known value to whatever ReadValues leaves alone, such as the
    // source order when its bytes are malformed.
    merged = mine ? static_cast<const TSettingsValues&>(*this) : stored_;
    if (!mine && t.HasKey(QString())) {
      bool incomplete = false;
      ReadValues(t, merged, incomplete);
    }
    // If this program changed ButtonSizeBar from 2 to 4 and another one changed AutoSaveEdit to
    // 30, both survive; if both changed the same setting, this program's value wins. A new field
    // needs an entry in NamedSettings as well as in ReadValues and WriteValues, or its change is
    // lost when `merged` is copied back.
    for (const TNamedSetting& setting : NamedSettings())
      if (setting.get(*this) != setting.get(stored_)) setting.copy(merged, *this);
    WriteValues(merged, t);
  });
  if (!saved) {
    ui::Ui().MessageBox("Error saving config",
                        "An error has occurred while writing the settings file!\r\nPlease check "
                        "your settings folder, there may be a more serious problem involved.",
                        ui::mbOK, ui::MsgIcon::Error);
    return false;
  }
  // What the other programs saved is this program's now too, so that a later save does not
  // take it for a change of its own.
  static_cast<TSettingsValues&>(*this) = merged;
  // applied_ and the archive and cleanup values derived by apply are not touched; what came from
  // other programs counts as applied after the next ApplySettings.
  stored_ = merged;
  storeRead_ = true;
  SettingsModified = false;
  storedCatalogDir_ = CatalogPathEdit;
  storedExtractDir_ = ExtractDir;
  return true;
}

void TSettings::ApplySettings() {
  struct FolderCheck {
    QString& path;
    const QString& stored;
    const char* text;
    QString fallback;
    bool privateFolder;
  };
  const FolderCheck checks[] = {
      {ExtractDir, storedExtractDir_,
       "Folder \"%1\", set as temporary folder for extracting files does not "
       "exist!\rReverting to the default temporary folder.",
       DefaultExtractDir(), true},
      {CatalogPathEdit, storedCatalogDir_,
       "Folder \"%1\", set as default folder for catalog storage does not exist!\rReverting "
       "to program folder.",
       DefaultCatalogDir(), false},
  };
  // `path` refers to the live member, so a reverted folder is already in place when the values are
  // copied to applied_ below.
  for (const FolderCheck& c : checks) {
    if (!SameFolder(c.path, c.stored) && !FolderExists(c.path)) {
      ui::Ui().MessageBox("Invalid folder", QString(c.text).arg(c.path), ui::mbOK,
                          ui::MsgIcon::Warning);
      c.path = c.fallback;
      EnsureFolder(c.path, c.privateFolder);
    }
    c.path = WithFinalSlash(c.path);
  }
  // The enum's numbers differ from the mode's: 2 (leave) becomes -1, 1 stays 1, and 0 (ask) stays
  // 0.
  tempCleanupMode_ = TempRemoval == AlwaysLeaveTemp ? -1 : TempRemoval == AlwaysRemoveTemp ? 1 : 0;
  archiveTypeEnabled_ = ArcBoxes;

  // Copied before applied_ is overwritten, as the signal has to carry the old values.
  const TSettingsValues previous = applied_;
  applied_ = *this;
  emit Applied(previous);
}

TFontData TSettings::FontOfSlot(int slot) const {
  // A slot out of range gets the system font of slot 0 instead of reading past the array.
  if (slot < 0 || slot >= kFontSlots) return SystemFontOfSlot(0);
  return FontSlots[slot].custom ? FontSlots[slot].font : SystemFontOfSlot(slot);
}

bool TSettings::ArchiveTypeEnabled(int code) const {
  // Codes start at 1 and the array at 0. It is a copy of ArcBoxes, so boxes being edited have no
  // effect here until they are applied.
  return code >= 1 && code <= kArchiveTypes && archiveTypeEnabled_[code - 1];
}

bool TSettings::AddAutoloadCatalog(const QString& path) {
  // Refused without a message, unlike a duplicate.
  if (path.isEmpty() || AutoloadList.size() >= kMaxAutoload) return false;
  for (const QString& listed : AutoloadList) {
    if (SameFile(listed, path)) {
      ui::Ui().MessageBox("Notice", "Selected catalog is already listed for autoloading.", ui::mbOK,
                          ui::MsgIcon::Information);
      return false;
    }
  }
  AutoloadList << path;
  SettingsModified = true;
  return true;
}

bool TSettings::AddDescMask(const QString& text) {
  const QString mask = CleanDescMask(text);
  if (mask.isEmpty()) return false;
  DescList << mask;
  SettingsModified = true;
  return true;
}

TSettings& Live() {
  // Declared before `live`, which keeps a reference to it; statics are destroyed in reverse order,
  // so the store goes last. The first call only constructs, it does not load.
  static SettingsStore store;
  static TSettings live(store);
  return live;
}

}  // namespace settings
