#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root made with mmdebstrap from the
# package sources this machine uses, lets apt resolve its dependencies, and runs
# scripts/fresh-root-checks.sh there. A green build on a developer's machine can hide
# what a fresh machine lacks (fonts, Qt plugins, tools); this cannot.
#   scripts/fresh-root-test.sh [PACKAGE.deb]   (default: builds it with scripts/package.sh)
# Downloaded packages are kept in /var/cache/ondrak-fresh-root between runs; the root
# itself is made anew every time.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "fresh-root-test.sh must run as root (chroot)" >&2; exit 1; }
./scripts/install-deps.sh --package
deb=${1:-}
[ -n "$deb" ] || deb=$(./scripts/package.sh | tail -1)
deb=$(realpath "$deb")
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
cache=/var/cache/ondrak-fresh-root
mkdir -p "$cache"
root=$(mktemp -d /tmp/ondrak-fresh-root.XXXXXX)
trap 'rm -rf "$root"' EXIT
start=$(date +%s)
mmdebstrap --quiet --mode=root --variant=apt --format=directory \
  --skip=cleanup/apt/cache \
  --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
  --setup-hook="sync-in $cache /var/cache/apt/archives" \
  --customize-hook="copy-in $deb scripts/fresh-root-checks.sh /tmp" \
  --customize-hook='chroot "$1" apt-get install -y -qq --no-install-recommends \
      "/tmp/$(basename '"$deb"')" poppler-utils man-db mount >/dev/null' \
  --customize-hook="sync-out /var/cache/apt/archives $cache" \
  --customize-hook='chroot "$1" /tmp/fresh-root-checks.sh' \
  bookworm "$root" "$sources"
echo "fresh root: done in $(( $(date +%s) - start )) s"
