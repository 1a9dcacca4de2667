#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>.
# Usage: scripts/build.sh release|test [ninja targets...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?usage: build.sh release|test [targets...]}
shift
case "$flavour" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DZELOMAR_BENCH=ON) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DZELOMAR_SANITIZE=ON) ;;
  *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -- "$@"
