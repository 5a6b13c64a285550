/*
 * Shows one file in a read-only text window, as text or as a hex dump. The constructor builds the
 * menu and loads the file once into content_; after that ShowContent renders from that copy, so
 * switching the view does not read the file again. The note label above the text carries a load
 * error or tells that just a part is shown. The font and the window position come from the live
 * settings and go back to them.
 */
#include "fileops/forms/TViewerForm.h"

#include <QAction>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "settings/TSettings.h"
#include "settings/forms/FontConvert.h"
#include "settings/forms/WindowPlacement.h"
#include "uiservices/UiServices.h"

namespace fileops::forms {

namespace {
constexpr int kViewerFontSlot = 3;
const QString kPosValue = QStringLiteral("ViewerWndPos");
}  // namespace

TViewerForm::TViewerForm(const QString& path, QWidget* parent, const QString& title)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("ASCII Viewer - ") + (title.isEmpty() ? path : title));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Menu = new QMenuBar(this);
  layout->setMenuBar(Menu);
  QMenu* file = Menu->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("E&xit"), this, &QDialog::accept);
  QMenu* options = Menu->addMenu(QStringLiteral("&Options"));
  WordWrapItem = options->addAction(QStringLiteral("&Word Wrap"));
  WordWrapItem->setCheckable(true);
  HexItem = options->addAction(QStringLiteral("&Hex View"));
  HexItem->setCheckable(true);
  DosCharsItem = options->addAction(QStringLiteral("&DOS Characters"));
  DosCharsItem->setCheckable(true);
  SetFontItem = options->addAction(QStringLiteral("Set &Font..."));
  NoteLabel = new QLabel;
  NoteLabel->setObjectName("NoteLabel");
  NoteLabel->setContentsMargins(6, 3, 6, 3);
  layout->addWidget(NoteLabel);
  Text = new QPlainTextEdit;
  Text->setReadOnly(true);
  // Matches the unchecked Word Wrap item; from here on the item's toggled signal keeps the two in
  // step.
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setFont(settings::forms::ToQFont(settings::Live().FontOfSlot(kViewerFontSlot)));
  layout->addWidget(Text);

  connect(WordWrapItem, &QAction::toggled, this, [this](bool on) {
    Text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  connect(HexItem, &QAction::toggled, this, &TViewerForm::ShowContent);
  connect(DosCharsItem, &QAction::toggled, this, &TViewerForm::ShowContent);
  connect(SetFontItem, &QAction::triggered, this, &TViewerForm::SetFont);

  // The size comes before the restore, so that a stored placement can override it.
  resize(720, 520);
  settings::forms::RestoreWindowPos(*this, kPosValue, settings::Live().Store());
  ui::UiServices& u = ui::Ui();
  u.ShowWait(QStringLiteral("Opening file to view..."), false, false);
  u.SetStatus(QStringLiteral("Opening file in ASCII viewer, please wait"), true);
  content_ = LoadViewFile(path);
  // The first rendering is called by hand, since no menu item has been toggled yet.
  ShowContent();
  u.CloseWait();
  u.SetStatus({}, false);
}

TViewerForm::~TViewerForm() {
  settings::forms::StoreWindowPos(*this, kPosValue, -1, settings::Live().Store());
}

// An error takes precedence and leaves the text as it is. The DOS Characters item has no effect
// while the hex view is on.
void TViewerForm::ShowContent() {
  QString note;
  if (!content_.error.isEmpty()) {
    note = content_.error;
  } else if (HexItem->isChecked()) {
    const QByteArray shown = content_.bytes.left(kHexLimit);
    Text->setPlainText(HexDump(shown));
    // The dump stops at kHexLimit, so even a file loaded whole can be cut here. The note is
    // therefore made from a copy holding just the bytes shown; content_ stays complete for the
    // switch back to text.
    if (content_.fileSize > shown.size()) {
      TViewContent part = content_;
      part.bytes = shown;
      note = TruncationNote(part);
    }
  } else {
    Text->setPlainText(ViewText(content_.bytes, DosCharsItem->isChecked()));
    if (content_.truncated) note = TruncationNote(content_);
  }
  NoteLabel->setText(note);
  NoteLabel->setVisible(!note.isEmpty());
}

void TViewerForm::SetFont() {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, Text->font(), this);
  // Cancelling the font dialog leaves both the window and the settings unchanged.
  if (!ok) return;
  Text->setFont(font);
  settings::TSettings& s = settings::Live();
  s.FontSlots[kViewerFontSlot] = {true, settings::forms::FromQFont(font)};
  s.SettingsModified = true;
}

}  // namespace fileops::forms
