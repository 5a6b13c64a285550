#!/usr/bin/env bash
# Search, found list, duplicate and dump speed on the realistic catalog shape, each figure
# beside its yardstick in the same run (medians of five runs):
#   - trees of 1,010,000 files in 101,000 folders (1,000 folders of 100 sub-folders, 10 files
#     in every folder) and of 202,000 files in 20,200 folders; 100 distinct names f00.dat ..
#     f99.dat, sparse files of distinct sizes but 1 % planted name+size twins;
#   - ondrak-cli search --name f73 (1 % hits) and a search without hits, beside
#     grep -c -a over the catalog file and plocate over a database of the same tree;
#   - a search of 10 disks of 1,010,000 files as the search window runs it (SearchBench);
#   - the search window listing the 202,000 hits of --name f, beside the cli (SearchWindowBench);
#   - duplicates by name and size: time and peak memory per file beside sort | uniq -D over
#     "name size" lines of the same files;
#   - dump --json beside ncdu importing and exporting the same tree (ncdu -f -o).
# Trees, catalogs and yardstick databases are made once in the scratch folder. Run under
# `taskset -c 0,1` for the 2-core figures.
#   bench/search_bench.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
scratch=${2:-/tmp/ondrak-search-bench}
cli="$build/src/ondrak-cli"
for t in "$cli" "$build/bench/SearchBench" "$build/bench/SearchWindowBench"; do
  [ -x "$t" ] || { echo "no $t: build ondrak-cli, SearchBench and SearchWindowBench first" >&2; exit 1; }
done
for t in plocate updatedb ncdu bc; do
  command -v "$t" >/dev/null || { echo "$t is needed for the comparison (apt-get install plocate ncdu bc)" >&2; exit 1; }
done
mkdir -p "$scratch"
cd "$scratch"
. "$here/best_time.sh"

# A tree of TOPS folders of 100 sub-folders, 10 files in each folder.
make_tree() {
  [ -d "$1" ] && return
  python3 - "$1.part" "$2" <<'PY'
import os, sys
root, tops = sys.argv[1], int(sys.argv[2])
n = 0
os.makedirs(root, exist_ok=True)
def files(d):
    global n
    for j in range(10):
        # A twin has the name and size of the file 100 before it.
        twin = n >= 100 and (n // 100) % 100 == n % 100
        with open(os.path.join(d, "f%02d.dat" % (n % 100)), "wb") as f:
            f.truncate((n - 100 if twin else n) + 1)
        n += 1
for t in range(tops):
    top = os.path.join(root, "d%04d" % t)
    os.mkdir(top)
    files(top)
    for s in range(100):
        sub = os.path.join(top, "s%02d" % s)
        os.mkdir(sub)
        files(sub)
PY
  mv "$1.part" "$1"
}
make_tree t1m 1000
make_tree t200k 200
for t in t1m t200k; do
  [ -f "$t.ctf" ] || "$cli" scan "$t.ctf" "$t" --name Disk0 >/dev/null
  [ -f "$t.plocate" ] || updatedb -l 0 -U "$scratch/$t" -o "$t.plocate"
  [ -f "$t.ncdu" ] || ncdu -0 -o "$t.ncdu" "$t"
  [ -f "$t.names" ] || find "$t" -type f -printf '%f %s\n' >"$t.names"
done
if [ ! -f t10m.ctf ]; then
  for d in 0 1 2 3 4 5 6 7 8 9; do "$cli" scan t10m.ctf.part t1m --name "Disk$d" >/dev/null; done
  mv t10m.ctf.part t10m.ctf
fi

ratio() { echo "scale=2; $1 / $2" | bc; }
row() { printf '%-44s %8s s %8s s  %6sx  (%s)\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "$4"; }
echo "cores: $(nproc)"
printf '%-44s %10s %10s %7s\n' "figure" "ondrak" "yardstick" "ratio"

for t in t1m t200k; do
  for q in f73 zzz; do
    a=$(median "$cli" search "$t.ctf" --name "$q")
    g=$(median grep -c -a "$q" "$t.ctf")
    p=$(median plocate -d "$t.plocate" -c "$q")
    row "search $t --name $q / grep -c -a" "$a" "$g" "grep"
    row "search $t --name $q / plocate -c" "$a" "$p" "plocate"
  done
done

# In process, as the window runs it: the benchmark's median of five rounds, on the catalog
# just opened (first) and searched before (again).
inproc() {
  ONDRAK_BENCH_CATALOG="$scratch/$1" ONDRAK_BENCH_NAME="$2" "$build/bench/SearchBench" \
    --benchmark_filter="BM_SearchRunOnCatalog/$3/" --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_SearchRunOnCatalog/ {printf "%.3f", $3 / 1000}'
}
g=$(median grep -c -a f73 t1m.ctf)
for round in 0 1; do
  what=$([ $round = 0 ] && echo first || echo again)
  row "search t1m in process, $what, f73 / grep" "$(inproc t1m.ctf f73 $round)" "$g" "grep"
  printf '%-44s %8s s\n' "search t10m (10 disks) in process, $what, f73" "$(inproc t10m.ctf f73 $round)"
done

w=$(ONDRAK_BENCH_CATALOG="$scratch/t200k.ctf" ONDRAK_BENCH_NAME=f "$build/bench/SearchWindowBench" \
      --benchmark_format=csv 2>/dev/null | awk -F, '/BM_FoundListFill/ {printf "%.3f", $3 / 1000}')
row "found list, 202,000 hits / cli search" "$w" "$(median "$cli" search t200k.ctf --name f)" "cli"

# Peak memory per file (KiB from GNU time) of a command over the files of a tree.
per_file() {
  /usr/bin/time -f '%M' -o "$scratch/peak" "${@:2}" >/dev/null 2>&1
  echo "$(tail -1 "$scratch/peak") * 1024 / $1" | bc
}
sort_dups() { sort "$1" | uniq -D; }
for t in t1m t10m; do
  if [ $t = t10m ]; then
    files=10100000
    [ -f t10m.names ] || for d in 0 1 2 3 4 5 6 7 8 9; do cat t1m.names; done >t10m.names
  else
    files=1010000
  fi
  a=$(median "$cli" duplicates "$t.ctf" --by name,size)
  s=$(median sort_dups "$t.names")
  row "duplicates $t / sort | uniq -D" "$a" "$s" "sort"
  printf '%-44s %8s B %8s B per file (peak)\n' "  memory" \
    "$(per_file $files "$cli" duplicates "$t.ctf" --by name,size)" \
    "$(per_file $files bash -c "sort $t.names | uniq -D")"
done

for t in t1m t200k; do
  row "dump --json $t / ncdu -f -o" "$(median "$cli" dump --json "$t.ctf")" \
    "$(median ncdu -f "$t.ncdu" -o /dev/null)" "ncdu"
done
