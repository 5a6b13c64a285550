#pragma once
// The live settings of the program: the values of TSettingsValues, how they are loaded
// from and saved to the store, and applying them to the program. The "Program Settings"
// dialog edits this object; every other part of the program reads it (Live()).
#include <QObject>
#include <array>

#include "settings/SettingsStore.h"
#include "settings/TSettingsValues.h"

namespace settings {

class TSettings : public QObject, public TSettingsValues {
  Q_OBJECT
 public:
  explicit TSettings(SettingsStore& store, QObject* parent = nullptr);

  SettingsStore& Store() const { return store_; }

  // Values not yet written to the store. Whoever changes a setting sets it.
  bool SettingsModified = false;

  // Fills the settings from the store. Without a program key (or with a store that cannot
  // be read) the settings keep their current values and SettingsModified is set;
  // absent or malformed values take their fallbacks and set SettingsModified.
  void LoadSettings();
  // Writes the settings changed since the last load or save into the store as it is now,
  // in one locked step, keeping the values other programs changed meanwhile (which this
  // object then holds too); settings never loaded write every value. On failure shows "Error saving config", keeps the
  // settings in memory and SettingsModified, and returns false.
  bool SaveSettings();
  // Checks the folders the user changed since the last load or save ("Invalid folder"),
  // updates the program-wide values and tells the windows (Applied).
  void ApplySettings();

  // The font slot's effective font: its own record when custom, else the system's.
  TFontData FontOfSlot(int slot) const;
  // Archive type codes 1-14 as last loaded or applied; other codes are not enabled.
  bool ArchiveTypeEnabled(int code) const;
  // Extracted files at exit: -1 leave them, 0 ask, 1 delete them (as last applied).
  int TempCleanupMode() const { return tempCleanupMode_; }

  // Appends a catalog to AutoloadList. A file already listed gives the "Notice" message;
  // a full list takes nothing. True when added.
  bool AddAutoloadCatalog(const QString& path);
  // Appends the cleaned mask (CleanDescMask) to DescList; false when nothing is left of it.
  bool AddDescMask(const QString& text);

 signals:
  // The windows follow the settings now. `previous` holds the settings of the previous
  // apply, so that a window can redo only what changed.
  void Applied(const settings::TSettingsValues& previous);

 private:
  SettingsStore& store_;
  TSettingsValues applied_;
  // The values as last read from or written to the store: a save writes over the store's
  // only the values that differ from these.
  TSettingsValues stored_;
  bool storeRead_ = false;  // loaded or saved once: stored_ holds the store's values
  // The folder texts as last loaded or saved: only changed ones are checked by apply, so
  // a folder on a disk that is not mounted right now keeps its setting.
  QString storedCatalogDir_;
  QString storedExtractDir_;
  std::array<bool, kArchiveTypes> archiveTypeEnabled_ = AllArchiveTypes();
  int tempCleanupMode_ = 0;
};

// The settings of this process, bound to the user's store. Tests of other areas may set
// its values; they point XDG_CONFIG_HOME at a temporary folder before saving.
TSettings& Live();

}  // namespace settings
