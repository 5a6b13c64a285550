// Comparing a disk of 200,000 files in 20,000 folders with its unchanged tree (warm
// cache) side by side with a fresh scan of the same tree, both through ondrak-cli, and
// the compare alone on a disk already in memory.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ScanBenchSupport.h"
#include "compare/MediaCompare.h"

namespace {

constexpr int kFolders = 20000;
constexpr int kFilesPerFolder = 10;

const QTemporaryDir& Work() {
  static QTemporaryDir dir;
  return dir;
}
QString TreePath() { return Work().filePath("tree"); }
QString Catalog() { return Work().filePath("bench.ctf"); }

// 20 top folders of 1,000 folders each, every folder with 10 files of a few bytes.
void MakeTree() {
  static bool made = false;
  if (made) return;
  made = true;
  qputenv("XDG_CONFIG_HOME", Work().filePath("config").toUtf8());
  const QByteArray content(100, 'x');
  for (int f = 0; f < kFolders; ++f) {
    const QString folder = QString("%1/top%2/folder_%3").arg(TreePath()).arg(f / 1000).arg(f);
    QDir().mkpath(folder);
    for (int i = 0; i < kFilesPerFolder; ++i) {
      QFile file(QString("%1/file_%2.dat").arg(folder).arg(i));
      if (file.open(QIODevice::WriteOnly)) file.write(content.left(i * 10));
    }
  }
}

int Cli(const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.setStandardOutputFile(QProcess::nullDevice());
  p.start(ONDRAK_CLI, args);
  p.waitForFinished(-1);
  return p.exitCode();
}

void BM_CliScan(benchmark::State& state) {
  MakeTree();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(Catalog());
    state.ResumeTiming();
    if (Cli({"scan", Catalog(), TreePath(), "--name", "Tree"}) != 0) state.SkipWithError("scan failed");
  }
}

void BM_CliCompare(benchmark::State& state) {
  MakeTree();
  if (!QFile::exists(Catalog())) Cli({"scan", Catalog(), TreePath(), "--name", "Tree"});
  for (auto _ : state)
    if (Cli({"compare", Catalog(), "Tree", "--medium", TreePath()}) != 0)
      state.SkipWithError("the tree differs from its catalog");
}

void BM_CompareInMemory(benchmark::State& state) {
  MakeTree();
  benchsupport::TScanned s;
  scan::TScanHooks none;
  benchsupport::ScanInto(s, TreePath(), none);
  media::TDrive ext4;
  ext4.fsType = "ext4";
  const scan::TMediumRules rules = scan::MediumRulesOf(ext4, scan::TScanOptions());
  for (auto _ : state) {
    compare::TCompareProgress quiet;
    const compare::TCompareResult r =
        compare::CompareWithMedium(s.disk, QFile::encodeName(TreePath()), rules, quiet);
    if (!r.Unchanged()) state.SkipWithError("the tree differs from its disk");
  }
}

}  // namespace

// The scan goes first, so every run sees a warm cache.
BENCHMARK(BM_CliScan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CliCompare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompareInMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
