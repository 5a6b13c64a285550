#pragma once
// Ui services for ondrak-cli: messages go to stderr; questions take their default
// answer (the first of Cancel, No, OK offered), so nothing ever waits for a person.
#include "uiservices/UiServices.h"

namespace cli {

class TerminalUi final : public ui::UiServices {
 public:
  ui::MsgButton MessageBox(const QString& caption, const QString& text, ui::MsgButtons buttons,
                           ui::MsgIcon icon) override;
  bool Prompt(const QString&, const QString&, QString&) override { return false; }
  QStringList OpenFiles(const ui::FileDialogOptions&) override { return {}; }
  QString SaveFile(const ui::FileDialogOptions&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
  void ShowWait(const QString&, bool, bool, std::function<void()>) override { waiting_ = true; }
  void SetWaitText(const QString&) override {}
  void SetWaitTotal(double) override {}
  void AdvanceWait(double) override {}
  bool WaitShowing() const override { return waiting_; }
  bool WaitCancelled() const override { return false; }
  void HideWait(bool) override {}
  void CloseWait() override { waiting_ = false; }
  void SetStatus(const QString&, bool) override {}
  void ProcessEvents() override {}

 private:
  bool waiting_ = false;
};

}  // namespace cli
