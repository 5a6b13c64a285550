#!/bin/sh
# Run inside the fresh Debian root with the package installed (scripts/fresh-root-test.sh):
# what a user does first, with nothing but the package and what apt brought for it.
set -eu
step() { echo "fresh root: $*"; }
export HOME=/tmp/home LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A volume of its own to scan, as a user's USB stick would be: the chroot's own root is
# no mount point that the mount table shows.
mkdir -p /tmp/work
mount -t tmpfs -o size=64m ondrak-test /tmp/work
trap 'cd /; umount /tmp/work' EXIT
cd /tmp/work

step "ondrak-cli --version"
ondrak-cli --version | grep -q '^ondrak-cli [0-9]'
ondrak-cli help search | grep -q -- '--mask'

step "a scan and a search of a small tree"
mkdir -p tree/docs tree/pictures
printf 'hello\n' > tree/docs/readme.txt
# "fi" and "ffl": a report font that sets ligatures would print other characters.
printf 'x\n' > tree/docs/profile-waffle.txt
head -c 5000 /dev/zero > tree/pictures/holiday.jpg
ondrak-cli scan tree.ctf tree --name Tree >/dev/null
ondrak-cli search tree.ctf --mask '*.jpg' | grep -q holiday.jpg
ondrak-cli ls tree.ctf Tree '\docs' | grep -q readme.txt

step "the manual pages"
man -w ondrak-cli >/dev/null
man -w ondrak >/dev/null

step "a PDF report read back"
ondrak-cli report tree.ctf Tree --format pdf report.pdf
pdftotext report.pdf report.txt
for name in holiday.jpg readme.txt profile-waffle.txt; do
  grep -q "$name" report.txt || { cat report.txt; echo "fresh root: $name is not in the PDF's text" >&2; exit 1; }
done

step "the desktop program, offscreen, started and closed"
ondrak --version | grep -q '[0-9]'
QT_QPA_PLATFORM=offscreen timeout -s TERM 8 ondrak tree.ctf >ondrak.log 2>&1 && rc=0 || rc=$?
# Ended by the timeout (124) after running, not by a crash or a missing library.
if [ "$rc" -ne 124 ]; then
  cat ondrak.log
  echo "fresh root: the desktop program ended with $rc" >&2
  exit 1
fi
if grep -qiE 'could not load|cannot open shared|not found' ondrak.log; then
  cat ondrak.log
  exit 1
fi
step "all checks passed"
