#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and headless
# end-to-end tests under AddressSanitizer, real-window tests under Xvfb, and
# the benchmarks with their targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
scripts/build.sh test
scripts/build.sh release

status=0
(cd build/test && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --timeout 300 -j2) || status=1
if [ -x bench/run.sh ]; then
  bench/run.sh build/release || status=1
fi
exit $status
