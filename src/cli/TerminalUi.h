#pragma once
// Ui services for ondrak-cli: messages go to stderr. A question takes the answer the
// command line gave (--yes, the names and paths of the command's arguments); without one
// it is asked on the terminal when stdin is a terminal, else it takes its default (the
// first of Cancel, No, OK offered; Cancel for prompts and choosers), so a script never
// waits for a person.
#include <QStringList>
#include <deque>
#include <optional>

#include "uiservices/UiServices.h"

namespace cli {

class TerminalUi final : public ui::UiServices {
 public:
  // Answers from the command line, used before the terminal is asked.
  void AnswerYes(bool yes) { yes_ = yes; }  // Yes or OK (true), No or Cancel (false)
  void QueueText(const QString& text) { texts_.push_back(text); }  // the next prompt
  void QueuePath(const QString& path) { paths_.push_back(path); }  // the next chooser

  ui::MsgButton MessageBox(const QString& caption, const QString& text, ui::MsgButtons buttons,
                           ui::MsgIcon icon) override;
  bool Prompt(const QString& caption, const QString& label, QString& value) override;
  QStringList OpenFiles(const ui::FileDialogOptions& options) override;
  QString SaveFile(const ui::FileDialogOptions& options) override;
  QString ChooseFolder(const QString& caption, const QString& startFolder) override;
  void ShowWait(const QString&, bool, bool, std::function<void()>) override { waiting_ = true; }
  void SetWaitText(const QString&) override {}
  void SetWaitTotal(double) override {}
  void AdvanceWait(double) override {}
  bool WaitShowing() const override { return waiting_; }
  bool WaitCancelled() const override { return false; }
  void HideWait(bool) override {}
  void CloseWait() override { waiting_ = false; }
  void SetStatus(const QString& text, bool) override { status_ = text; }
  QString StatusText() const override { return status_; }
  bool ModalShowing() const override { return false; }
  void ProcessEvents() override {}

 private:
  // The next command-line answer of a queue, else a line typed on the terminal; nothing
  // when neither exists.
  std::optional<QString> Answer(std::deque<QString>& queue, const QString& question);

  bool waiting_ = false;
  QString status_;
  std::optional<bool> yes_;
  std::deque<QString> texts_;
  std::deque<QString> paths_;
};

// The services ondrak-cli installed at start.
TerminalUi& Terminal();

}  // namespace cli
