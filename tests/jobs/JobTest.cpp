// The background job: work on its own thread, tasks and questions on the owner's thread,
// cancel, the end, and a job dropped while its work waits for the owner. Meant to run
// under ThreadSanitizer too (scripts/test.sh --tsan).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "jobs/Job.h"
#include "support/FakeUi.h"
#include "support/TestSupport.h"

using jobs::TJob;

namespace {

// Runs jobs whose work happens on a worker thread while the test's thread, as owner, serves what
// the work sends back from inside Wait or the event loop. Results travel through locals captured
// by reference, mostly without locks: the owner reads what the worker wrote only after the job's
// end has been seen. Calls to ui::Ui() made by the work end up in fakeUi, so replies must be
// scripted before Start. The later tests cover the less regular ends: cancel, exceptions in both
// directions, and destruction of a running job.
class JobTest : public ::testing::Test {
 protected:
  JobTest() { testsupport::EnsureCoreApp(); }
  testsupport::FakeUi fakeUi;
};

TEST_F(JobTest, WorkRunsApartAndItsTasksRunInOrderOnTheOwnerBeforeTheEnd) {
  TJob job;
  const std::thread::id owner = std::this_thread::get_id();
  std::thread::id worker;
  std::vector<int> order;  // touched on the owner's thread only
  bool ownerRanTasks = true;
  int called = 0;
  // 99 marks the end, but the last task pushes 99 as well, so only the size of 101 proves that
  // both the hundredth task and OnFinished ran.
  job.OnFinished = [&] { order.push_back(99); };
  job.Start([&] {
    worker = std::this_thread::get_id();
    for (int i = 0; i < 100; ++i)
      job.Post([&, i] {
        ownerRanTasks &= std::this_thread::get_id() == owner;
        order.push_back(i);
      });
    // A call returns once the owner has run it, with everything posted before done.
    job.Call([&] { called = int(order.size()); });
    // Exactly 100, because the end marker cannot be pushed while the work is still inside its
    // function.
    EXPECT_EQ(called, 100);
    EXPECT_EQ(TJob::Current(), &job);
  });
  // This cannot race with a quick worker: Call blocks until the owner serves it, and the owner
  // serves nothing before Wait.
  EXPECT_TRUE(job.Running());
  job.Wait();
  EXPECT_FALSE(job.Running());
  EXPECT_NE(worker, owner);
  EXPECT_TRUE(ownerRanTasks);
  ASSERT_EQ(order.size(), 101u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(order.back(), 99);
  EXPECT_EQ(TJob::Current(), nullptr);
}

TEST_F(JobTest, FinishesThroughTheEventLoopToo) {
  TJob job;
  bool finished = false, calledOnOwner = false;
  job.OnFinished = [&] { finished = true; };
  job.Start([&] {
    jobs::OnOwner(
        [&] { calledOnOwner = QThread::currentThread() == QCoreApplication::instance()->thread(); });
  });
  // No Wait here, so processEvents alone has to deliver both the call and the end. The limit of
  // ten seconds turns a lost end into a failed test instead of a hang.
  QElapsedTimer waited;
  waited.start();
  while (!finished && waited.elapsed() < 10000) QCoreApplication::processEvents();
  EXPECT_TRUE(finished);
  EXPECT_TRUE(calledOnOwner);
}

TEST_F(JobTest, OutsideAJobOnOwnerRunsRightHere) {
  bool ran = false;
  // With no job on this thread the function must have run by the time OnOwner returns, since ran
  // is read at once.
  jobs::OnOwner([&] { ran = true; });
  EXPECT_TRUE(ran);
}

TEST_F(JobTest, QuestionsOfTheWorkAreAskedAndAnsweredOnTheOwnersThread) {
  fakeUi.answer(ui::mbNo);
  fakeUi.answerText("typed");
  TJob job;
  ui::MsgButton answer = ui::mbNone;
  // Prompt takes the value in and out; "proposed" has to be overwritten with the typed text across
  // the threads.
  QString value = "proposed";
  bool prompted = false;
  job.Start([&] {
    answer = ui::Ui().MessageBox("Caption", "Go on?", ui::mbYes | ui::mbNo, ui::MsgIcon::Question);
    prompted = ui::Ui().Prompt("Name", "Enter:", value);
    ui::Ui().SetStatus("Working...", true);
    ui::Ui().ProcessEvents();  // nothing to pump on the worker
  });
  job.Wait();
  EXPECT_EQ(answer, ui::mbNo);
  EXPECT_TRUE(prompted);
  EXPECT_EQ(value, "typed");
  ASSERT_EQ(fakeUi.messages().size(), 1u);
  EXPECT_EQ(fakeUi.messages()[0].text, "Go on?");
  EXPECT_EQ(fakeUi.status, "Working...");
  // The worker's ProcessEvents must not be passed on to the owner's interface, so the fake counts
  // none.
  EXPECT_EQ(fakeUi.eventsProcessed, 0);
}

TEST_F(JobTest, TheWaitWindowsCancelReachesTheWorkAndCancelsTheJob) {
  fakeUi.cancelWaitAfter(3);
  TJob job;
  int advanced = 0;
  job.Start([&] {
    ui::Ui().ShowWait("Working...", true, true);
    while (!ui::Ui().WaitCancelled()) {
      ui::Ui().AdvanceWait(1);
      ++advanced;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ui::Ui().CloseWait();
  });
  job.Wait();
  // A lower bound only: the worker may advance further before it sees the cancel, so an exact
  // count would depend on timing.
  EXPECT_GE(advanced, 4);
  // Nobody calls Cancel here; the wait window's cancel alone must set the job's own flag.
  EXPECT_TRUE(job.CancelRequested());
  EXPECT_FALSE(fakeUi.waitShowing);
}

TEST_F(JobTest, CancelAndTheCancelQuestionStopTheWork) {
  for (const bool byWait : {false, true}) {
    TJob job;
    bool stopped = false;
    // The work ends only when it sees the cancel, so a lost request would show as a Wait that
    // never returns.
    job.Start([&] {
      while (!job.CancelRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stopped = true;
    });
    if (byWait) {
      int asked = 0;
      // Wait has to ask repeatedly: the first two answers are false and the third, when asked
      // reaches 3, cancels the job.
      job.Wait([&] { return ++asked == 3; });
    } else {
      job.Cancel();
      job.Wait();
    }
    EXPECT_TRUE(stopped) << byWait;
  }
}

TEST_F(JobTest, OnlyTheLatestProgressIsShownButPlainTasksKeepTheirOrder) {
  TJob job;
  std::vector<QString> shown;
  // Only the address of key matters: it tells which queued tasks may replace one another. Its
  // value is never read.
  int key = 0;
  // Atomic because the owner polls it while the worker still runs; shown needs no such care, being
  // touched on the owner's thread only.
  std::atomic<bool> queued{false};
  job.Start([&] {
    for (int i = 0; i < 50; ++i) job.Coalesce(&key, [&, i] { shown.push_back(QString::number(i)); });
    job.Post([&] { shown.push_back("plain"); });
    // This must not replace "49", which was queued ahead of the plain task, or it would overtake
    // "plain". It gets a new place behind it, where "last" then replaces it.
    job.Coalesce(&key, [&] { shown.push_back("after"); });
    job.Coalesce(&key, [&] { shown.push_back("last"); });
    queued = true;
  });
  // The owner looks only once everything waits in the queue.
  while (!queued) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job.Wait();
  EXPECT_EQ(shown, (std::vector<QString>{"49", "plain", "last"}));
}

TEST_F(JobTest, AFailureOfTheWorkIsKeptForTheOwner) {
  TJob job;
  // The exception must be caught on the worker thread, as one that leaves a std::thread's function
  // ends the whole program.
  job.Start([] { throw std::runtime_error("broken"); });
  job.Wait();
  ASSERT_TRUE(job.Failure());
  EXPECT_THROW(std::rethrow_exception(job.Failure()), std::runtime_error);
}

TEST_F(JobTest, WhatACallThrowsOnTheOwnerIsThrownOnTheWorker) {
  TJob job;
  bool caught = false;
  job.Start([&] {
    try {
      jobs::OnOwner([] { throw std::runtime_error("unreadable chain"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
  });
  job.Wait();
  EXPECT_TRUE(caught);
  // The work handled the exception itself, so it does not count as a failure of the job.
  EXPECT_FALSE(job.Failure());
}

TEST_F(JobTest, DroppedWhileItsWorkWaitsForTheOwnerTheJobAnswersAndEnds) {
  bool ended = false;
  {
    // The inner scope destroys the job without a Wait, while the worker may be blocked in Call.
    // The destructor has to release that call, make CancelRequested true and let the work end.
    TJob job;
    job.OnFinished = [&] { ADD_FAILURE() << "a dropped job does not finish"; };
    job.Start([&] {
      int round = 0;
      while (!job.CancelRequested()) job.Call([&] { ++round; });
      ended = true;
    });
  }
  // Read without a lock, which holds only if the destructor returns after the work is over.
  EXPECT_TRUE(ended);
}

}  // namespace
