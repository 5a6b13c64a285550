#!/usr/bin/env bash
# Builds the Debian package ondrak_VERSION_amd64.deb into the source folder, from the
# desktop build in build/ (or BUILD_DIR; the one scripts/test.sh makes, so CI builds once),
# checks it with lintian and prints its name.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --package
export BUILD_DIR=${BUILD_DIR:-build}
build_dir=$BUILD_DIR
./scripts/build.sh >&2
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/ondrak_*_amd64.deb | head -1)
cp "$deb" .
deb=$(basename "$deb")
# Errors and warnings fail; the informational tags are shown.
lintian --fail-on error,warning --info "$deb" >&2
echo "$deb"
