/*
 * Builds the tabbed settings dialog and keeps its controls and the live settings in step through a
 * list of load and store pairs gathered by Bind. A user's edit runs Changed, which stores the
 * bindings, marks the settings modified and refreshes what is enabled. LoadControls goes the other
 * way, with loading_ muting the signals it causes. The pages have to be built before the first
 * LoadControls, which touches their controls, and closing ends in done, which may refuse it.
 */
#include "settings/forms/TOptionsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "settings/forms/TToolbarEditor.h"

namespace settings::forms {

TOptionsForm::TOptionsForm(TSettings& settings, QWidget* parent) : QDialog(parent), s_(settings) {
  setObjectName("OptionsForm");
  setWindowTitle("Program Settings");
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  // Every tab in sight: the dialog is as wide as its tab row, never scrolled or elided.
  Pages->setUsesScrollButtons(false);
  Pages->setElideMode(Qt::ElideNone);
  // The order here is the tag order: a page's tag is its index plus one, so "Descriptions" at
  // index 6 is tag 7. The wizard relies on tags 7 and 8.
  const std::pair<QWidget*, const char*> pages[] = {{BuildInterfacePage(), "User interface"},
                                                    {BuildGeneralPage(), "General"},
                                                    {BuildToolbarPage(), "Toolbar"},
                                                    {BuildFontsPage(), "Customize Fonts"},
                                                    {BuildDiskImagePage(), "Disk Image Settings"},
                                                    {BuildExtractingPage(), "Archive Files"},
                                                    {BuildDescPage(), "Descriptions"},
                                                    {BuildAutoloadPage(), "Auto Load"}};
  for (const auto& [page, title] : pages) Pages->addTab(page, title);
  connect(Pages, &QTabWidget::currentChanged, ToolbarEditor, &TToolbarEditor::EndPlacement);

  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
    // would take Enter away from the default button that eventFilter switches.
    b->setAutoDefault(false);
    return b;
  };
  RunWizardButton = button("RunWizardButton", "Run Setup Wizard");
  RunWizardButton->setEnabled(false);
  OKBtn = button("OKBtn", "OK");
  CancelBtn = button("CancelBtn", "Cancel");
  ApplyBtn = button("ApplyBtn", "Apply");
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &TOptionsForm::reject);
  connect(ApplyBtn, &QPushButton::clicked, this, &TOptionsForm::ApplyAndSave);
  // The flag is raised while the dialog is open because showEvent clears it; OpenSettingsAtPage
  // reads it after exec returns.
  connect(RunWizardButton, &QPushButton::clicked, this, [this] {
    ApplyAndSave();
    wizardRequested_ = true;
    accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(RunWizardButton);
  buttons->addStretch();
  for (QPushButton* b : {OKBtn, CancelBtn, ApplyBtn}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages);
  layout->addLayout(buttons);

  LoadControls();
}

TOptionsForm::~TOptionsForm() {
  // The last chance to write changes still marked modified; the settings object has to outlive the
  // dialog for it.
  if (s_.SettingsModified) s_.SaveSettings();
}

void TOptionsForm::SelectPage(int tag) {
  if (tag >= 1 && tag <= Pages->count()) Pages->setCurrentIndex(tag - 1);
}

bool TOptionsForm::OpenSettingsAtPage(int tag) {
  SelectPage(tag);
  const bool ok = exec() == QDialog::Accepted;
  // Written now, not at exit: a crash later must not lose what the user confirmed.
  if (ok && s_.SettingsModified) ApplyAndSave();
  return ok && wizardRequested_;
}

void TOptionsForm::OpenSinglePage(int tag) {
  auto showAll = [this, tag](bool all) {
    // For tag 7 only index 6 stays visible. singlePage_ has to be set before exec, since showEvent
    // reads it to decide whether to save.
    for (int i = 0; i < Pages->count(); ++i) Pages->setTabVisible(i, all || i == tag - 1);
    RunWizardButton->setVisible(all);
    ApplyBtn->setVisible(all);
    singlePage_ = !all;
  };
  showAll(false);
  SelectPage(tag);
  struct Restore {  // whole again however the dialog ends
    std::function<void()> whole;
    ~Restore() { whole(); }
  } restore{[&showAll] { showAll(true); }};
  exec();
}

void TOptionsForm::SetWizardAvailable(bool available) { RunWizardButton->setEnabled(available); }

void TOptionsForm::showEvent(QShowEvent* event) {
  // A failed save keeps the mark, so the next chance to save takes it up again. For the
  // wizard nothing is saved: its Cancel must find the settings as they were stored.
  if (!singlePage_ && (!s_.SettingsModified || s_.SaveSettings())) s_.SettingsModified = false;
  wizardRequested_ = false;
  DescEdit->clear();
  FontSettingsCombo->setCurrentIndex(0);
  // Load leaves a running placement alone, so it is ended here by its own call.
  ToolbarEditor->EndPlacement();
  LoadControls();
  QDialog::showEvent(event);
}

// Esc and the window's close button come here too. The settings are reloaded first, so the
// controls are filled from the stored values before QDialog::reject goes on to done.
void TOptionsForm::reject() {
  s_.LoadSettings();
  LoadControls();
  QDialog::reject();
}

void TOptionsForm::done(int result) {
  // Both accept and reject end in done, so this one test holds the dialog open for OK, Cancel and
  // Esc alike.
  if (ToolbarEditor->Placing()) {
    ToolbarEditor->EndPlacement();
    return;
  }
  QDialog::done(result);
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  // While the mask is typed, Enter adds it; elsewhere Enter is OK.
  if (watched == DescEdit &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    const bool typing = event->type() == QEvent::FocusIn;
    DescAddButton->setDefault(typing);
    OKBtn->setDefault(!typing);
  }
  return QDialog::eventFilter(watched, event);
}

// No store step is needed, as Changed puts edits into the settings when they happen. The controls
// are reloaded in case applying or saving altered a value.
void TOptionsForm::ApplyAndSave() {
  s_.ApplySettings();
  s_.SaveSettings();
  LoadControls();
}

void TOptionsForm::Changed() {
  // Filling one control emits its signal while later ones still show old values; storing at that
  // moment would write those old values over settings not loaded yet.
  if (loading_) return;
  for (const Binding& b : bindings_) b.store();
  s_.SettingsModified = true;
  RefreshEnables();
}

void TOptionsForm::LoadControls() {
  loading_ = true;
  for (const Binding& b : bindings_) b.load();
  LoadLists();
  ToolbarEditor->Load();
  RefreshFontPage();
  loading_ = false;
  // Changed returned early for the signals above, so the enabled states are worked out once here,
  // when the controls are filled.
  RefreshEnables();
}

// Reads the controls, not the settings, so it has to run after they are filled; the Apply button
// alone follows SettingsModified.
void TOptionsForm::RefreshEnables() {
  const bool tips = DescAsTipsCheck->isChecked();
  DescWaitBar->setEnabled(tips);
  AutohideCheck->setEnabled(tips);
  DescHideBar->setEnabled(tips && AutohideCheck->isChecked());

  const bool external = ExternalViewerCheck->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{ViewerEdit, ViewerBrowse, ShortFilenamesCheck})
    w->setEnabled(external);

  FontButton->setEnabled(UseCustomFont->isChecked());
  DescTruncEdit->setEnabled(DescTruncCheck->isChecked());
  SerialAskCheck->setEnabled(SetSerialCheck->isChecked());

  const bool inside = InsideZipCheck->isChecked();
  for (QCheckBox* box : ArcBoxes) box->setEnabled(inside);
  ArchiveDescOnly->setEnabled(inside);
  ArchiveQuickScan->setEnabled(inside);

  const bool masks = DescList->count() > 0;
  for (QPushButton* b : {DescDeleteButton, DescUpButton, DescDownButton}) b->setEnabled(masks);
  DescAddButton->setEnabled(!DescEdit->text().isEmpty());
  DescMaxLevels->setEnabled(DescAlwaysCheck->isChecked());

  const bool autoload = AutoloadCheck->isChecked();
  AutoloadLabel->setEnabled(autoload);
  AutoloadList->setEnabled(autoload);
  if (!autoload) AutoloadList->clearSelection();
  BtnAdd->setEnabled(autoload && AutoloadList->count() < kMaxAutoload);
  BtnRemove->setEnabled(autoload);
  BtnUp->setEnabled(autoload && AutoloadList->count() > 0);
  BtnDown->setEnabled(autoload && AutoloadList->count() > 0);

  ApplyBtn->setEnabled(s_.SettingsModified);
}

