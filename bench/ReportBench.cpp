// Report speed: ondrak-cli report of a 200,000-file disk as a text report (sorted, with
// every heading) next to ondrak-cli dump --json of the same catalog, both end to end; and
// the line stream with the text export in process, with the peak number of lines one
// section held.
//
//   build/bench/ReportBench [--benchmark_filter=...]
// The catalog is generated once into $TMPDIR.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "catalogfile/CatalogReader.h"
#include "catalogfile/CatalogWriter.h"
#include "reports/CustomTree.h"
#include "reports/TextExport.h"
#include "reports/UserListColumns.h"
#include "support/CatalogBuilder.h"

namespace {

constexpr int kFiles = 200000;

// One disk of 200,000 files in 1,000 folders.
QString Generated() {
  static QString made;
  if (!made.isEmpty()) return made;
  made = QDir::temp().filePath("ondrak-reportbench-200000.ctf");
  if (QFile::exists(made)) return made;
  DBTree tree;
  testsupport::CatalogBuilder b(tree, "Bench");
  DBNode* disk = b.disk("Disk");
  std::vector<DBNode*> folders;
  for (int i = 0; i < 10; ++i) {
    DBNode* top = b.folder(disk, "Folder " + QByteArray::number(i));
    for (int j = 0; j < 100; ++j) folders.push_back(b.folder(top, "Sub " + QByteArray::number(j)));
  }
  for (int n = 0; n < kFiles; ++n)
    b.file(folders[n % folders.size()], "file_" + QByteArray::number(n).rightJustified(8, '0') + ".dat",
           1000 + n % 65536);
  TWriteStream w(made);
  WriteCatalog(b.catalog(), w);
  w.close();
  return made;
}

void RunProgram(benchmark::State& state, const QStringList& args) {
  for (auto _ : state) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(ONDRAK_CLI, args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0) state.SkipWithError("ondrak-cli failed");
  }
}

void BM_CliDumpJson(benchmark::State& state) { RunProgram(state, {"dump", "--json", Generated()}); }

void BM_CliTextReport(benchmark::State& state) {
  RunProgram(state, {"report", Generated(), "Disk", "--sort", "-"});
}

// Gathering, sorting and exporting in process; counts the largest section.
void BM_StreamAndExport(benchmark::State& state) {
  DBTree tree;
  ReadCatalogFile(tree, Generated());
  size_t largest = 0;
  for (auto _ : state) {
    reports::TCustomTree copy(tree);
    reports::TCustomNode* disk = copy.roots()[0]->children[0].get();
    copy.SetFilesIncluded(disk, 0, true);
    reports::TGathered g = copy.Gather({}, disk);
    const reports::TReportList list = reports::UserListReportList(g.items, true);
    reports::TStreamOptions o;
    o.columns = {{0, "Name", reports::caLeft}, {2, "Size", reports::caRight}, {3, "Date", reports::caLeft}};
    o.sort = true;
    o.folderHeadings = true;
    reports::TLineStream stream(list, o);
    stream.SortBySource();
    QFile null(QProcess::nullDevice());
    null.open(QIODevice::WriteOnly);
    reports::WriteReport(stream, {}, null);
    state.PauseTiming();
    reports::TLineStream again(list, o);
    again.SortBySource();
    reports::TReportSection s;
    while (again.NextSection(s)) largest = std::max(largest, s.lines.size());
    reports::ReleaseGathered(g);
    state.ResumeTiming();
  }
  state.counters["largest_section_lines"] = double(largest);
}

}  // namespace

BENCHMARK(BM_CliDumpJson)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CliTextReport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StreamAndExport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
