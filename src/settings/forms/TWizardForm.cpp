/*
 * Leads the user through a row of pages whose controls are filled once from the settings and
 * written back only on Finish. Step moves along the stack and turns into accept on the last page.
 * Closing ends up in done: on acceptance it stores, applies and saves; with another result it puts
 * back the values copied at construction and reloads the stored settings. Two pages open one page
 * of the settings dialog instead, whose edits go into the settings during the run and share the
 * fate of the rest.
 */
#include "settings/forms/TWizardForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "settings/forms/TOptionsForm.h"
#include "uiservices/UiServices.h"
#include "uiservices/forms/WidgetNames.h"

namespace settings::forms {

namespace {

using ui::forms::Named;
using ui::forms::Button;

// The settings dialog's pages by their tags.
constexpr int kDescriptionsPage = 7;
// Both tags follow the order in which TOptionsForm adds its tabs: 8 is index 7, "Auto Load". A tab
// inserted before them would make OpenSinglePage show another page.
constexpr int kAutoloadPage = 8;

QLabel* Text(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// A folder edit with its "Browse" button.
QHBoxLayout* FolderRow(QLineEdit*& edit, const char* editName, QPushButton*& button,
                       const char* buttonName) {
  // The pointers come in by reference so that the form's members are set here; the widgets get
  // their parent when the row is added to a page's layout.
  edit = Named(new QLineEdit, editName);
  button = Button(buttonName, "Browse");
  auto* row = new QHBoxLayout;
  row->addWidget(edit, 1);
  row->addWidget(button);
  return row;
}

}  // namespace

// before_ takes the values as they are when the wizard is created, so it has to be set before
// anything can change them. The settings and the options dialog are held by reference and have to
// outlive the wizard.
TWizardForm::TWizardForm(TSettings& settings, TOptionsForm& options, bool firstStart,
                         QWidget* parent)
    : QDialog(parent), s_(settings), options_(options), before_(settings) {
  setObjectName("WizardForm");
  setWindowTitle("Quick-Setup Wizard");
  WizardPages = Named(new QStackedWidget, "WizardPages");
  // WizardPages has to exist first, as each page is added to it; IntroLabel, used below, is made
  // here.
  BuildPages();

  auto* picture = new QLabel;
  picture->setObjectName("WizardPicture");
  picture->setAutoFillBackground(true);
  picture->setStyleSheet("background-color: #008080;");
  picture->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture->setMargin(16);
  picture->setFixedWidth(120);

  PageCountLabel = Named(new QLabel, "PageCountLabel");
  BackButton = Button("BackButton", "< &Back");
  NextButton = Named(new QPushButton("&Next >"), "NextButton");
  NextButton->setDefault(true);
  CancelButton = Button("CancelButton", "Cancel");
  connect(BackButton, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(NextButton, &QPushButton::clicked, this, [this] { Step(+1); });
  connect(CancelButton, &QPushButton::clicked, this, &TWizardForm::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addWidget(WizardPages, 1);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PageCountLabel);
  buttons->addStretch();
  for (QPushButton* b : {BackButton, NextButton, CancelButton}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(line);
  layout->addLayout(buttons);

  // firstStart changes this text and nothing else.
  IntroLabel->setText(
      firstStart
          ? "This seems to be the first time you have started this program, and it is not "
            "configured yet. You may want to use this Quick-Setup Wizard to help you with the "
            "most important configuration options needed for the program to run as desired."
          : "This Wizard can help you adjust the most important settings for the program to "
            "run as desired. You can use it always if you would like to be guided through "
            "basic configuration steps and be sure not to miss anything important.");
  // The index is set before UpdateButtons, which reads it for the page count and the Back button.
  WizardPages->setCurrentIndex(0);
  LoadControls();
  UpdateButtons();
  WizardPages->setFocus();
}

void TWizardForm::BuildPages() {
  // Adds a page to the stack and hands back its layout for the controls that follow; the order of
  // the calls is the order the user sees.
  auto page = [this](const char* name, const QString& heading, const QString& text) {
    auto* w = Named(new QWidget, name);
    auto* v = new QVBoxLayout(w);
    v->setAlignment(Qt::AlignTop);
    auto* title = new QLabel(heading);
    QFont bold = title->font();
    bold.setBold(true);
    // A 10-point font gives a 13-point heading.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    v->addWidget(title);
    if (!text.isEmpty()) v->addWidget(Text(text));
    v->addSpacing(8);
    WizardPages->addWidget(w);
    return v;
  };
  auto radio = [](const char* name, const char* caption, QButtonGroup* group) {
    auto* r = Named(new QRadioButton(caption), name);
    group->addButton(r);
    return r;
  };

  QVBoxLayout* v = page("Intro", "Welcome to Quick-Setup Wizard!", {});
  IntroLabel = Named(Text({}), "IntroLabel");
  v->addWidget(IntroLabel);
  v->addWidget(Text("Further options are on the pages of the program settings (Settings "
                    "menu); this wizard walks you through the most important ones."));
  NormalConfigBtn = Button("NormalConfigBtn", "Click here for normal configuration");
  // The flag is set before done ends exec, so the caller finds it. A result of 2 is not Accepted,
  // so done takes the branch that restores the old values.
  connect(NormalConfigBtn, &QPushButton::clicked, this, [this] {
    normalConfig_ = true;
    done(2);  // neither Finish nor Cancel: nothing is asked
  });
  v->addWidget(NormalConfigBtn, 0, Qt::AlignLeft);

  v = page("CatalogsPage", "Catalogs Location",
           "Catalog files are kept in this folder unless you choose another one when saving; "
           "the open and save dialogs start there.");
  v->addLayout(FolderRow(WizardCatDir, "WizardCatDir", DefaultCatDirBtn, "DefaultCatDirBtn"));
  // The chosen folder goes into the edit only; the setting follows on Finish.
  connect(DefaultCatDirBtn, &QPushButton::clicked, this, [this] {
    TOptionsForm::BrowseFolder(WizardCatDir, "Select Default Catalog Path", DefaultCatalogDir());
  });
  WizardBakCheck = Named(new QCheckBox("Create backup (.BAK) files when saving catalogs"),
                         "WizardBakCheck");
  v->addWidget(WizardBakCheck);

  v = page("CompressedPage", "Analyzing compressed files",
           "The contents of compressed files (ZIP, RAR, ARJ and others) can be catalogued as "
           "folders, so that their files are found by searches. Analysing them about doubles "
           "the data to process and store, and makes scanning a disk slower.");
  // The groups are children of the form, which deletes them. Of the two answers only YES is read
  // back, since the other is its opposite.
  auto* compressed = new QButtonGroup(this);
  BrowseCompressedYes =
      radio("BrowseCompressedYes", "YES, enable browsing inside compressed files", compressed);
  BrowseCompressedNo = radio("BrowseCompressedNo",
                             "NO, treat compressed files just as any other file.", compressed);
  v->addWidget(BrowseCompressedYes);
  v->addWidget(BrowseCompressedNo);

  v = page("SkipPage", "Skip special files or folders",
           "Hidden files and folders usually hold data of the system or of programs, which "
           "you rarely look for; leaving them out makes catalogs smaller.");
  v->addWidget(Text("Ignore these files or folders while performing a disk scan:"));
  SkipHiddenFiles = Named(new QCheckBox("Hidden files"), "SkipHiddenFiles");
  SkipHiddenFolders = Named(new QCheckBox("Hidden folders"), "SkipHiddenFolders");
  SkipRecycleBin = Named(new QCheckBox("'Recycle Bin' folder"), "SkipRecycleBin");
  for (QCheckBox* box : {SkipHiddenFiles, SkipHiddenFolders, SkipRecycleBin}) v->addWidget(box);

  v = page("InterfacePage", "User interface settings",
           "Descriptions can show as tool-tips when the mouse rests over an item; the "
           "toolbar buttons can be flat or raised.");
  ShowDescTooltips =
      Named(new QCheckBox("Enable showing descriptions as tool-tips"), "ShowDescTooltips");
  v->addWidget(ShowDescTooltips);
  auto* style = new QButtonGroup(this);
  NewStyleButtons =
      radio("NewStyleButtons", "Use the new style, flat buttons (recommended)", style);
  OldStyleButtons = radio("OldStyleButtons", "Always show buttons in the old, normal way.", style);
  v->addWidget(NewStyleButtons);
  v->addWidget(OldStyleButtons);

  v = page("DoubleClickPage", "Double-clicking a file",
           "What happens when you double-click a file in the file list, the search results, "
           "the compare lists or the user list.");
  v->addWidget(Text("When a file is double-clicked, the program should:"));
  auto* actions = new QButtonGroup(this);
  // The position is the value: the index becomes the button's id and the number kept in
  // FileDoubleClickCombo, so "ActionView" is 4. Reordering the rows would change what saved
  // numbers mean.
  const char* const kActions[][2] = {
      {"ActionNothing", "Do nothing"},
      {"ActionProperties", "Show file's properties"},
      {"ActionExplorer", "Open file in the file manager"},
      {"ActionLaunch", "Launch file with associated program"},
      {"ActionView", "View file in ASCII viewer"},
      {"ActionEditDesc", "Open Description Assistant to edit description"}};
  for (int i = 0; i < 6; ++i) {
    Actions[i] = radio(kActions[i][0], kActions[i][1], actions);
    actions->setId(Actions[i], i);
    v->addWidget(Actions[i]);
  }

  v = page("ExtractPage", "Temporary folder for extracting files",
           "Files inside compressed files are extracted to this folder before they are "
           "viewed or launched.");
  v->addWidget(Text("Select location for temporary extracted files:"));
  v->addLayout(FolderRow(WizardExtractDir, "WizardExtractDir", WizardExtractDirBtn,
                         "WizardExtractDirBtn"));
  connect(WizardExtractDirBtn, &QPushButton::clicked, this, [this] {
    TOptionsForm::BrowseFolder(WizardExtractDir, "Select Temporary Folder", DefaultExtractDir());
  });

  v = page("RemovePage", "Removing extracted files",
           "What happens, when the program ends, to the files it extracted to the temporary "
           "folder.");
  auto* removal = new QButtonGroup(this);
  AlwaysRemove = radio("AlwaysRemove", "Always delete all temporary extracted files", removal);
  AlwaysLeave = radio("AlwaysLeave", "Leave extracted files in temporary folder", removal);
  AskRemove = radio("AskRemove", "Ask before deleting temporary extracted files", removal);
  for (QRadioButton* r : {AlwaysRemove, AlwaysLeave, AskRemove}) v->addWidget(r);
  v->addWidget(Text("Only the files the program extracted by itself to view or launch them "
                    "are meant, never those of an explicit extract command."));

  v = page("DescAssistPage", "Description Assistant Setup",
           "The Description Assistant helps you write an item's description: it shows the "
           "description files found beside the item (such as FILE_ID.DIZ or *.NFO), from "
           "which you can take text. You choose which files it looks for.");
  DescAssistButton = Button("DescAssistButton", "Click here to set up Description Assistant");
  connect(DescAssistButton, &QPushButton::clicked, this,
          [this] { ExternalSettings(kDescriptionsPage); });
  v->addWidget(DescAssistButton, 0, Qt::AlignLeft);

  v = page("AutoloadPage", "Autoloading catalogs",
           "Catalogs you use all the time can be opened by themselves when the program "
           "starts.");
  v->addWidget(Text("If you click on the following button, you can prepare a list of catalogs "
                    "to be loaded on program startup."));
  AutoloadSetupButton =
      Button("AutoloadSetupButton", "Click here to select catalogs for auto-loading");
  connect(AutoloadSetupButton, &QPushButton::clicked, this,
          [this] { ExternalSettings(kAutoloadPage); });
  v->addWidget(AutoloadSetupButton, 0, Qt::AlignLeft);

  // Has to stay the last page, because Step and UpdateButtons take the last index for Finish.
  v = page("Finished", "Congratulations, Ondrak is configured!", {});
  v->addWidget(Text("More settings are in the main menu under Settings.\n\nClick Finish to "
                    "apply the changes, or Cancel to abandon them."));
}

int TWizardForm::PageIndex() const { return WizardPages->currentIndex(); }

// Runs once, at the end of construction; later edits stay in the controls until StoreControls.
void TWizardForm::LoadControls() {
  WizardCatDir->setText(s_.CatalogPathEdit);
  WizardBakCheck->setChecked(s_.CreateBakCheck);
  (s_.InsideZipCheck ? BrowseCompressedYes : BrowseCompressedNo)->setChecked(true);
  SkipHiddenFiles->setChecked(s_.IgnoreFilesCheck);
  SkipHiddenFolders->setChecked(s_.IgnoreFoldersCheck);
  SkipRecycleBin->setChecked(s_.IgnoreRecycleCheck);
  ShowDescTooltips->setChecked(s_.DescAsTipsCheck);
  (s_.OldButtonsCheck ? OldStyleButtons : NewStyleButtons)->setChecked(true);
  const int action = s_.FileDoubleClickCombo;
  // Numbers outside 1 to 5 fall back to 0: 3 checks "ActionLaunch", 7 checks "ActionNothing".
  Actions[action >= 1 && action <= 5 ? action : 0]->setChecked(true);
  WizardExtractDir->setText(s_.ExtractDir);
  // A value that matches none of the three leaves the group unchecked, and StoreControls then
  // writes AskRemoveTemp.
  AlwaysRemove->setChecked(s_.TempRemoval == AlwaysRemoveTemp);
  AlwaysLeave->setChecked(s_.TempRemoval == AlwaysLeaveTemp);
  AskRemove->setChecked(s_.TempRemoval == AskRemoveTemp);
}

// The reverse of LoadControls, called by done on acceptance only; until then the wizard's choices
// live in its controls alone.
void TWizardForm::StoreControls() {
  s_.CatalogPathEdit = WizardCatDir->text();
  s_.CreateBakCheck = WizardBakCheck->isChecked();
  s_.InsideZipCheck = BrowseCompressedYes->isChecked();
  s_.IgnoreFilesCheck = SkipHiddenFiles->isChecked();
  s_.IgnoreFoldersCheck = SkipHiddenFolders->isChecked();
  s_.IgnoreRecycleCheck = SkipRecycleBin->isChecked();
  s_.DescAsTipsCheck = ShowDescTooltips->isChecked();
  s_.OldButtonsCheck = OldStyleButtons->isChecked();
  // Starting at "Do nothing" lets the loop skip button 0.
  s_.FileDoubleClickCombo = 0;
  for (int i = 1; i < 6; ++i)
    if (Actions[i]->isChecked()) s_.FileDoubleClickCombo = i;
  s_.ExtractDir = WizardExtractDir->text();
  s_.TempRemoval = AlwaysRemove->isChecked()  ? AlwaysRemoveTemp
                   : AlwaysLeave->isChecked() ? AlwaysLeaveTemp
                                              : AskRemoveTemp;
  s_.SettingsModified = true;
}

void TWizardForm::Step(int step) {
  const int last = WizardPages->count() - 1;
  // The same button is Finish on the last page, where accept runs done with Accepted. With eleven
  // pages last is 10, and only a step of +1 from there gets here.
  if (step > 0 && PageIndex() == last) {
    accept();
    return;
  }
  // Clamping keeps a step back from the first page at 0.
  WizardPages->setCurrentIndex(std::clamp(PageIndex() + step, 0, last));
  UpdateButtons();
}

// Has to be called after each change of page, as it is not tied to the stack's signals. The shown
// number is the index plus one: index 4 reads "Page 5 of 11".
void TWizardForm::UpdateButtons() {
  BackButton->setEnabled(PageIndex() > 0);
  NextButton->setText(PageIndex() == WizardPages->count() - 1 ? "Finish" : "&Next >");
  PageCountLabel->setText(
      QStringLiteral("Page %1 of %2").arg(PageIndex() + 1).arg(WizardPages->count()));
}

// The wizard moves on however the settings page was closed. Cancel there reloads the settings, but
// the wizard's own choices are still in its controls and reach the settings on Finish.
void TWizardForm::ExternalSettings(int tag) {
  options_.OpenSinglePage(tag);
  Step(+1);
}

// Esc and the window's close button come here as well; an answer other than Yes keeps the wizard
// open. QDialog::reject leads on to done, which undoes the changes.
void TWizardForm::reject() {
  if (ui::Ui().MessageBox("Exit Setup Wizard",
                          "Would you like to close Setup Wizard and discard all changes?",
                          ui::mbYes | ui::mbNo, ui::MsgIcon::Question) != ui::mbYes)
    return;
  QDialog::reject();
}

void TWizardForm::done(int result) {
  // The order matters: StoreControls fills the settings that ApplySettings and SaveSettings then
  // work on.
  if (result == QDialog::Accepted) {
    StoreControls();
    s_.ApplySettings();
    s_.SaveSettings();
  } else {
    // The cast assigns the plain values alone and leaves the rest of the TSettings object as it
    // is. LoadSettings comes second, so a value it does not set keeps what it had before the
    // wizard.
    static_cast<TSettingsValues&>(s_) = before_;
    s_.LoadSettings();
  }
  // Comes last because it ends exec, and the caller should find the settings already stored or
  // restored.
  QDialog::done(result);
}

}  // namespace settings::forms
