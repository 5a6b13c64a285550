#!/usr/bin/env bash
# Disk image speed beside libarchive's own tool: cataloguing an ISO 9660 image of 50,000
# files of about 1 GB in all (ondrak-cli scan into a fresh catalog) and listing the same
# image with bsdtar -tvf. Best of three runs each, after one run that warms the cache.
# The tree's files are sparse (they take no space); the image is written in a scratch
# folder that is removed at the end. With less free space than the image needs, the
# image is made smaller (the files shrink, their number stays).
#   bench/image_bench.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
build=${1:-build}
scratch=${2:-/tmp/ondrak-image-bench}
cli="$build/src/ondrak-cli"
[ -x "$cli" ] || { echo "no $cli: build the ondrak-cli target first" >&2; exit 1; }
command -v genisoimage >/dev/null || { echo "genisoimage makes the image" >&2; exit 1; }
command -v bsdtar >/dev/null || { echo "bsdtar (libarchive-tools) is needed for the comparison" >&2; exit 1; }
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT

files=50000
free_kb=$(df -Pk "$scratch" | awk 'NR == 2 { print $4 }')
# 1 GB of files, or what half the free space allows.
total_kb=$(( free_kb / 2 < 1048576 ? free_kb / 2 : 1048576 ))
file_bytes=$(( total_kb * 1024 / files ))
echo "image of $files files of $file_bytes bytes" >&2

python3 - "$scratch/tree" "$files" "$file_bytes" <<'PY'
import os, sys
root, files, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for i in range(files):
    folder = os.path.join(root, f"top{i // 5000:02d}", f"folder{i // 100:04d}")
    if i % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"file{i:05d}.dat"), "wb") as f:
        f.truncate(size)
PY
image="$scratch/bench.iso"
genisoimage -quiet -J -R -V "Bench" -o "$image" "$scratch/tree"
rm -rf "$scratch/tree"
ls -l "$image" >&2

export XDG_CONFIG_HOME="$scratch/config"
catalog="$scratch/bench.ctf"
scan_image() { rm -f "$catalog"; "$cli" scan "$catalog" "$image"; }

. "$(dirname "$0")/best_time.sh"

scan_image >&2  # the disk's name and counts: the scan did catalogue the image
ondrak=$(best scan_image)
listing=$(best bsdtar -tvf "$image")
printf '%-48s %10s\n' "task" "seconds"
printf '%-48s %10s\n' "catalogue the image: ondrak-cli scan" "$ondrak"
printf '%-48s %10s\n' "list the image: bsdtar -tvf" "$listing"
printf '%-48s %10s\n' "ratio" "$(echo "scale=2; $ondrak / $listing" | bc)"
