#!/usr/bin/env bash
# The Windows phase of the test command: builds the Windows programs and the
# tests that run under Wine (scripts/build.sh windows), runs each test
# program under Wine (no display needed), and checks the DLLs each .exe
# imports. Wine's prefix lives in build/wine-prefix, made at the first run.
# Usage: scripts/test-windows.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The pure libraries' tests, the launch planning's, and the runner's and the
# wizard's headless end-to-end tests; the programs that build without the
# Win32 backend.
tests=(base/base_tests project/project_tests dib/dib_tests platform/platform_tests
       runner/runner_tests wizard/wizard_tests wizard/resources/wizard_resources_tests
       checker/checker_tests tests/authoring_tests)
programs=(checker/zelocheck)
out=build/windows
start=$SECONDS
targets=()
for t in "${tests[@]}"; do targets+=("${t##*/}"); done
scripts/build.sh windows "${targets[@]}"
for p in "${programs[@]}"; do cmake --build "$out" -- "${p##*/}"; done
built=$SECONDS

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and their installers ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true' EXIT
status=0
for t in "${tests[@]}"; do
  if "$wine" "$out/$t.exe" --gtest_brief=1; then
    echo "test-windows: ${t##*/} passed under Wine"
  else
    echo "test-windows: ${t##*/} FAILED under Wine"
    status=1
  fi
done

exes=()
for f in "${tests[@]}" "${programs[@]}"; do exes+=("$out/$f.exe"); done
scripts/check-windows-imports.sh "${exes[@]}" || status=1
# Paths past 260 characters: Windows lifts its limit only for programs whose
# manifest says they take them.
for p in "${programs[@]}"; do
  if ! grep -aq '<longPathAware[^>]*>true</longPathAware>' "$out/$p.exe"; then
    echo "test-windows: $p.exe does not declare longPathAware in its manifest"
    status=1
  fi
done
echo "test-windows: built in $((built - start)) s, tested in $((SECONDS - built)) s"
exit $status
