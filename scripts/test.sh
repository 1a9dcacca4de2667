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
#
# Usage: scripts/test.sh            every phase (what .ci/run runs)
#        scripts/test.sh quick      the sanitizer build and its tests only
#                                   (those of the Windows programs under Wine
#                                   left out: they need build-windows)
#        scripts/test.sh PHASE...   the phases named, in the table's order
# Each phase prints its time; the run ends with one summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Tests type and name files in UTF-8 (xdotool, Wine's code page follow the
# locale): started without a locale, as from a bare CI shell, use C.UTF-8.
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then export LANG=C.UTF-8; fi

# The phases, in order: name, what a failure does (stop: the run ends;
# go: it fails the run at the end), and the command. A new phase is one line
# here; a phase that runs ctest does it through ctest_run, so that its tests
# count in the summary.
phases=(
  "install          stop  scripts/install-deps.sh"
  "roots            stop  start_medium_prep"
  "build-test       stop  scripts/build.sh test"
  "build-release    stop  scripts/build.sh release"
  "build-distro     stop  scripts/build.sh distro base_tests project_tests dib_tests hardening_tests"
  "build-windows    stop  scripts/build.sh windows zelomar zeloset zelocheck gui_probe"
  "medium           go    finish_medium_prep"
  "test-sanitizer   go    ctest_run sanitizer build/test --timeout 300 -j2"
  "test-distro      go    ctest_run -O2 build/distro --timeout 300 -j2 -E _NOT_BUILT$ -LE ^(medium|whole_build)$"
  "windows          go    scripts/test-windows.sh"
  "package          go    scripts/test-package.sh"
  "fuzz             go    fuzz_all"
  "hardening        go    hardening"
  "benchmarks       go    benchmarks"
)
quick=(build-test test-sanitizer)

# The medium test starts the portable runner in minimal Debian 11 and 12
# roots (build/roots, kept between runs); both are made while the programs
# build, mostly waiting for the network. Making them needs root; without it
# the test's root cases are skipped.
medium=
medium_log=build/medium-prep.log
start_medium_prep() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "test: not run as root: the medium test skips the Debian roots"
    return
  fi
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
}
finish_medium_prep() {
  [ -n "$medium" ] || return 0
  local s=0
  wait "$medium" || s=1
  medium=
  cat "$medium_log"
  export ZELOMAR_TEST_ROOTS=$root/build/roots ZELOMAR_PORTABLE_RUNNER=$root/build/portable/zelomar
  return $s
}

# ctest_run NAME DIR [CTEST ARGS...]: the tests of a build, their log kept
# for the summary.
ctest_logs=()
ctest_args=()
ctest_run() {
  local name=$1 dir=$2
  shift 2
  ctest_logs+=("$name:$dir/ctest.log")
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure "$@" "${ctest_args[@]}") 2>&1 |
    tee "$dir/ctest.log"
}

# Every fuzz target a few seconds from its seeds and what it found before.
results=()
fuzz_all() {
  if scripts/fuzz.sh 5 2>&1 | tee build/fuzz.log; then
    results+=("fuzzing: every target clean for 5 s")
  else
    results+=("fuzzing: a target found a fault (build/fuzz.log)")
    return 1
  fi
}

# The programs users run carry the distribution's hardening.
hardening() {
  if scripts/check-hardening.sh build/release; then
    results+=("hardening: the release programs are hardened")
  else
    results+=("hardening: a release program lacks a hardening flag")
    return 1
  fi
}

benchmarks() {
  local log=build/release/bench.log blocked
  if bench/run.sh build/release 2>&1 | tee "$log"; then
    blocked=$(grep -c ', blocked: ' "$log" || true)
    if [ "$blocked" = 0 ]; then
      results+=("benchmarks: every target met")
    else
      results+=("benchmarks: every target met but $blocked blocked ones, printed as misses")
    fi
  else
    results+=("benchmarks: a target was missed")
    return 1
  fi
}

# Which phases: all, the quick ones, or those named.
selected=()
case "${1:-}" in
  "") for p in "${phases[@]}"; do selected+=("${p%% *}"); done ;;
  quick) selected=("${quick[@]}") ctest_args=(-LE '^wine$') ;;
  *) selected=("$@") ;;
esac
for name in "${selected[@]}"; do
  printf '%s\n' "${phases[@]}" | grep -q "^$name " || {
    echo "test.sh: no phase $name (phases: ${phases[*]%% *})" >&2
    exit 2
  }
done

status=0
times=()
for p in "${phases[@]}"; do
  read -r name onfail command <<<"$p"
  [[ " ${selected[*]} " == *" $name "* ]] || continue
  echo "== phase $name: $command"
  start=$SECONDS
  outcome=ok
  # Word splitting of the command is meant: each is a command and its words.
  # shellcheck disable=SC2086
  if ! $command; then
    outcome=" FAILED"
    status=1
  fi
  times+=("$name $((SECONDS - start)) s${outcome/#ok/}")
  echo "== phase $name: ${outcome# } in $((SECONDS - start)) s"
  if [ "$outcome" != ok ] && [ "$onfail" = stop ]; then
    echo "test: phase $name failed; the phases after it need it"
    break
  fi
done

# Closing lines for whoever reads the end of the log.
passed=0 failed=0 skipped=0 parts=()
for run in "${ctest_logs[@]}"; do
  name=${run%%:*} file=${run#*:}
  t=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$file" | tail -1)
  f=$(sed -n 's/.* \([0-9]*\) tests failed out of.*/\1/p' "$file" | tail -1)
  s=$(grep -c '(Skipped)$' "$file" || true)
  p=$((${t:-0} - ${f:-0} - s))
  passed=$((passed + p)) failed=$((failed + ${f:-0})) skipped=$((skipped + s))
  parts+=("$name $p/${f:-0}/$s")
done
for line in "${results[@]}"; do echo "$line"; done
echo "phases: $(IFS=,; echo "${times[*]}" | sed 's/,/, /g')"
[ ${#parts[@]} = 0 ] || echo "passed/failed/skipped: $(IFS=,; echo "${parts[*]}" | sed 's/,/, /g')"
echo "summary: $passed passed, $failed failed, $skipped skipped"
exit $status
