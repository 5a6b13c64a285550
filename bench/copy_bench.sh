#!/usr/bin/env bash
# Copy To speed beside cp -a, in the same run on the same folders: one file of 1 GiB (real
# data, not sparse) and 10,000 small files of 1 to 8 KiB in 100 folders, catalogued as a
# folder taken as a disk and copied back with ondrak-cli copy into a fresh destination.
# The 1 GiB file is copied out of an ISO image of its folder too (a disk catalogued from
# its image), beside bsdtar extracting it.
# Best of three runs each, after one run that warms the cache. The scratch folder is
# removed at the end; it needs about 5 GiB free.
#   bench/copy_bench.sh [BUILD_DIR] [SCRATCH_DIR]
set -euo pipefail
build=${1:-build}
scratch=${2:-/tmp/ondrak-copy-bench}
cli="$build/src/ondrak-cli"
[ -x "$cli" ] || { echo "no $cli: build the ondrak-cli target first" >&2; exit 1; }
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"

medium="$scratch/medium"
mkdir -p "$medium/big"
head -c 1073741824 /dev/urandom > "$medium/big/one.bin"
python3 - "$medium/small" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(1)
for i in range(10000):
    folder = os.path.join(root, f"folder{i // 100:03d}")
    if i % 100 == 0:
        os.makedirs(folder)
    with open(os.path.join(folder, f"file{i:05d}.txt"), "wb") as f:
        f.write(os.urandom(random.randint(1024, 8192)))
PY
catalog="$scratch/bench.ctf"
"$cli" scan "$catalog" "$medium" --name Bench >&2
image="$scratch/big.iso"
genisoimage -quiet -R -J -V BIG -o "$image" "$medium/big"
image_catalog="$scratch/image.ctf"
"$cli" scan "$image_catalog" "$image" --name Image >&2

. "$(dirname "$0")/best_time.sh"

out="$scratch/out"
ondrak_copy() { rm -rf "$out"; mkdir -p "$out"; "$cli" copy "$catalog" Bench "$1" "$out" --overwrite yes; }
cp_copy() { rm -rf "$out"; mkdir -p "$out"; cp -a "$medium/$1" "$out/"; }
image_copy() { rm -rf "$out"; mkdir -p "$out"; "$cli" copy "$image_catalog" Image '\one.bin' "$out" --medium "$image"; }
bsdtar_copy() { rm -rf "$out"; mkdir -p "$out"; bsdtar -xf "$image" -C "$out" one.bin; }

# Both copies are checked once: what ondrak-cli made equals the source.
ondrak_copy '\small' && diff -r "$medium/small" "$out/small" >/dev/null || { echo "the copy differs" >&2; exit 1; }
image_copy && cmp -s "$medium/big/one.bin" "$out/one.bin" || { echo "the copy from the image differs" >&2; exit 1; }

big_ondrak=$(best ondrak_copy '\big')
big_cp=$(best cp_copy big)
small_ondrak=$(best ondrak_copy '\small')
small_cp=$(best cp_copy small)
image_ondrak=$(best image_copy)
image_bsdtar=$(best bsdtar_copy)
printf '%-36s %12s %12s %8s\n' "copy" "ondrak-cli s" "other s" "ratio"
printf '%-36s %12s %12s %8s\n' "one file of 1 GiB (cp -a)" "$big_ondrak" "$big_cp" \
  "$(echo "scale=2; $big_ondrak / $big_cp" | bc)"
printf '%-36s %12s %12s %8s\n' "10,000 files of 1-8 KiB (cp -a)" "$small_ondrak" "$small_cp" \
  "$(echo "scale=2; $small_ondrak / $small_cp" | bc)"
printf '%-36s %12s %12s %8s\n' "1 GiB from an ISO image (bsdtar -x)" "$image_ondrak" "$image_bsdtar" \
  "$(echo "scale=2; $image_ondrak / $image_bsdtar" | bc)"
