#!/usr/bin/env bash
# Archives of today's disks beside libarchive's own tool: cataloguing a folder of 200
# .tar.gz and 200 .7z files of 100 members each (ondrak-cli scan into a fresh catalog,
# every archive listed as a folder) and listing the same files with a shell loop of
# bsdtar -tvf. Best of three runs each, after one run that warms the cache; the ratio is
# the scan's time over the loop's (the goal: at most 1.2). The test files are made once in
# a scratch folder and never committed.
#   bench/tree_archive_bench.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
build=${1:-build}
scratch=${2:-/tmp/ondrak-tree-archive-bench}
cli="$build/src/ondrak-cli"
[ -x "$cli" ] || { echo "no $cli: build the ondrak-cli target first" >&2; exit 1; }
for tool in bsdtar 7z tar; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps.sh)" >&2; exit 1; }
done
mkdir -p "$scratch"
tree="$scratch/tree"

if [ ! -f "$tree/done" ]; then
  rm -rf "$tree" "$scratch/members"
  mkdir -p "$tree" "$scratch/members"
  python3 - "$scratch/members" <<'PY'
import os, random, sys
random.seed(7)
words = ["catalog", "disk", "folder", "archive", "member", "size", "date", "the", "of"]
for i in range(100):
    folder = os.path.join(sys.argv[1], f"part{i // 25}")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"member{i:03d}.txt"), "w") as f:
        f.write(" ".join(random.choice(words) for _ in range(200 + 20 * i)) + "\n")
PY
  for i in $(seq -w 1 200); do
    (cd "$scratch/members" && tar -czf "$tree/set$i.tar.gz" part* && 7z a -bd -bso0 "$tree/set$i.7z" part* >/dev/null)
  done
  touch "$tree/done"
fi

export XDG_CONFIG_HOME="$scratch/config"
catalog="$scratch/bench.ctf"
scan_tree() { rm -f "$catalog"; "$cli" scan "$catalog" "$tree" --archives; }
bsdtar_loop() { for f in "$tree"/*.tar.gz "$tree"/*.7z; do bsdtar -tvf "$f"; done; }

. "$(dirname "$0")/best_time.sh"

scan_tree >&2  # the disk's name and counts: the archives were listed
ondrak=$(best scan_tree)
listing=$(best bsdtar_loop)
printf '%-56s %10s\n' "task" "seconds"
printf '%-56s %10s\n' "catalogue 400 archives of 100 members: ondrak-cli scan" "$ondrak"
printf '%-56s %10s\n' "list the 400 archives: bsdtar -tvf in a shell loop" "$listing"
printf '%-56s %10s\n' "ratio" "$(echo "scale=2; $ondrak / $listing" | bc)"
