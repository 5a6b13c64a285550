// A long report laid out and written to PDF page by page: pages per second, and how much
// the process grows while it writes (which must not depend on the page count): growth is
// measured from the 100th page on, after the catalog, the sorted list and the fonts are in
// memory, to the largest size seen while the rest of the pages are written.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

#include "reports/UserListColumns.h"
#include "reports/print/ReportPainting.h"
#include "support/CatalogBuilder.h"

namespace {

using namespace reports;

double ResidentMiB() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : 0;
}

void ReportToPdf(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  DBTree tree;
  testsupport::CatalogBuilder shelf(tree, "Shelf");
  DBNode* disk = shelf.disk("Backup", 5);
  std::vector<TItemHeader*> items{disk->Data};
  DBNode* folder = nullptr;
  for (int i = 0; i < lines; ++i) {
    if (i % 1000 == 0) {
      folder = shelf.folder(disk, "folder" + QByteArray::number(i / 1000));
      items.push_back(folder->Data);
    }
    items.push_back(shelf.file(folder, "file" + QByteArray::number(i) + ".dat", i * 37,
                               i % 10 == 0 ? "A description of this file" : QByteArray()));
  }
  const TReportList list = UserListReportList(items, true);
  TStreamOptions stream;
  stream.title = "Benchmark";
  stream.sort = true;
  stream.folderHeadings = true;
  stream.columns = {{0, "File, Folder or Disk", caLeft}, {2, "Item Size", caRight},
                    {3, "Date", caLeft}, {8, "Description", caLeft}};
  TComposeOptions options;
  options.dateText = "15.12.2026, 10:00";
  options.page = ReportPageLayout(options.settings,
                                  QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
  QTemporaryDir dir;
  int pages = 0;
  double growth = 0;
  for (auto _ : state) {
    TLineStream s(list, stream);
    s.SortBySource();
    double early = 0, peak = 0;
    QString error;
    const auto result = WriteReportPdf(s, options, dir.filePath("report.pdf"), &error, [&](int page) {
      pages = page;
      if (page == 100) early = peak = ResidentMiB();
      else if (page % 50 == 0) peak = std::max(peak, ResidentMiB());
    });
    if (result != TExportResult::Done) state.SkipWithError(error.toUtf8().constData());
    growth = std::max(growth, peak - early);
  }
  state.counters["pages"] = pages;
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["growth_MiB"] = growth;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MiB"] = usage.ru_maxrss / 1024.0;  // the process's largest size so far
}
BENCHMARK(ReportToPdf)->Arg(50000)->Arg(200000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
