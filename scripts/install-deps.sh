#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (--package: those that
# build and check the Debian package). Idempotent: when every
# package is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache lld pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-qpa-plugins libqt6svg6
  zlib1g-dev libarchive-dev rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  dosfstools util-linux genisoimage mtools poppler-utils dbus-daemon
  udftools          # mkudffs: UDF images for the disk image tests
  xorriso           # images with Rock Ridge and Joliet names for the image tests
  libarchive-tools  # bsdtar: the disk image benchmark's yardstick
  fonts-dejavu-core # the faces the printed report tests lay out with
  librsvg2-bin      # rsvg-convert: the icon's PNG sizes
  desktop-file-utils appstream  # the install tests validate the desktop entry and AppStream data
  man-db            # the install tests read the manual pages
  # Makers of the archives the listing tests read: tar with every compressor, 7-Zip,
  # cpio, Debian and RPM packages.
  tar gzip bzip2 xz-utils zstd lz4 lzip p7zip-full cpio dpkg rpm
)
# scripts/package.sh and scripts/fresh-root-test.sh: the package's tools.
if [ "${1:-}" = "--package" ]; then
  packages=(dpkg-dev lintian fakeroot mmdebstrap)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
