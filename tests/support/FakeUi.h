#pragma once
// Scripted Ui services for tests: records every call with its exact texts and answers
// questions from a queue. A question with no queued answer fails the test.
#include <QStringList>
#include <deque>
#include <vector>

#include "uiservices/UiServices.h"

namespace testsupport {

struct UiCall {
  // "message", "prompt", "open", "save", "folder", "wait", "waittext", "hidewait",
  // "closewait", "status"
  QString what;
  QString caption;   // caption, dialog title or wait/status text
  QString text;      // message text, prompt label or dialog filter
  QString proposal;  // prompt: the proposed value
  ui::MsgButtons buttons = 0;
  ui::MsgIcon icon = ui::MsgIcon::None;
  bool withProgress = false, withCancel = false;  // wait window
  ui::FileDialogOptions dialog;                   // file choosers: every option
};

class FakeUi final : public ui::UiServices {
 public:
  FakeUi();   // installs itself as the process's services
  ~FakeUi();  // and restores the silent ones

  // Answers, consumed in order by the calls that need one.
  void answer(ui::MsgButton b) { buttons_.push_back(b); }
  void answerText(const QString& s) { texts_.push_back(s); }       // Prompt (empty = Cancel)
  void answerFiles(const QStringList& f) { files_.push_back(f); }  // OpenFiles
  void answerPath(const QString& p) { paths_.push_back(p); }       // SaveFile, ChooseFolder
  // Makes the wait window report Cancel after `advances` calls of AdvanceWait.
  void cancelWaitAfter(int advances) { cancelAfter_ = advances; }

  const std::vector<UiCall>& calls() const { return calls_; }
  std::vector<UiCall> messages() const { return callsOf("message"); }
  void clear() { calls_.clear(); }
  bool answersLeft() const {
    return !buttons_.empty() || !texts_.empty() || !files_.empty() || !paths_.empty();
  }

  ui::MsgButton MessageBox(const QString& caption, const QString& text, ui::MsgButtons buttons,
                           ui::MsgIcon icon) override;
  bool Prompt(const QString& caption, const QString& label, QString& value) override;
  QStringList OpenFiles(const ui::FileDialogOptions& options) override;
  QString SaveFile(const ui::FileDialogOptions& options) override;
  QString ChooseFolder(const QString& caption, const QString& startFolder) override;
  void ShowWait(const QString& text, bool withProgress, bool withCancel,
                std::function<void()> onCancel) override;
  void SetWaitText(const QString& text) override;
  void SetWaitTotal(double total) override { waitTotal = total; }
  void AdvanceWait(double amount) override;
  bool WaitShowing() const override { return waitShowing; }
  bool WaitCancelled() const override { return waitCancelled; }
  void HideWait(bool hidden) override;
  void CloseWait() override;
  void SetStatus(const QString& text, bool busy) override;
  QString StatusText() const override { return status; }
  bool ModalShowing() const override { return modalShowing; }
  void ProcessEvents() override { ++eventsProcessed; }

  // The calls of one kind ("status", "wait", ...), in order.
  std::vector<UiCall> callsOf(const QString& what) const;

  double waitTotal = 0, waitDone = 0;
  bool waitShowing = false, waitCancelled = false;
  QString status;
  bool statusBusy = false;
  bool modalShowing = false;
  int eventsProcessed = 0;

 private:
  UiCall& record(const QString& what, const QString& caption, const QString& text = {});

  std::vector<UiCall> calls_;
  std::deque<ui::MsgButton> buttons_;
  std::deque<QString> texts_;
  std::deque<QStringList> files_;
  std::deque<QString> paths_;
  int cancelAfter_ = -1;
  std::function<void()> onCancel_;
};

}  // namespace testsupport
