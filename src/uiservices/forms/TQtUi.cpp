/*
 * Implements the Ui services with Qt dialogs that are parented to the window Owner() finds when
 * the call is made. A watch on the focus window feeds that choice, so a question asked while no
 * window is active still lands where the user was working. One wait window is created on first use
 * and reused, with waitActive_ telling whether a wait is running even while the window is hidden.
 * The widgets are held by QPointer, because a parent window may delete them first.
 */
#include "uiservices/forms/TQtUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "uiservices/forms/TWaitForm.h"
#include "uiservices/forms/WindowActivation.h"

namespace ui::forms {

namespace {

struct ButtonMap {
  MsgButton ours;
  QMessageBox::StandardButton qt;
};
// Read in both directions by MessageBox: from the requested bits to Qt buttons, and from the
// clicked Qt button back to ours. A new MsgButton needs a row here, or its button is not shown.
constexpr ButtonMap kButtons[] = {
    {mbOK, QMessageBox::Ok},           {mbCancel, QMessageBox::Cancel},
    {mbYes, QMessageBox::Yes},         {mbNo, QMessageBox::No},
    {mbAbort, QMessageBox::Abort},     {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},   {mbYesToAll, QMessageBox::YesToAll},
    {mbNoToAll, QMessageBox::NoToAll}, {mbAll, QMessageBox::SaveAll},
};

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Room for the buttons and margins of a title bar.
constexpr int kTitleButtonsWidth = 140;

// Where DismissedAnswer finds none of its three buttons, as for Abort|Retry, the caller gets
// mbCancel although the box did not offer it.
MsgButton Dismissed(MsgButtons buttons) {
  MsgButton b = DismissedAnswer(buttons);
  return b != mbNone ? b : mbCancel;
}

}  // namespace

// Takes the parts two at a time, so a last name without patterns is dropped.
// "Pictures|*.bmp;*.jpg" becomes "Pictures (*.bmp *.jpg)", since Qt reads the patterns from the
// parentheses, separated by spaces. A name that already has a parenthesis is kept as it is, and
// its pattern part is ignored.
QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
    if (!name.contains(u'(')) name += " (" + patterns + ")";
    out << name;
  }
  return out.join(QStringLiteral(";;"));
}

// The two-character breaks must go first: if a lone CR were replaced before them, "a\r\nb" would
// come out with an empty line between a and b.
QString MessageLines(const QString& text) {
  QString s = text;
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  s.replace(u'\r', u'\n');
  return s;
}

TQtUi::TQtUi() {
  // The window the user works in: between two questions (the first one closed, the window
  // manager not yet having given the keyboard back) no window is active, and the next
  // question must still sit on that window, not on the main window.
  focusWatch_ = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this](QWindow* focused) {
    // Null means that no window of the program has the focus; the remembered window is kept for
    // just that case.
    if (!focused) return;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->windowHandle() == focused && window != wait_.data() && !window->isModal())
        lastActive_ = window;
  });
}

TQtUi::~TQtUi() {
  // The lambda holds `this` and TQtUi is no receiver object Qt could track, so the connection has
  // to be cut by hand.
  QObject::disconnect(focusWatch_);
  if (busyCursor_) QApplication::restoreOverrideCursor();
  // Null when a parent window has already deleted the wait window, which makes this a no-op.
  delete wait_;
}

void TQtUi::SetMainWindow(QWidget* window) {
  main_ = window;
  // The old keeper goes before the new one is made, so two never filter the application's events
  // together. If the former main window is gone, its keeper went with it and the pointer is null.
  delete keeper_.data();
  keeper_ = window ? new TKeyboardKeeper(window) : nullptr;
}

void TQtUi::SetStatusSink(std::function<void(const QString&, bool)> sink) {
  sink_ = std::move(sink);
}

// Tries the active modal dialog, the active window, the last active one and the main window, in
// that order. The wait window is passed over, as it closes on its own schedule and would take a
// child dialog along. The result is null if no main window is set and nothing else fits.
QWidget* TQtUi::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != wait_.data())
    return modal;
  // What a tool window asks or says (the search window's "No hits", its questions) sits on
  // that window: a dialog of the main window would bring the main window in front of it.
  if (QWidget* active = QApplication::activeWindow(); active && active != wait_.data()) return active;
  // A closed window may still exist, hence the test for visibility.
  if (lastActive_ && lastActive_->isVisible()) return lastActive_;
  return main_;
}

MsgButton TQtUi::MessageBox(const QString& caption, const QString& text, MsgButtons buttons,
                            MsgIcon icon) {
  QMessageBox box(QtIcon(icon), caption, MessageLines(text), QMessageBox::NoButton, Owner());
  for (const ButtonMap& b : kButtons)
    if (buttons & b.ours) box.addButton(b.qt);
  // The OK added here matches no requested bit, so clicking it ends in Dismissed and returns
  // mbCancel.
  if (buttons == mbNone) box.addButton(QMessageBox::Ok);
  // Esc and the close box press this button; the order is that of DismissedAnswer, so Yes|No
  // closed without a choice answers No.
  box.setEscapeButton(box.button(buttons & mbCancel ? QMessageBox::Cancel
                                 : buttons & mbNo   ? QMessageBox::No
                                                    : QMessageBox::Ok));
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const ButtonMap& b : kButtons)
    if (b.qt == clicked && (buttons & b.ours)) return b.ours;
  return Dismissed(buttons);
}

