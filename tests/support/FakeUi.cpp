/*
 * Stands in for the user: each dialog call is recorded and then answered from the front of a queue
 * filled by the test. An empty queue fails the test but still returns a refusal, so the code under
 * test can carry on. Wait and status calls need no answers; they update public fields, and a
 * countdown can simulate Cancel.
 */
#include "support/FakeUi.h"

#include <gtest/gtest.h>

namespace testsupport {

// Keep only one alive at a time: a newer one takes over the calls, and destroying either one
// uninstalls the services.
FakeUi::FakeUi() { ui::SetUi(this); }

// The reference points into the vector and holds only until the next call is recorded, so callers
// fill in extra fields at once.
UiCall& FakeUi::record(const QString& what, const QString& caption, const QString& text) {
  UiCall call;
  call.what = what;
  call.caption = caption;
  call.text = text;
  calls_.push_back(call);
  return calls_.back();
}
FakeUi::~FakeUi() { ui::SetUi(nullptr); }

std::vector<UiCall> FakeUi::callsOf(const QString& what) const {
  std::vector<UiCall> out;
  for (const UiCall& c : calls_)
    if (c.what == what) out.push_back(c);
  return out;
}

ui::MsgButton FakeUi::MessageBox(const QString& caption, const QString& text,
                                 ui::MsgButtons buttons, ui::MsgIcon icon) {
  UiCall& call = record("message", caption, text);
  call.buttons = buttons;
  call.icon = icon;
  // A box with only OK is information, not a question: it needs no scripted answer.
  if (buttons == ui::mbOK || buttons == ui::mbNone) return ui::mbOK;
  if (buttons_.empty()) {
    ADD_FAILURE() << "unexpected question \"" << caption.toStdString()
                  << "\": " << text.toStdString();
    // Cancel is preferred if the box offers it, otherwise the answer is No.
    return (buttons & ui::mbCancel) ? ui::mbCancel : ui::mbNo;
  }
  ui::MsgButton b = buttons_.front();
  buttons_.pop_front();
  EXPECT_TRUE(buttons & b) << "scripted answer not offered by \"" << caption.toStdString() << "\"";
  return b;
}

bool FakeUi::Prompt(const QString& caption, const QString& label, QString& value) {
  // The proposal is saved first, because value is overwritten with the answer below.
  record("prompt", caption, label).proposal = value;
  if (texts_.empty()) {
    ADD_FAILURE() << "unexpected prompt \"" << caption.toStdString() << "\"";
    return false;
  }
  QString answer = texts_.front();
  texts_.pop_front();
  // Only a null string cancels, leaving value as it was; QString("") is accepted as an empty text.
  if (answer.isNull()) return false;
  value = answer;
  return true;
}

QStringList FakeUi::OpenFiles(const ui::FileDialogOptions& options) {
  record("open", options.title, options.filter).dialog = options;
  if (files_.empty()) {
    ADD_FAILURE() << "unexpected open dialog \"" << options.title.toStdString() << "\"";
    return {};
  }
  QStringList f = files_.front();
  files_.pop_front();
  return f;
}

// Shares its queue with ChooseFolder, so paths must be queued in the order in which both kinds of
// dialog appear.
QString FakeUi::SaveFile(const ui::FileDialogOptions& options) {
  record("save", options.title, options.filter).dialog = options;
  if (paths_.empty()) {
    ADD_FAILURE() << "unexpected save dialog \"" << options.title.toStdString() << "\"";
    return {};
  }
  QString p = paths_.front();
  paths_.pop_front();
  return p;
}

QString FakeUi::ChooseFolder(const QString& caption, const QString& startFolder) {
  record("folder", caption, startFolder);
  if (paths_.empty()) {
    ADD_FAILURE() << "unexpected folder chooser \"" << caption.toStdString() << "\"";
    return {};
  }
  QString p = paths_.front();
  paths_.pop_front();
  return p;
}

// Starts a new wait from zero but leaves the cancel countdown alone, so a test can set it before
// the window opens.
void FakeUi::ShowWait(const QString& text, bool withProgress, bool withCancel,
                      std::function<void()> onCancel) {
  record("wait", text);
  calls_.back().withProgress = withProgress;
  calls_.back().withCancel = withCancel;
  waitShowing = true;
  waitCancelled = false;
  waitTotal = waitDone = 0;
  onCancel_ = std::move(onCancel);
}

void FakeUi::SetWaitText(const QString& text) { record("waittext", text); }

void FakeUi::HideWait(bool hidden) { record("hidewait", hidden ? "hide" : "show"); }

void FakeUi::CloseWait() {
  // Closing again records nothing, so each recorded close matches a window that was showing.
  if (waitShowing) record("closewait", {});
  waitShowing = false;
}

void FakeUi::AdvanceWait(double amount) {
  waitDone += amount;
  // With a countdown of 2, the first two calls lower it to 0 and the third cancels. It then stands
  // at -1, which means off, so the callback runs once.
  if (cancelAfter_ >= 0 && cancelAfter_-- == 0 && !waitCancelled) {
    waitCancelled = true;
    if (onCancel_) onCancel_();
  }
}

void FakeUi::SetStatus(const QString& text, bool busy) {
  record("status", text);
  status = text;
  statusBusy = busy;
}

}  // namespace testsupport
