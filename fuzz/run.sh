#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs them on each format's seed
# corpus for a while (seconds per format, default 60). New crashes land in
# build-fuzz/crashes/; keep one as a regression case in tests/data/archives/fuzz/.
#   fuzz/run.sh [SECONDS] [reader|extract] [FORMAT...]
# The catalog reader (seeds in fuzz/corpus-catalog/), with leak checks: every crash or leak
# input goes to tests/data/catalogs/fuzz/, which the catalog file tests feed it again.
#   fuzz/run.sh [SECONDS] catalog
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
target=${2:-reader}
shift $(( $# > 2 ? 2 : $# ))
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p build-fuzz/crashes
if [ "$target" = catalog ]; then
  cmake --build build-fuzz -j2 --target catalog_reader_fuzzer
  mkdir -p build-fuzz/corpus-catalog
  ./build-fuzz/catalog_reader_fuzzer build-fuzz/corpus-catalog fuzz/corpus-catalog \
    -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build-fuzz/crashes/catalog- -print_final_stats=1 2>&1 | tail -n 4
  exit 0
fi
cmake --build build-fuzz -j2 --target "archive_${target}_fuzzer"
formats=("$@")
[ ${#formats[@]} -eq 0 ] && formats=($(ls fuzz/corpus))
for f in "${formats[@]}"; do
  work="build-fuzz/corpus-$target/$f"
  mkdir -p "$work"
  echo "== $target $f ($seconds s)"
  # libarchive's read-ahead reserves what a header claims (a cpio name of 4 GB) and fills
  # only what the file holds: the memory really used is what -rss_limit_mb watches.
  ASAN_OPTIONS=detect_leaks=0 "./build-fuzz/archive_${target}_fuzzer" "$work" "fuzz/corpus/$f" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=8192 \
    -artifact_prefix="build-fuzz/crashes/$target-$f-" -print_final_stats=1 2>&1 | tail -n 4
done
