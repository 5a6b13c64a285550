/*
 * Decides who answers Ui(): the services set for the calling thread if there are some, else those
 * of the process. The process pointer starts at a silent instance and SetUi(nullptr) returns it
 * there, so Ui() can dereference it without a check. Both setters keep a bare pointer and delete
 * nothing, so installed services must outlive their use or be taken out first.
 */
#include "uiservices/UiServices.h"

namespace ui {

namespace {

class SilentUi final : public UiServices {
 public:
  MsgButton MessageBox(const QString&, const QString&, MsgButtons buttons, MsgIcon) override {
    return DismissedAnswer(buttons);
  }
  bool Prompt(const QString&, const QString&, QString&) override { return false; }
  QStringList OpenFiles(const FileDialogOptions&) override { return {}; }
  QString SaveFile(const FileDialogOptions&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  void ShowWait(const QString&, bool, bool, std::function<void()>) override { showing_ = true; }
  void SetWaitText(const QString&) override {}
  void SetWaitTotal(double) override {}
  void AdvanceWait(double) override {}
  bool WaitShowing() const override { return showing_; }
  bool WaitCancelled() const override { return false; }
  void HideWait(bool) override {}
  void CloseWait() override { showing_ = false; }
  void SetStatus(const QString& text, bool) override { status_ = text; }
  QString StatusText() const override { return status_; }
  bool ModalShowing() const override { return false; }
  void ProcessEvents() override {}

 private:
  bool showing_ = false;
  QString status_;
};

SilentUi g_silent;
UiServices* g_current = &g_silent;
thread_local UiServices* t_thread = nullptr;

}  // namespace

// The order of the list decides, not the bit values: Yes|No gives mbNo, Yes|No|Cancel gives
// mbCancel, Abort|Retry gives mbNone.
MsgButton DismissedAnswer(MsgButtons buttons) {
  for (MsgButton b : {mbCancel, mbNo, mbOK})
    if (buttons & b) return b;
  return mbNone;
}

UiServices& Ui() { return t_thread ? *t_thread : *g_current; }
void SetUi(UiServices* services) { g_current = services ? services : &g_silent; }
void SetThreadUi(UiServices* services) { t_thread = services; }

// Goes through Ui() for each box, so a thread with its own services shows them there.
void ShowProblems(const util::TProblems& problems) {
  for (const util::TProblem& p : problems) Ui().MessageBox(p.title, p.text, mbOK, MsgIcon::Error);
}

}  // namespace ui
