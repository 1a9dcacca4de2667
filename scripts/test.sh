#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit and headless
# end-to-end tests under AddressSanitizer and UBSan, real-window tests under
# Xvfb (each starts its own X server), the pure libraries' tests and the
# hardening tests once more as distributions build them (-O2, no sanitizers:
# the soak's peak resident size is the program's own there), the hardening
# of the release programs, every fuzz target for a few seconds (clang,
# AddressSanitizer and UBSan), the benchmarks with their targets, and a
# medium without execute bits started through its autorun.sh, here and with
# the portable runner in minimal Debian 11 and 12 roots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
status=0
# The medium test starts the portable runner in minimal Debian 11 and 12
# roots (build/roots, kept between runs); both are made while the programs
# build, mostly waiting for the network. Making them needs root; without it
# the test's root cases are skipped.
medium=
medium_log=build/medium-prep.log
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p build
  (
    s=0
    scripts/make-x-roots.sh || s=1
    scripts/build-portable.sh || s=1
    exit $s
  ) >"$medium_log" 2>&1 &
  medium=$!
  # A failed build ends this script, not them: nothing goes on writing
  # under build/ after it returns.
  trap 'wait "$medium" 2>/dev/null || true' EXIT
fi
scripts/build.sh test
scripts/build.sh release
scripts/build.sh distro base_tests project_tests dib_tests hardening_tests
if [ -n "$medium" ]; then
  wait "$medium" || status=1
  cat "$medium_log"
  export ZELOMAR_TEST_ROOTS=$root/build/roots ZELOMAR_PORTABLE_RUNNER=$root/build/portable/zelomar
else
  echo "test: not run as root: the medium test skips the Debian roots"
fi

log=build/test/ctest.log
(cd build/test && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --timeout 300 -j2) 2>&1 |
  tee "$log" || status=1
# Only those tests are built there; the others' placeholders, and the
# scripts' tests that need programs built, stay out.
distro_log=build/distro/ctest.log
(cd build/distro && ctest --output-on-failure --timeout 300 -j2 -E '_NOT_BUILT$' -LE '^medium$') 2>&1 |
  tee "$distro_log" || status=1
# Every fuzz target a few seconds from its seeds and what it found before.
if scripts/fuzz.sh 5 2>&1 | tee build/fuzz.log; then
  fuzz_result="fuzzing: every target clean for 5 s"
else
  status=1
  fuzz_result="fuzzing: a target found a fault (build/fuzz.log)"
fi
# The programs users run carry the distribution's hardening.
if scripts/check-hardening.sh build/release; then
  hardening_result="hardening: the release programs are hardened"
else
  status=1
  hardening_result="hardening: a release program lacks a hardening flag"
fi
scripts/test-package.sh 2>&1 | tee build/package-test.log || status=1
bench_log=build/release/bench.log
if bench/run.sh build/release 2>&1 | tee "$bench_log"; then
  blocked=$(grep -c ', blocked: ' "$bench_log" || true)
  bench_result="benchmarks: every target met but $blocked blocked ones, printed as misses"
  [ "$blocked" = 0 ] && bench_result="benchmarks: every target met"
else
  status=1
  bench_result="benchmarks: a target was missed"
fi

# Windows: the programs cross-built, the ported rooms' tests under Wine.
scripts/test-windows.sh 2>&1 | tee build/test-windows.log || status=1

# One closing line for whoever reads the end of the log.
passed=0 failed=0 skipped=0 parts=()
for run in "sanitizer build:$log" "-O2 build:$distro_log"; do
  name=${run%%:*} file=${run#*:}
  t=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$file" | tail -1)
  f=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$file" | tail -1)
  s=$(grep -c '(Skipped)$' "$file" || true)
  p=$((${t:-0} - ${f:-0} - s))
  passed=$((passed + p)) failed=$((failed + ${f:-0})) skipped=$((skipped + s))
  parts+=("$name $p/${f:-0}/$s")
done
echo "$fuzz_result"
echo "$hardening_result"
echo "$bench_result"
echo "passed/failed/skipped: ${parts[0]}, ${parts[1]}"
echo "summary: $passed passed, $failed failed, $skipped skipped"
exit $status