bool TQtUi::Prompt(const QString& caption, const QString& label, QString& value) {
  QInputDialog dialog(Owner());
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label);
  dialog.setTextValue(value);
  // Wide enough for the whole title beside the window manager's buttons.
  dialog.setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption + " \u2014 " +
                                                                 QApplication::applicationDisplayName()) +
                         kTitleButtonsWidth);
  // On Cancel `value` keeps the proposal untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  value = dialog.textValue();
  return true;
}

QStringList TQtUi::OpenFiles(const FileDialogOptions& options) {
  QFileDialog dialog(Owner(), options.title, options.initialDir, QtFileFilter(options.filter));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // multiSelect is tested first and makes mustExist irrelevant, because ExistingFiles accepts
  // existing files only.
  dialog.setFileMode(options.multiSelect ? QFileDialog::ExistingFiles
                     : options.mustExist ? QFileDialog::ExistingFile
                                         : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(options.defaultExt);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString TQtUi::SaveFile(const FileDialogOptions& options) {
  QFileDialog dialog(Owner(), options.title, options.initialDir, QtFileFilter(options.filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(options.defaultExt);
  // Qt asks before overwriting by default, so the option is the negation of ours.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
  // A refused choice runs the same dialog again instead of returning, so the user can correct it;
  // Cancel leaves the loop with an empty result.
  while (dialog.exec() == QDialog::Accepted) {
    const QString chosen = dialog.selectedFiles().value(0);
    const QFileInfo info(chosen);
    if (options.pathMustExist && !info.absoluteDir().exists()) {
      MessageBox(options.title, "The folder \"" + info.absolutePath() + "\" does not exist.", mbOK,
                 MsgIcon::Warning);
      continue;
    }
    // isWritable() is also false for a file that does not exist; without exists() a new name would
    // be refused as read-only.
    if (options.noReadOnlyResult && info.exists() && !info.isWritable()) {
      MessageBox(options.title, "The file \"" + chosen + "\" is read-only.", mbOK,
                 MsgIcon::Warning);
      continue;
    }
    return chosen;
  }
  return {};
}

QString TQtUi::ChooseFolder(const QString& caption, const QString& startFolder) {
  return QFileDialog::getExistingDirectory(Owner(), caption, startFolder);
}

// A hidden wait window moves to the present owner, while a visible one stays where it is, since
// setParent would hide it. The flags are passed along because setParent without them would turn
// the window into an embedded child.
void TQtUi::ShowWait(const QString& text, bool withProgress, bool withCancel,
                     std::function<void()> onCancel) {
  QWidget* owner = Owner();
  if (!wait_)
    wait_ = new TWaitForm(owner);
  else if (!wait_->isVisible() && wait_->parentWidget() != owner)
    wait_->setParent(owner, wait_->windowFlags());
  waitActive_ = true;
  wait_->Start(text, withProgress, withCancel, std::move(onCancel));
}

void TQtUi::SetWaitText(const QString& text) {
  if (wait_) wait_->SetText(text);
}

void TQtUi::SetWaitTotal(double total) {
  if (wait_) wait_->SetTotal(total);
}

void TQtUi::AdvanceWait(double amount) {
  if (wait_) wait_->Advance(amount);
}

bool TQtUi::WaitShowing() const { return waitActive_; }

// Tied to waitActive_, so a cancelled wait no longer counts once CloseWait has run.
bool TQtUi::WaitCancelled() const { return wait_ && waitActive_ && wait_->Cancelled(); }

// Leaves waitActive_ alone: WaitShowing() stays true while the window is hidden.
void TQtUi::HideWait(bool hidden) {
  if (!wait_ || !waitActive_) return;
  wait_->setVisible(!hidden);
}

void TQtUi::CloseWait() {
  waitActive_ = false;
  if (wait_) wait_->Finish();
}

void TQtUi::SetStatus(const QString& text, bool busy) {
  status_ = text;
  const bool wantCursor = busy && !text.isEmpty();
  // Override cursors form a stack in Qt, so one is pushed or popped only on a change. Two busy
  // texts in a row push one cursor, and a single idle call removes it.
  if (wantCursor != busyCursor_) {
    if (wantCursor)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
    busyCursor_ = wantCursor;
  }
  if (sink_) sink_(text, busy);
}

bool TQtUi::ModalShowing() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != wait_.data();
}

// User input is handled too, which lets a click on Cancel arrive during long work; callers must
// expect other slots to run inside this call.
void TQtUi::ProcessEvents() { QApplication::processEvents(); }

}  // namespace ui::forms
