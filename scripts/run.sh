#!/usr/bin/env bash
# Builds the program and starts the desktop application with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./build/src/ondrak "$@"
