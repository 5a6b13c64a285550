#!/usr/bin/env bash
# Builds everything and runs every test with CTest.
#   scripts/test.sh             desktop build in build/
#   scripts/test.sh --sanitize  core and cli only, with ASan and UBSan, in build-asan/
#   scripts/test.sh --tsan      the tests of the background jobs (the job type, the search,
#                               the scan, compares, copy, extract, reports, description
#                               export, Quillbox import) with ThreadSanitizer, in build-tsan/
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--tsan" ]; then
  ./scripts/install-deps.sh
  cmake -S . -B build-tsan -G Ninja -DONDRAK_CORE_ONLY=ON -DONDRAK_TSAN=ON -DONDRAK_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-tsan -j "$(nproc)" --target test_jobs test_search test_adddisk \
    test_compare test_fileops test_reports test_descriptions
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/search/tsan.supp"
  # The background jobs: the job type itself, the search, the disk scan, the compares,
  # copy and extract, the custom report, description export and Quillbox import.
  build-tsan/tests/test_jobs
  build-tsan/tests/test_search
  build-tsan/tests/test_adddisk
  build-tsan/tests/test_compare --gtest_filter='CompareJob*'
  # (The extraction job's test probes a real volume with blkid: after a child process
  # started with vfork ThreadSanitizer loses track of the main thread's locks.)
  build-tsan/tests/test_fileops --gtest_filter='*CopyJob*'
  build-tsan/tests/test_reports --gtest_filter='*AsAJob*'
  exec build-tsan/tests/test_descriptions --gtest_filter='*AsAJob*'
elif [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-asan
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ./scripts/build.sh -DONDRAK_CORE_ONLY=ON -DONDRAK_SANITIZE=ON -DONDRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
else
  export BUILD_DIR=build
  ./scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600
