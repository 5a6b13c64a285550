#!/usr/bin/env bash
# Archive speed figures beside Info-ZIP's unzip: listing a ZIP of 100,000 members
# (ondrak-cli archive list / unzip -l) and extracting a 100 MB deflated member (ondrak-cli
# archive extract / unzip -o into a folder, and unzip -p to /dev/null). Best of three runs
# each. The test files are made once in a scratch folder and never committed.
#   bench/archive_bench.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
build=${1:-build}
scratch=${2:-/tmp/ondrak-archive-bench}
cli="$build/src/ondrak-cli"
[ -x "$cli" ] || { echo "no $cli: build the ondrak-cli target first" >&2; exit 1; }
command -v unzip >/dev/null || { echo "unzip is needed for the comparison" >&2; exit 1; }
mkdir -p "$scratch"

many="$scratch/members100k.zip"
big="$scratch/deflated100mb.zip"
[ -f "$many" ] || python3 - "$many" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED) as z:
    for i in range(100000):
        z.writestr(f"dir{i // 1000:03d}/member{i:06d}.txt", f"{i}\n")
PY
[ -f "$big" ] || python3 - "$big" <<'PY'
import random, sys, zipfile
random.seed(7)
words = [b"catalog", b"disk", b"folder", b"archive", b"member", b"size", b"date",
         b"description", b"0123", b"ONDRAK", b"the", b"of"]
lines, size = [], 0
while size < 100 * 1024 * 1024:
    line = b" ".join(random.choice(words) for _ in range(12)) + b"\r\n"
    lines.append(line)
    size += len(line)
data = b"".join(lines)[: 100 * 1024 * 1024]
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
    z.writestr("big.txt", data)
PY

. "$(dirname "$0")/best_time.sh"

out="$scratch/out"
extract_ondrak() { rm -rf "$out"; "$cli" archive extract "$big" "$out"; }
extract_unzip() { rm -rf "$out"; unzip -q -o "$big" -d "$out"; }

printf '%-48s %10s\n' "task" "seconds"
printf '%-48s %10s\n' "list 100,000 members: ondrak-cli archive list" "$(best "$cli" archive list "$many")"
printf '%-48s %10s\n' "list 100,000 members: unzip -l" "$(best unzip -l "$many")"
printf '%-48s %10s\n' "extract 100 MB deflated: ondrak-cli extract" "$(best extract_ondrak)"
printf '%-48s %10s\n' "extract 100 MB deflated: unzip -o -d" "$(best extract_unzip)"
printf '%-48s %10s\n' "extract 100 MB deflated: unzip -p > /dev/null" "$(best unzip -p "$big")"
rm -rf "$out"