void TOptionsForm::Bind(QCheckBox* box, bool TSettingsValues::*member) {
  Bind(
      box, [this, member] { return s_.*member; }, [this, member](bool on) { s_.*member = on; });
}

void TOptionsForm::Bind(QAbstractButton* box, std::function<bool()> get,
                        std::function<void(bool)> set) {
  // The lambdas keep the raw control pointer, so a bound control has to live as long as the dialog
  // uses its bindings.
  bindings_.push_back(
      {[box, get] { box->setChecked(get()); }, [box, set] { set(box->isChecked()); }});
  connect(box, &QAbstractButton::toggled, this, &TOptionsForm::Changed);
}

void TOptionsForm::Bind(QSpinBox* spin, int TSettingsValues::*member) {
  // A spin box clamps to its range, and Changed stores all bindings, so the range has to hold
  // every value the setting may have.
  bindings_.push_back({[this, spin, member] { spin->setValue(s_.*member); },
                       [this, spin, member] { s_.*member = spin->value(); }});
  connect(spin, &QSpinBox::valueChanged, this, &TOptionsForm::Changed);
}

void TOptionsForm::Bind(QSlider* slider, int TSettingsValues::*member) {
  bindings_.push_back({[this, slider, member] { slider->setValue(s_.*member); },
                       [this, slider, member] { s_.*member = slider->value(); }});
  connect(slider, &QSlider::valueChanged, this, &TOptionsForm::Changed);
}

void TOptionsForm::Bind(QLineEdit* edit, QString TSettingsValues::*member) {
  bindings_.push_back({[this, edit, member] { edit->setText(s_.*member); },
                       [this, edit, member] { s_.*member = edit->text(); }});
  connect(edit, &QLineEdit::textChanged, this, &TOptionsForm::Changed);
}

void TOptionsForm::Bind(QComboBox* combo, int TSettingsValues::*member) {
  // The setting is the item's position, so reordering the combo's items changes what a saved
  // number means.
  bindings_.push_back({[this, combo, member] { combo->setCurrentIndex(s_.*member); },
                       [this, combo, member] { s_.*member = combo->currentIndex(); }});
  connect(combo, &QComboBox::currentIndexChanged, this, &TOptionsForm::Changed);
}

void TOptionsForm::Bind(QButtonGroup* group, std::function<int()> get,
                        std::function<void(int)> set) {
  bindings_.push_back({[group, get] {
                         // An id no button has leaves the group's choice as it was.
                         if (QAbstractButton* b = group->button(get())) b->setChecked(true);
                       },
                       [group, set] { set(group->checkedId()); }});
  // Moving the choice from id 2 to 3 emits one signal for each button; only the one switched on
  // counts, so the change is stored once.
  connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) Changed();
  });
}

}  // namespace settings::forms
