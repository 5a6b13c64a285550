#pragma once
// The Ui services of the desktop program: message boxes, prompts and file choosers as Qt
// dialogs, the shared wait window, and the status text of the main window.
#include <QPointer>
#include <QWidget>

#include "uiservices/UiServices.h"
#include "uiservices/forms/TWaitForm.h"

namespace ui::forms {

class TQtUi final : public UiServices {
 public:
  TQtUi();
  ~TQtUi() override;

  // Dialogs and the wait window sit on the active window of the program (a tool window
  // asking), else on this window.
  void SetMainWindow(QWidget* window);
  // Told about every change of the status text (the main window shows it).
  void SetStatusSink(std::function<void(const QString& text, bool busy)> sink);

  MsgButton MessageBox(const QString& caption, const QString& text, MsgButtons buttons,
                       MsgIcon icon) override;
  bool Prompt(const QString& caption, const QString& label, QString& value) override;
  QStringList OpenFiles(const FileDialogOptions& options) override;
  QString SaveFile(const FileDialogOptions& options) override;
  QString ChooseFolder(const QString& caption, const QString& startFolder) override;

  void ShowWait(const QString& text, bool withProgress, bool withCancel,
                std::function<void()> onCancel) override;
  void SetWaitText(const QString& text) override;
  void SetWaitTotal(double total) override;
  void AdvanceWait(double amount) override;
  bool WaitShowing() const override;
  bool WaitCancelled() const override;
  void HideWait(bool hidden) override;
  void CloseWait() override;

  void SetStatus(const QString& text, bool busy) override;
  QString StatusText() const override { return status_; }
  bool ModalShowing() const override;
  void ProcessEvents() override;

  TWaitForm* WaitForm() const { return wait_; }

 private:
  QWidget* Owner() const;

  QPointer<QWidget> main_;
  QPointer<QObject> keeper_;  // owned by the main window
  QPointer<TWaitForm> wait_;
  QPointer<QWidget> lastActive_;  // the last window with the keyboard that asks nothing itself
  QMetaObject::Connection focusWatch_;
  bool waitActive_ = false;  // shown, or hidden only for a moment
  std::function<void(const QString&, bool)> sink_;
  QString status_;
  bool busyCursor_ = false;
};

// The Qt form of a filter list written as the program's dialogs name it:
// "Catalog Files (*.ctf)|*.ctf|..." becomes "Catalog Files (*.ctf);;...".
QString QtFileFilter(const QString& filter);
// Message texts use CR, LF or both between lines; the box shows one line break for each.
QString MessageLines(const QString& text);

}  // namespace ui::forms
