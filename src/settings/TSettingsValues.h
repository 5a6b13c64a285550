#pragma once
// Every setting of the program, named after the control of the "Program Settings" dialog
// that edits it. The member initialisers are the settings of a fresh installation.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

#include "settings/ArchiveTypeCodes.h"
#include "settings/Folders.h"
#include "settings/FontData.h"

namespace settings {

// Description sources: the code is the source, the list order its import priority.
enum TDescSource : int { dsFileIdDiz = 0, dsFilesBbs = 1, dsDescriptIon = 2, dsArchiveComment = 3 };
constexpr int kDescSources = 4;
constexpr int kNoDescSource = 255;
struct TDescSourceItem {
  QString text;  // the list item's text; its first characters name the source
  bool checked = false;
  bool operator==(const TDescSourceItem&) const = default;
};
// The list item text of each source code, and the first characters that recognise it.
QString DescSourceText(int code);
QString DescSourcePrefix(int code);
// The source an item text names by its first characters (ignoring case), or kNoDescSource.
int DescSourceOfItem(const QString& text);

enum TToolbarDock : int { Toolbar1 = 0, Toolbar2 = 1, Toolbar3 = 2, Toolbar4 = 3 };
enum TTempRemoval : int { AskRemoveTemp = 0, AlwaysRemoveTemp = 1, AlwaysLeaveTemp = 2 };

// Archive type codes 1-24, in the order of their boxes.
constexpr int kArchiveTypes = kArchiveTypeCodes;

constexpr int kMaxAutoload = 99;
constexpr int kMaxToolbarEntries = 256;

// The items of FileDoubleClickCombo.
QStringList FileDoubleClickItems();

struct TSettingsValues {
  // "User interface"
  bool ShowPrevCheck = true;
  bool ViewStatusCheck = true;
  bool ArchivesSortCheck = true;
  bool TipsCheck = true;
  bool FormattedSizesCheck = true;
  bool DisableSmoothCheck = true;
  bool ShowShortcutsCheck = true;
  int FileDoubleClickCombo = -1;  // item index, -1 = no selection
  bool DescAsTipsCheck = true;
  int DescWaitBar = 12;  // 0-20, tenths of a second
  bool AutohideCheck = false;
  int DescHideBar = 5;  // 0-15 s

  // "General"
  QString CatalogPathEdit = DefaultCatalogDir();
  bool CreateBakCheck = true;
  bool AutoSaveCheck = true;
  int AutoSaveEdit = 15;             // 2-240 minutes
  bool ExternalViewerCheck = false;  // InternalViewerCheck is the other choice
  QString ViewerEdit = DefaultViewer();
  bool ShortFilenamesCheck = false;  // kept for the stored format; no effect on Linux
  QString ShellEdit;

  // "Toolbar"
  TToolbarDock ToolbarDock = Toolbar1;
  bool ToolbarVisible = true;
  bool ToolbarFloating = false;
  int ButtonSizeBar = 2;  // 0-7
  bool OldButtonsCheck = false;
  // The toolbar layout, one byte per entry as stored: 0 separator, 255 divider, else a
  // button's tag. Empty: the toolbar's own order.
  QByteArray CustomToolbar;

  // "Customize Fonts"
  std::array<TFontSlot, kFontSlots> FontSlots = InitialFontSlots();

  // "Disk Image Settings"
  std::array<TDescSourceItem, kDescSources> ImportDescList = InitialDescSources();
  bool DescTruncCheck = false;
  int DescTruncEdit = 3;  // 1-15 lines
  bool DescKeepCurrentCheck = true;
  bool UpdateNameCheck = true;
  bool EjectMediaCheck = true;
  bool IgnoreFoldersCheck = true;
  bool IgnoreFilesCheck = true;
  bool IgnoreRecycleCheck = true;
  bool SetSerialCheck = true;
  bool SerialAskCheck = true;
  bool InsertedMediaCheck = true;  // offer to catalogue removable media when mounted

  // "Archive Files"
  bool InsideZipCheck = true;
  std::array<bool, kArchiveTypes> ArcBoxes = AllArchiveTypes();  // [code - 1]
  bool ArchiveDescOnly = false;
  bool ArchiveQuickScan = false;
  QString ExtractDir = DefaultExtractDir();
  bool RestoreDirCheck = false;
  TTempRemoval TempRemoval = AskRemoveTemp;

  // "Descriptions"
  QStringList DescList;
  bool DescAlwaysCheck = false;
  int DescMaxLevels = 2;  // 1-8

  // "Auto Load"
  bool AutoloadCheck = false;
  QStringList AutoloadList;

  // The list position of a source code, -1 when no item names it.
  int DescSourcePosition(int code) const;
  // The source code of the item at `position`, kNoDescSource when it names none.
  int DescSourceAt(int position) const;
  bool DescSourceChecked(int code) const;
  void SetDescSourceChecked(int code, bool checked);

  bool operator==(const TSettingsValues&) const = default;

  static std::array<TFontSlot, kFontSlots> InitialFontSlots();
  static std::array<TDescSourceItem, kDescSources> InitialDescSources();
  static std::array<bool, kArchiveTypes> AllArchiveTypes();
};

}  // namespace settings
