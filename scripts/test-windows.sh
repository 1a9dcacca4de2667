#!/usr/bin/env bash
# The Windows phase of the test command: builds the Windows programs and the
# tests that run under Wine (scripts/build.sh windows), runs each test
# program under Wine (no display needed), and checks the DLLs each .exe
# imports and the layering of every object and header the build compiles.
# Wine's prefix lives in build/wine-prefix, made at the first run.
# Usage: scripts/test-windows.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# The pure libraries' tests, the launch planning's, and the runner's and the
# wizard's headless end-to-end tests; the programs that build without the
# Win32 backend.
tests=(base/base_tests project/project_tests dib/dib_tests platform/platform_tests picture/picture_tests
       runner/runner_tests wizard/wizard_tests wizard/resources/wizard_resources_tests
       checker/checker_tests tests/authoring_tests)
# Tests of what only POSIX systems do, left out under Wine: a folder named
# like a picture opens there and fails to read; Windows refuses to open it.
declare -A posix_only=([picture/picture_tests]=PictureWindowTest.FailedLoadsAndWhatTheyLeaveInTheSlot)
programs=(checker/zelocheck)
out=build/windows
start=$SECONDS
# All of it: the layering check reads every object of the build.
scripts/build.sh windows
built=$SECONDS

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX=$root/build/wine-prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: nothing here needs them, and their installers ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k 2>/dev/null || true' EXIT
status=0
for t in "${tests[@]}"; do
  filter=()
  [ -n "${posix_only[$t]:-}" ] && filter=(--gtest_filter="-${posix_only[$t]}")
  if "$wine" "$out/$t.exe" --gtest_brief=1 "${filter[@]}"; then
    echo "test-windows: ${t##*/} passed under Wine"
  else
    echo "test-windows: ${t##*/} FAILED under Wine"
    status=1
  fi
done

# zelocheck.exe as an author starts it, on a folder named outside ASCII
# whose sound is too, rendering into another: its arguments reach it whole,
# and what it prints to a file is UTF-8.
names=$(mktemp -d)
project="$names/Klänge 菜单"
mkdir "$project"
# A 1 x 1 picture and a wave of four silent samples.
printf '\x42\x4d\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0' \
  >"$project/menu1.bmp"
printf '\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xff\0' >>"$project/menu1.bmp"
printf 'RIFF,\0\0\0WAVEfmt \20\0\0\0\1\0\1\0\42\126\0\0\104\254\0\0\2\0\20\0data\10\0\0\0' \
  >"$project/Glöckchen.wav"
printf '\0\0\0\0\0\0\0\0' >>"$project/Glöckchen.wav"
printf '[PassOverSound]\r\n1=Glöckchen.wav\r\n' >"$project/zelomar.ini"
checked=0
"$wine" "$out/checker/zelocheck.exe" --render "$names/Bildär" "$project" \
  >"$names/findings.txt" 2>&1 || checked=$?
if ((checked > 1)) || [[ ! -f "$names/Bildär/index.html" ]] ||
   grep -q 'Glöckchen.wav.*not exist\|Ã' "$names/findings.txt" ||
   ! grep -q "Klänge 菜单" "$names/findings.txt"; then
  echo "test-windows: zelocheck.exe on a folder named outside ASCII FAILED (status $checked):"
  cat "$names/findings.txt"
  ls "$names"
  status=1
else
  echo "test-windows: zelocheck.exe on a folder named outside ASCII passed under Wine"
fi
rm -rf "$names"

exes=()
for f in "${tests[@]}" "${programs[@]}"; do exes+=("$out/$f.exe"); done
scripts/check-windows-imports.sh "${exes[@]}" || status=1
scripts/check-layers.sh "$out" "$root" || status=1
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
