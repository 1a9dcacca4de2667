#!/usr/bin/env bash
# Lays out a menu project as a medium: a folder whose contents go to the root
# of a USB stick or into an ISO image. It holds the project's pictures,
# sounds, programs, documents and zelomar.ini, the portable runner as
# `zelomar`, and `autorun.sh`, which starts the menu on Linux desktops
# (through the dynamic loader when the medium has no execute bits); beside
# them the Windows runner `zelomar.exe` and `autorun.inf`, which names it
# for Windows. The result is checked with zelocheck; errors stop it.
#
# Usage: scripts/make-medium.sh [--runner PATH] [--windows-runner PATH|none] PROJECT OUT
#   PROJECT  the project's folder (as the wizard left it)
#   OUT      the medium's folder; made, and must be new or empty
#   --runner the runner to put on the medium; by default the portable one,
#            built by scripts/build-portable.sh when it is not there yet
#   --windows-runner  the Windows runner; by default build/windows's, built by
#            scripts/build.sh windows when it is not there yet; "none", or
#            one that cannot be built, makes a medium for Linux only
# ZELOMAR_CHECKER names a zelocheck to use instead of the release build's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: make-medium.sh [--runner PATH] [--windows-runner PATH|none] PROJECT OUT" >&2
  exit 2
}
fail() {
  echo "make-medium: $*" >&2
  exit 1
}

runner=
windows_runner=
while [ $# -gt 0 ]; do
  case $1 in
    --runner) [ $# -ge 2 ] || usage; runner=$2; shift 2 ;;
    --windows-runner) [ $# -ge 2 ] || usage; windows_runner=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
project=$1 out=$2

[ -d "$project" ] || fail "$project is not a folder"
[ -f "$project/zelomar.ini" ] || fail "$project has no zelomar.ini: not a menu project"
if [ -e "$out" ] && [ -n "$(ls -A -- "$out")" ]; then
  fail "$out already holds files; give a new or empty folder"
fi
project=$(cd -- "$project" && pwd -P)
mkdir -p -- "$out"
out=$(cd -- "$out" && pwd -P)
case $out/ in
  "$project"/*) fail "the medium's folder cannot be inside the project" ;;
esac

if [ -z "$runner" ]; then
  runner=$root/build/portable/zelomar
  [ -f "$runner" ] || "$root/scripts/build-portable.sh" >&2 || fail "the portable runner could not be built"
fi
[ -f "$runner" ] || fail "no runner at $runner"
if [ -z "$windows_runner" ]; then
  windows_runner=$root/build/windows/runner/zelomar.exe
  [ -f "$windows_runner" ] || "$root/scripts/build.sh" windows zelomar >&2 2>/dev/null ||
    windows_runner=none
  [ "$windows_runner" != none ] ||
    echo "make-medium: no Windows runner could be built; the medium opens on Linux only" >&2
elif [ "$windows_runner" != none ]; then
  [ -f "$windows_runner" ] || fail "no Windows runner at $windows_runner"
fi

# Everything of the project but what a runner left there or what this
# script puts in itself.
(cd -- "$project" && find . -mindepth 1 -maxdepth 1 \
  ! -name zelomar ! -name autorun.sh ! -name zelomar.exe ! -name autorun.inf ! -name autodbg.txt \
  ! -name 'zelomar.ini.tmp.*' ! -name 'zelomar.ini.lock' \
  -exec cp -R -- {} "$out"/ \;)
cp -- "$runner" "$out/zelomar"
cp -- "$root/medium/autorun.sh" "$out/autorun.sh"
chmod 0755 "$out/zelomar" "$out/autorun.sh"
if [ "$windows_runner" != none ]; then
  cp -- "$windows_runner" "$out/zelomar.exe"
  chmod 0755 "$out/zelomar.exe"
  "$root/scripts/write-autorun-inf.sh" "$project/zelomar.ini" >"$out/autorun.inf"
fi

# The project as the runner will read it on the medium.
checker=${ZELOMAR_CHECKER:-}
if [ -z "$checker" ]; then
  "$root/scripts/build.sh" release zelocheck >&2
  checker=$root/build/release/checker/zelocheck
fi
if ! "$checker" "$out"; then
  fail "zelocheck found errors in $out (above); the medium is not ready"
fi
echo "make-medium: $out is ready: copy its contents to the root of a stick, or make an ISO image of it"
