// The search window listing hits: a name search on a catalog file just opened, from the
// Find button until the found list shows every hit, offscreen. Run by bench/search_bench.sh, which
// generates the catalog and times the cli on the same search beside it.
//
//   ONDRAK_BENCH_CATALOG=FILE ONDRAK_BENCH_NAME=TEXT build/bench/SearchWindowBench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <memory>

#include "mainwindow/TMainForm.h"
#include "search/forms/TFoundListModel.h"
#include "search/forms/TSearchForm.h"
#include "WindowBenchSupport.h"
#include "support/WindowSession.h"

namespace {

void BM_FoundListFill(benchmark::State& state) {
  const QString file = qEnvironmentVariable("ONDRAK_BENCH_CATALOG");
  const QString name = qEnvironmentVariable("ONDRAK_BENCH_NAME");
  if (file.isEmpty() || name.isEmpty()) {
    state.SkipWithError("set ONDRAK_BENCH_CATALOG and ONDRAK_BENCH_NAME");
    return;
  }
  benchsupport::TBenchWindow s;
  auto& form = s.form;
  s.Open(file);
  form->Action("MenuSearch")->trigger();
  search::forms::TSearchForm* w = form->SearchForm();
  w->findChild<QCheckBox*>("ByNameCheck")->setChecked(true);
  w->findChild<QLineEdit*>("NameEdit")->setText(name);
  int hits = 0;
  for (auto _ : state) {
    // Each round on the catalog just opened, as the first search after opening it.
    state.PauseTiming();
    search::ClearFoundList(w->Current());
    w->Model().Reset();
    s.session.CloseAllCatalogs(false);
    s.Open(file);
    QApplication::processEvents();
    state.ResumeTiming();
    w->Find();
    while (w->Searching()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
    hits = w->Current().count();
  }
  state.counters["hits"] = hits;
  form.reset();
  s.session.CloseAllCatalogs(false);
}
BENCHMARK(BM_FoundListFill)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWindowBenchmarks(argc, argv); }
