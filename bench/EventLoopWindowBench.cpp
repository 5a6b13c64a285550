// How long the window's event loop goes unanswered while long work runs: the largest gap
// between two turns of a 1 ms timer while the window scans a tree of 200,000 files in
// 20,000 folders, and while the custom report of 200,000 catalogued files is gathered and
// exported. Goal: every
// gap under 50 ms (the user sees a window that answers at once). Runs offscreen.
//
//   build/bench/EventLoopWindowBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "jobs/Job.h"
#include "mainwindow/TMainForm.h"
#include "reports/CustomTree.h"
#include "reports/ReportRun.h"
#include "reports/UserListColumns.h"
#include "scan/ScanOptions.h"
#include "support/CatalogBuilder.h"
#include "WindowBenchSupport.h"
#include "support/WindowSession.h"
#include "uiservices/forms/TQtUi.h"

namespace {

constexpr int kFolders = 20000;
constexpr int kFilesPerFolder = 10;
constexpr double kGoalMilliseconds = 50;

const QTemporaryDir& Tree() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    made = true;
    for (int f = 0; f < kFolders; ++f) {
      const QString folder = QString("%1/top%2/folder_%3").arg(dir.path()).arg(f / 1000).arg(f);
      QDir().mkpath(folder);
      for (int i = 0; i < kFilesPerFolder; ++i) {
        QFile file(QString("%1/file_%2.dat").arg(folder).arg(i));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(i * 10, 'x'));
      }
    }
  }
  return dir;
}

// Runs the event loop until `work` has called its `done`; returns the largest gap in
// milliseconds between two turns of a 1 ms timer meanwhile.
double LargestGap(const std::function<void(std::function<void()> done)>& work) {
  QEventLoop loop;
  QElapsedTimer sinceTurn;
  double largest = 0;
  QTimer ticks;
  ticks.setInterval(1);
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    largest = std::max(largest, sinceTurn.nsecsElapsed() / 1e6);
    sinceTurn.start();
  });
  bool finished = false;
  QTimer::singleShot(0, [&] {
    sinceTurn.start();
    ticks.start();
    work([&] {
      finished = true;
      loop.quit();
    });
  });
  if (!finished) loop.exec();
  return largest;
}

struct TWindow : benchsupport::TBenchWindow {
  // Calls `done` once no operation of the session is under way any more.
  void WhenIdle(std::function<void()> done) {
    auto* poll = new QTimer;
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [this, poll, done] {
      if (session.Busy()) return;
      poll->deleteLater();
      done();
    });
    poll->start();
  }
};

void Report(benchmark::State& state, double gap) {
  state.counters["largest_gap_ms"] = gap;
  state.counters["goal_ms"] = kGoalMilliseconds;
  if (gap >= kGoalMilliseconds) state.SetLabel("over the goal");
}

void BM_ScanGap(benchmark::State& state) {
  Tree();
  double gap = 0;
  for (auto _ : state) {
    TWindow w;
    DBNode* cat = AddCatalogNode(w.tree, "Bench", NewCatalogRec());
    scan::TScanRequest r;
    r.drive = *scan::DriveOf(Tree().path());
    r.rootPath = scan::RootPathOf(r.drive.mountPoint, QDir(Tree().path()).canonicalPath());
    r.diskName = "Tree";
    r.catalog = cat;
    r.options.archiveTypes.fill(true);
    gap = std::max(gap, LargestGap([&](std::function<void()> done) {
                     w.form->RunScan(r);
                     w.WhenIdle(done);
                   }));
    if (cat->childCount() != 1) state.SkipWithError("the scan added no disk");
  }
  Report(state, gap);
}

// The custom report of the whole catalog, exported as the report generator exports it:
// on the window's thread (arg 0, as before jobs) or as a background job (arg 1, as the
// window runs it now).
void BM_ReportExportGap(benchmark::State& state) {
  const bool asJob = state.range(0) == 1;
  double gap = 0;
  QTemporaryDir out;
  for (auto _ : state) {
    TWindow w;
    testsupport::CatalogBuilder b(w.tree, "Bench");
    DBNode* disk = b.disk("Disk");
    for (int f = 0; f < kFolders; ++f) {
      DBNode* folder = b.folder(disk, "folder_" + QByteArray::number(f));
      for (int i = 0; i < kFilesPerFolder; ++i)
        b.file(folder, "file_" + QByteArray::number(i) + ".dat", i * 10);
    }
    reports::TCustomTree layout(w.tree);
    layout.SetFilesIncluded(layout.roots()[0].get(), 0, true);
    reports::TStreamOptions options;
    options.sort = true;
    options.folderHeadings = true;
    const std::vector<reports::TSourceColumn> columns = reports::UserListColumns();
    for (int c = 0; c < int(columns.size()); ++c)
      options.columns.push_back({c, columns[c].caption, columns[c].align});
    jobs::TJob job;
    const jobs::TRun run = asJob ? jobs::TRun([&](std::function<void()> work, std::function<void()> then) {
      job.OnFinished = then;
      job.Start(std::move(work));
    })
                                 : jobs::TRun(jobs::RunHere);
    gap = std::max(gap, LargestGap([&](std::function<void()> done) {
                     reports::ExportCustomReport(layout, options, reports::TExportOptions(),
                                                 out.filePath("report.txt"), false, run, done);
                   }));
  }
  Report(state, gap);
}

}  // namespace

BENCHMARK(BM_ScanGap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportExportGap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::forms::TQtUi qtUi;
  ui::SetUi(&qtUi);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  ui::SetUi(nullptr);
  return 0;
}
