#pragma once
// "Program Settings": the dialog that edits the live settings, page by page. A change in
// a control goes into the settings at once and marks them modified; Cancel reloads them
// from the store, OK and Apply make the program follow them.
#include <QDialog>
#include <functional>
#include <vector>

#include "settings/TSettings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace settings::forms {

class TToolbarEditor;

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionsForm(TSettings& settings = Live(), QWidget* parent = nullptr);
  ~TOptionsForm() override;

  // The pages by the Settings menu's tags: 1 "User interface" ... 8 "Auto Load".
  void SelectPage(int tag);
  // Shows the dialog modally at a page; after OK with modified settings they are applied
  // and written at once. True when the dialog was left through "Run Setup Wizard" (the
  // wizard opens next).
  bool OpenSettingsAtPage(int tag);
  // "Run Setup Wizard" is offered only while there is a wizard to run (off at first).
  void SetWizardAvailable(bool available);
  bool WizardRequested() const { return wizardRequested_; }

  // Shows the dialog with one page only, for the setup wizard: OK keeps the changes
  // unsaved (the wizard saves or discards them with its own), Cancel reloads as always.
  void OpenSinglePage(int tag);

  // Lets the user choose a folder for `edit`, starting at its folder (`fallback` when that
  // does not exist).
  static void BrowseFolder(QLineEdit* edit, const QString& title, const QString& fallback);

  void reject() override;  // Cancel: the settings as last saved
  // While a toolbar button is being placed, a close request only ends the placement.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Controls that show one setting: how to fill them and how to take them back.
  struct Binding {
    std::function<void()> load;
    std::function<void()> store;
  };
  void Bind(QCheckBox* box, bool TSettingsValues::*member);
  void Bind(QAbstractButton* box, std::function<bool()> get, std::function<void(bool)> set);
  void Bind(QSpinBox* spin, int TSettingsValues::*member);
  void Bind(QSlider* slider, int TSettingsValues::*member);
  void Bind(QLineEdit* edit, QString TSettingsValues::*member);
  void Bind(QComboBox* combo, int TSettingsValues::*member);
  void Bind(QButtonGroup* group, std::function<int()> get, std::function<void(int)> set);

  void Changed();       // a control changed a setting
  void LoadControls();  // every control from the settings
  void RefreshEnables();

  // Pages (OptionsPages.cpp).
  QWidget* BuildInterfacePage();
  QWidget* BuildGeneralPage();
  QWidget* BuildToolbarPage();
  QWidget* BuildFontsPage();
  QWidget* BuildDiskImagePage();
  QWidget* BuildExtractingPage();
  QWidget* BuildDescPage();
  QWidget* BuildAutoloadPage();

  // The editors (OptionsEditors.cpp).
  void LoadLists();
  void RefreshFontPage();
  void ChooseFont();
  void MoveDescSource(bool up);
  void AddDescMask();
  void EditStringList(QStringList& list, QListWidget* widget, int action);
  void AddAutoloadCatalog();
  void BrowseProgram(QLineEdit* edit, const QString& title);
  void ApplyAndSave();

  TSettings& s_;
  std::vector<Binding> bindings_;
  bool loading_ = false;
  bool wizardRequested_ = false;
  bool singlePage_ = false;

 public:
  // The controls, named as the settings name them (objectName too).
  QTabWidget* Pages = nullptr;
  QCheckBox *DescAsTipsCheck = nullptr, *AutohideCheck = nullptr;
  QSlider *DescWaitBar = nullptr, *DescHideBar = nullptr;
  QLineEdit *CatalogPathEdit = nullptr, *ViewerEdit = nullptr, *ShellEdit = nullptr;
  QAbstractButton *ExternalViewerCheck = nullptr, *ViewerBrowse = nullptr;
  QCheckBox* ShortFilenamesCheck = nullptr;
  QComboBox* FontSettingsCombo = nullptr;
  QAbstractButton *UseSystemFont = nullptr, *UseCustomFont = nullptr;
  QPushButton *FontButton = nullptr, *FontSample = nullptr;
  QLabel *FontLabel = nullptr, *FontHelpLabel = nullptr;
  QListWidget* ImportDescList = nullptr;
  QPushButton *HiPriorityBtn = nullptr, *LoPriorityBtn = nullptr;
  QCheckBox *DescTruncCheck = nullptr, *SetSerialCheck = nullptr, *SerialAskCheck = nullptr;
  QSpinBox* DescTruncEdit = nullptr;
  QCheckBox *InsideZipCheck = nullptr, *ArchiveDescOnly = nullptr, *ArchiveQuickScan = nullptr;
  std::vector<QCheckBox*> ArcBoxes;
  QLineEdit* ExtractDir = nullptr;
  QListWidget* DescList = nullptr;
  QLineEdit* DescEdit = nullptr;
  QPushButton *DescAddButton = nullptr, *DescDeleteButton = nullptr, *DescUpButton = nullptr,
              *DescDownButton = nullptr;
  QCheckBox* DescAlwaysCheck = nullptr;
  QSpinBox* DescMaxLevels = nullptr;
  QCheckBox* AutoloadCheck = nullptr;
  QLabel* AutoloadLabel = nullptr;
  QListWidget* AutoloadList = nullptr;
  QPushButton *BtnAdd = nullptr, *BtnRemove = nullptr, *BtnUp = nullptr, *BtnDown = nullptr;
  TToolbarEditor* ToolbarEditor = nullptr;  // "Customize Toolbar"
  QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *ApplyBtn = nullptr,
              *RunWizardButton = nullptr;
};

}  // namespace settings::forms
