// Duplicate search speed: duplicates by name and size over a loaded catalog of 250,000,
// 500,000 and 1,000,000 files of which half fall into equal-size pairs (the time should
// grow as n log n), and how soon Cancel ends the search in each phase.
//
//   build/bench/DuplicateBench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "search/DuplicateWalk.h"
#include "support/CatalogBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

// `files` files in 1,000 folders on 10 disks. The first half are pairs of one name and
// size on two different disks; the others have names and sizes of their own. Names begin
// with every letter, as real names do.
DBTree& Generated(int64_t files) {
  static std::map<int64_t, std::unique_ptr<DBTree>> made;
  auto& tree = made[files];
  if (tree) return *tree;
  tree = std::make_unique<DBTree>();
  testsupport::CatalogBuilder b(*tree, "Bench");
  std::vector<DBNode*> folders;
  for (int d = 0; d < 10; ++d) {
    DBNode* disk = b.disk("Disk " + QByteArray::number(d));
    AsDisk(disk->Data)->SerialNumber = uint32_t(d);
    for (int i = 0; i < 10; ++i) {
      DBNode* top = b.folder(disk, "Folder " + QByteArray::number(i));
      for (int j = 0; j < 10; ++j) folders.push_back(b.folder(top, "Sub " + QByteArray::number(j)));
    }
  }
  const int64_t half = files / 2;
  for (int64_t n = 0; n < files; ++n) {
    const bool pair = n < half;
    const int64_t id = pair ? n / 2 : n;
    const QByteArray name = char('a' + id % 26) + QByteArray("_file_") + QByteArray::number(id) + ".dat";
    // A pair's two files land 500 folders (5 disks) apart.
    DBNode* folder = folders[(pair ? (id % 500) + (n % 2) * 500 : n % folders.size())];
    b.file(folder, name, pair ? 1000 + id % 100000 : 10'000'000 + n);
  }
  return *tree;
}

search::TDuplicateCriteria NameAndSize() {
  search::TDuplicateCriteria c;
  c.Keys = {true, true, false, false};
  return c;
}

void BM_DuplicatesByNameAndSize(benchmark::State& state) {
  DBTree& tree = Generated(state.range(0));
  int found = 0;
  for (auto _ : state) {
    search::TDirectHost host;
    search::TDuplicateWalk walk(NameAndSize(), search::FreezeScope(tree, true), {}, host);
    walk.Run();
    found = walk.FoundCount();
  }
  state.counters["found"] = found;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DuplicatesByNameAndSize)
    ->Arg(250'000)->Arg(500'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNLogN)->Iterations(2);

// Cancel asked from another thread `delay` into a phase; the counter is the time from the
// request to the end of the walk.
void BM_CancelLatency(benchmark::State& state) {
  DBTree& tree = Generated(1'000'000);
  const bool collecting = state.range(0) == 1;
  double worst = 0;
  for (auto _ : state) {
    search::TDirectHost host;
    search::TDuplicateWalk walk(NameAndSize(), search::FreezeScope(tree, true), {}, host);
    std::atomic<int64_t> askedAt{0};
    std::thread canceller;
    host.OnPhase = [&](bool phase) {
      if (phase != collecting) return;
      canceller = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(collecting ? 150 : 100));
        askedAt = Clock::now().time_since_epoch().count();
        walk.Cancel();
      });
    };
    walk.Run();
    const int64_t ended = Clock::now().time_since_epoch().count();
    canceller.join();
    if (askedAt == 0) state.SkipWithError("the phase ended before Cancel was asked");
    worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                Clock::duration(ended - askedAt)).count());
  }
  state.counters["cancel_ms"] = worst;
}
BENCHMARK(BM_CancelLatency)->Arg(1)->Arg(2)->ArgName("phase")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
