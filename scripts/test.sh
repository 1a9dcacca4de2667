#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and headless
# end-to-end tests under AddressSanitizer and UBSan, real-window tests under
# Xvfb (each starts its own X server), and the benchmarks with their targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
scripts/build.sh test
scripts/build.sh release

status=0
log=build/test/ctest.log
(cd build/test && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --timeout 300 -j2) 2>&1 |
  tee "$log" || status=1
bench_log=build/release/bench.log
if bench/run.sh build/release 2>&1 | tee "$bench_log"; then
  known=$(grep -c "KNOWN MISS" "$bench_log" || true)
  bench_result="benchmarks: every target met or a known miss ($known known)"
else
  status=1
  bench_result="benchmarks: a target was missed"
fi

# One closing line for whoever reads the end of the log.
total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
failed=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -1)
skipped=$(grep -c '(Skipped)$' "$log" || true)
echo "$bench_result"
echo "summary: $((${total:-0} - ${failed:-0} - skipped)) passed, ${failed:-0} failed, $skipped skipped"
exit $status
