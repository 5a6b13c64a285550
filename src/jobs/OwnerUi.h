#pragma once
// The Ui services of a job's worker thread: every question and every change of what the
// user sees is handed to the owner's thread and done there by the process's services,
// the worker waiting for answers. Nothing is pumped: the owner's own event loop runs.
#include <atomic>
#include <memory>

#include "uiservices/UiServices.h"

namespace jobs {

class TJob;

class TOwnerUi final : public ui::UiServices {
 public:
  explicit TOwnerUi(TJob& job) : job_(job) {}

  ui::MsgButton MessageBox(const QString& caption, const QString& text, ui::MsgButtons buttons,
                           ui::MsgIcon icon) override;
  bool Prompt(const QString& caption, const QString& label, QString& value) override;
  QStringList OpenFiles(const ui::FileDialogOptions& options) override;
  QString SaveFile(const ui::FileDialogOptions& options) override;
  QString ChooseFolder(const QString& caption, const QString& startFolder) override;
  // The wait window's Cancel also cancels the job; the worker reads its own flag.
  void ShowWait(const QString& text, bool withProgress, bool withCancel,
                std::function<void()> onCancel) override;
  void SetWaitText(const QString& text) override;
  void SetWaitTotal(double total) override;
  void AdvanceWait(double amount) override;
  bool WaitShowing() const override { return waitShowing_; }
  bool WaitCancelled() const override;
  void HideWait(bool hidden) override;
  void CloseWait() override;
  void SetStatus(const QString& text, bool busy) override;
  QString StatusText() const override;
  bool ModalShowing() const override;
  // The owner's event loop runs on its own: nothing to do.
  void ProcessEvents() override {}

 private:
  TJob& job_;
  bool waitShowing_ = false;
  std::shared_ptr<std::atomic<bool>> waitCancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace jobs
