#include "support/FakeUi.h"

#include <gtest/gtest.h>

namespace testsupport {

FakeUi::FakeUi() { ui::SetUi(this); }
FakeUi::~FakeUi() { ui::SetUi(nullptr); }

std::vector<UiCall> FakeUi::messages() const {
  std::vector<UiCall> out;
  for (const UiCall& c : calls_)
    if (c.what == "message") out.push_back(c);
  return out;
}

ui::MsgButton FakeUi::MessageBox(const QString& caption, const QString& text,
                                 ui::MsgButtons buttons, ui::MsgIcon icon) {
  calls_.push_back({"message", caption, text, buttons, icon});
  // A box with only OK is information, not a question: it needs no scripted answer.
  if (buttons == ui::mbOK || buttons == ui::mbNone) return ui::mbOK;
  if (buttons_.empty()) {
    ADD_FAILURE() << "unexpected question \"" << caption.toStdString()
                  << "\": " << text.toStdString();
    return (buttons & ui::mbCancel) ? ui::mbCancel : ui::mbNo;
  }
  ui::MsgButton b = buttons_.front();
  buttons_.pop_front();
  EXPECT_TRUE(buttons & b) << "scripted answer not offered by \"" << caption.toStdString() << "\"";
  return b;
}

bool FakeUi::Prompt(const QString& caption, const QString& label, QString& value) {
  calls_.push_back({"prompt", caption, label});
  if (texts_.empty()) {
    ADD_FAILURE() << "unexpected prompt \"" << caption.toStdString() << "\"";
    return false;
  }
  QString answer = texts_.front();
  texts_.pop_front();
  if (answer.isNull()) return false;
  value = answer;
  return true;
}

QStringList FakeUi::OpenFiles(const ui::FileDialogOptions& options) {
  calls_.push_back({"open", options.title, options.filter});
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected open dialog \"" << options.title.toStdString() << "\"";
    return {};
  }
  QStringList f = files_.front();
  files_.pop_front();
  return f;
}

QString FakeUi::SaveFile(const ui::FileDialogOptions& options) {
  calls_.push_back({"save", options.title, options.filter});
  if (paths_.empty()) {
    ADD_FAILURE() << "unexpected save dialog \"" << options.title.toStdString() << "\"";
    return {};
  }
  QString p = paths_.front();
  paths_.pop_front();
  return p;
}

QString FakeUi::ChooseFolder(const QString& caption, const QString& startFolder) {
  calls_.push_back({"folder", caption, startFolder});
  if (paths_.empty()) {
    ADD_FAILURE() << "unexpected folder chooser \"" << caption.toStdString() << "\"";
    return {};
  }
  QString p = paths_.front();
  paths_.pop_front();
  return p;
}

void FakeUi::ShowWait(const QString& text, bool, bool, std::function<void()> onCancel) {
  calls_.push_back({"wait", text, {}});
  waitShowing = true;
  waitCancelled = false;
  waitTotal = waitDone = 0;
  onCancel_ = std::move(onCancel);
}

void FakeUi::SetWaitText(const QString& text) { calls_.push_back({"waittext", text, {}}); }

void FakeUi::AdvanceWait(double amount) {
  waitDone += amount;
  if (cancelAfter_ >= 0 && cancelAfter_-- == 0 && !waitCancelled) {
    waitCancelled = true;
    if (onCancel_) onCancel_();
  }
}

void FakeUi::SetStatus(const QString& text, bool busy) {
  calls_.push_back({"status", text, {}});
  status = text;
  statusBusy = busy;
}

}  // namespace testsupport
