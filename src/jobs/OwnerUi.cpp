/*
 * Carries user interface calls from a job's worker to the owner's thread. Calls that return
 * something go through Answer and block the worker until the owner has replied; changes of the
 * display are queued and the worker goes on. Both use the job's one queue, so a question is asked
 * after the changes posted before it.
 */
#include "jobs/OwnerUi.h"

#include "jobs/Job.h"

namespace jobs {

namespace {
// Runs `ask` on the owner's thread and returns its answer.
template <class F>
auto Answer(TJob& job, F ask) {
  // Needs a default-constructible answer. Capturing by reference works because Call returns after
  // the task has run; an exception from `ask` leaves through Call instead.
  decltype(ask()) answer{};
  job.Call([&] { answer = ask(); });
  return answer;
}
}  // namespace

ui::MsgButton TOwnerUi::MessageBox(const QString& caption, const QString& text,
                                   ui::MsgButtons buttons, ui::MsgIcon icon) {
  return Answer(job_, [&] { return ui::Ui().MessageBox(caption, text, buttons, icon); });
}

bool TOwnerUi::Prompt(const QString& caption, const QString& label, QString& value) {
  return Answer(job_, [&] { return ui::Ui().Prompt(caption, label, value); });
}

QStringList TOwnerUi::OpenFiles(const ui::FileDialogOptions& options) {
  return Answer(job_, [&] { return ui::Ui().OpenFiles(options); });
}

QString TOwnerUi::SaveFile(const ui::FileDialogOptions& options) {
  return Answer(job_, [&] { return ui::Ui().SaveFile(options); });
}

QString TOwnerUi::ChooseFolder(const QString& caption, const QString& startFolder) {
  return Answer(job_, [&] { return ui::Ui().ChooseFolder(caption, startFolder); });
}

void TOwnerUi::ShowWait(const QString& text, bool withProgress, bool withCancel,
                        std::function<void()> onCancel) {
  waitShowing_ = true;
  *waitCancelled_ = false;
  // The worker does not wait here, so texts are copied, and the shared flag stays alive for a
  // Cancel click even after this object is gone.
  job_.Post([job = &job_, cancelled = waitCancelled_, text, withProgress, withCancel,
             onCancel = std::move(onCancel)] {
    ui::Ui().ShowWait(text, withProgress, withCancel, [job, cancelled, onCancel] {
      *cancelled = true;
      job->Cancel();
      if (onCancel) onCancel();
    });
  });
}

void TOwnerUi::SetWaitText(const QString& text) {
  // The member's address serves just as a key. Texts "a" and "b" waiting side by side show only
  // "b"; with an AdvanceWait posted between them, both are shown.
  job_.Coalesce(&waitShowing_, [text] { ui::Ui().SetWaitText(text); });
}

void TOwnerUi::SetWaitTotal(double total) {
  job_.Post([total] { ui::Ui().SetWaitTotal(total); });
}

void TOwnerUi::AdvanceWait(double amount) {
  job_.Post([amount] { ui::Ui().AdvanceWait(amount); });
}

bool TOwnerUi::WaitCancelled() const { return *waitCancelled_; }

void TOwnerUi::HideWait(bool hidden) {
  job_.Post([hidden] { ui::Ui().HideWait(hidden); });
}

void TOwnerUi::CloseWait() {
  waitShowing_ = false;
  job_.Post([] { ui::Ui().CloseWait(); });
}

void TOwnerUi::SetStatus(const QString& text, bool busy) {
  job_.Post([text, busy] { ui::Ui().SetStatus(text, busy); });
}

QString TOwnerUi::StatusText() const {
  return Answer(job_, [] { return ui::Ui().StatusText(); });
}

bool TOwnerUi::ModalShowing() const {
  return Answer(job_, [] { return ui::Ui().ModalShowing(); });
}

}  // namespace jobs
