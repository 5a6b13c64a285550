// Report speed: ondrak-cli report of a 200,000-file disk as a text report (sorted, with
// every heading, and unsorted: one section) next to ondrak-cli dump --json of the same
// catalog, all end to end with their peak memory; and the line stream with the text
// export in process, chains read as the report reaches them, with the peak number of
// lines one section (or part of a long one) held.
//
//   build/bench/ReportBench [--benchmark_filter=...]
// The catalog is generated once into $TMPDIR.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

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

// Runs ondrak-cli with its output thrown away and the program's settings left at their
// defaults (an empty settings folder), so that the figures do not depend on the user's
// choices; the counter peak_kb is the child's peak memory.
void RunProgram(benchmark::State& state, const QStringList& args) {
  static const QTemporaryDir settings;
  const QByteArray config = "XDG_CONFIG_HOME=" + settings.path().toLocal8Bit();
  std::vector<QByteArray> argBytes{QByteArray(ONDRAK_CLI)};
  for (const QString& a : args) argBytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& a : argBytes) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.push_back(*e);
  env.push_back(const_cast<char*>(config.constData()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  long peak = 0;
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&pid, ONDRAK_CLI, &actions, nullptr, argv.data(), env.data()) != 0 ||
        wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ondrak-cli failed");
      break;
    }
    peak = std::max(peak, usage.ru_maxrss);
  }
  posix_spawn_file_actions_destroy(&actions);
  state.counters["peak_kb"] = double(peak);
}

void BM_CliDumpJson(benchmark::State& state) { RunProgram(state, {"dump", "--json", Generated()}); }

void BM_CliTextReport(benchmark::State& state) {
  RunProgram(state, {"report", Generated(), "Disk", "--sort", "-"});
}

// Unsorted: no headings, so the whole report is one section.
void BM_CliTextReportUnsorted(benchmark::State& state) {
  RunProgram(state, {"report", Generated(), "Disk", "-"});
}

// Gathering, sorting and exporting in process; counts the largest section or part.
void BM_StreamAndExport(benchmark::State& state) {
  DBTree tree;
  ReadCatalogFile(tree, Generated());
  size_t largest = 0;
  for (auto _ : state) {
    reports::TCustomTree copy(tree);
    reports::TCustomNode* disk = copy.roots()[0]->children[0].get();
    copy.SetFilesIncluded(disk, 0, true);
    reports::TGathered g = copy.Gather({}, disk, true);
    const reports::TReportList list = reports::UserListReportList(g.items, true, g.onFile);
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
BENCHMARK(BM_CliTextReportUnsorted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StreamAndExport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
