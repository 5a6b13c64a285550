/*
 * Collects the choices for an export of descriptions and hands them over as one options structure;
 * the export itself isn't started here. The caller runs the dialog and reads the options once it
 * is accepted. Format and limits depend on each other: a change of format or of a limit's check
 * box recomputes which limit controls are enabled, and the same rule is applied again when the
 * options are read, since a disabled box keeps its tick.
 */
#include "descriptions/forms/TExportDescForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "uiservices/forms/WidgetNames.h"

namespace descriptions {

namespace {

using ui::forms::Named;

QSpinBox* LimitBox(QWidget* parent, const char* name) {
  auto* box = Named(new QSpinBox(parent), name);
  // The range starts at 1, so a limit that is switched on can't be zero. The start value 80 suits
  // line lengths; the constructor replaces it for the number of lines.
  box->setRange(1, 9999);
  box->setValue(80);
  return box;
}

}  // namespace

TExportDescForm::TExportDescForm(const QString& folder, std::function<void()> showProperties,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName("ExportDescForm");
  setWindowTitle("Exporting Descriptions");
  NodeLabel = Named(new QLabel(folder, this), "NodeLabel");
  NodeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The three format buttons share this box as their parent, which makes Qt treat them as
  // exclusive: checking one unchecks the others.
  auto* formats = new QGroupBox(this);
  DescriptIonCheck =
      Named(new QRadioButton("4DOS/NDOS descriptions (DESCRIPT.ION files)", formats),
            "DescriptIonCheck");
  FilesBbsCheck = Named(new QRadioButton("Standard BBS descriptions (FILES.BBS files)", formats),
                        "FilesBbsCheck");
  FileidDizCheck = Named(new QRadioButton("FILE_ID.DIZ descriptions (folders only)", formats),
                         "FileidDizCheck");
  DescriptIonCheck->setChecked(true);
  auto* formatLayout = new QVBoxLayout(formats);
  for (QRadioButton* b : {DescriptIonCheck, FilesBbsCheck, FileidDizCheck})
    formatLayout->addWidget(b);

  SubfoldersCheck = Named(new QCheckBox("Export descriptions in all subfolders, too", this),
                          "SubfoldersCheck");
  KeepDescCheck = Named(
      new QCheckBox("Keep existing descriptions in target files, if available", this),
      "KeepDescCheck");
  KeepDescCheck->setChecked(true);
  LimitLineLength = Named(new QCheckBox("Limit line length for descriptions to max:", this),
                          "LimitLineLength");
  LimitNumberLines = Named(
      new QCheckBox("Limit number of lines per descriptions to max:", this), "LimitNumberLines");
  MaxChars = LimitBox(this, "MaxChars");
  MaxLines = LimitBox(this, "MaxLines");
  MaxLines->setValue(10);
  auto* limits = new QGridLayout;
  limits->addWidget(LimitLineLength, 0, 0);
  limits->addWidget(MaxChars, 0, 1);
  limits->addWidget(new QLabel("characters.", this), 0, 2);
  limits->addWidget(LimitNumberLines, 1, 0);
  limits->addWidget(MaxLines, 1, 1);
  limits->addWidget(new QLabel("lines.", this), 1, 2);

  PropertiesBtn = Named(new QPushButton("Properties", this), "PropertiesBtn");
  // Without a callback the button stays visible but disabled.
  PropertiesBtn->setEnabled(bool(showProperties));
  OKBtn = Named(new QPushButton("Export", this), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = Named(new QPushButton("Cancel", this), "CancelBtn");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(PropertiesBtn);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Selected folder:", this));
  top->addWidget(NodeLabel, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(formats);
  layout->addWidget(SubfoldersCheck);
  layout->addWidget(KeepDescCheck);
  layout->addLayout(limits);
  layout->addLayout(buttons);

  // The list's type is spelled out because it mixes radio buttons and check boxes, which have only
  // the base class in common. A change of format emits toggled from both the old and the new
  // button; the repeated update does no harm, as it derives everything from the current state.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           DescriptIonCheck, FilesBbsCheck, FileidDizCheck, LimitLineLength, LimitNumberLines})
    connect(b, &QAbstractButton::toggled, this, &TExportDescForm::UpdateControls);
  // The callback is captured by copy, since the constructor's parameter is gone by the time of a
  // click.
  connect(PropertiesBtn, &QPushButton::clicked, this, [showProperties] {
    if (showProperties) showProperties();
  });
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // The default format was checked before the signals were connected, so the first state of the
  // limit controls has to be set here.
  UpdateControls();
}

void TExportDescForm::UpdateControls() {
  // DESCRIPT.ION keeps each description on one line: no limits there.
  const bool limits = !DescriptIonCheck->isChecked();
  LimitLineLength->setEnabled(limits);
  LimitNumberLines->setEnabled(limits);
  // A number box needs both a format with limits and its own tick: with FILES.BBS chosen and
  // "Limit line length" unticked, the check box is enabled and MaxChars is not.
  MaxChars->setEnabled(limits && LimitLineLength->isChecked());
  MaxLines->setEnabled(limits && LimitNumberLines->isChecked());
}

TExportOptions TExportDescForm::Options() const {
  TExportOptions o;
  // DESCRIPT.ION is what remains when neither of the other two is checked.
  o.format = FilesBbsCheck->isChecked()    ? TExportFormat::FilesBbs
             : FileidDizCheck->isChecked() ? TExportFormat::FileIdDiz
                                           : TExportFormat::DescriptIon;
  o.subfolders = SubfoldersCheck->isChecked();
  o.keepExisting = KeepDescCheck->isChecked();
  // Ticks survive a change of format. If a limit of 80 was ticked for FILES.BBS and DESCRIPT.ION
  // is chosen afterwards, the 80 must not reach the export; maxChars then keeps its default, as it
  // does for an unticked limit.
  if (o.format != TExportFormat::DescriptIon) {
    if (LimitLineLength->isChecked()) o.limits.maxChars = MaxChars->value();
    if (LimitNumberLines->isChecked()) o.limits.maxLines = MaxLines->value();
  }
  return o;
}

}  // namespace descriptions
