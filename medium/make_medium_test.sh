#!/usr/bin/env bash
# scripts/make-medium.sh on small projects: what goes on the medium and what
# stays behind, the folders it refuses, a project zelocheck finds errors in,
# and the medium it makes starting through its autorun.sh.
# Usage: make_medium_test.sh MAKE_MEDIUM ZELOCHECK PROBE
set -u
make_medium=$1 checker=$2 probe=$3
# shellcheck source=script_test.sh source-path=SCRIPTDIR
. "$(dirname "$0")/script_test.sh"
export ZELOMAR_CHECKER=$checker

# A 2 x 2 picture, 24 bits, rows padded to 8 bytes.
write_bmp() {
  printf 'BM\106\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\002\0\0\0\002\0\0\0\001\0\030\0' >"$1"
  printf '\0\0\0\0\020\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >>"$1"
  printf '\0\0\377\0\377\0\0\0\0\0\377\0\377\0\0\0' >>"$1"
}
project="$work/my project"
mkdir -p "$project/sounds"
write_bmp "$project/menu1.bmp"
write_bmp "$project/menu1h.bmp"
printf '[General]\r\nTitle=Tiny\r\n[Rectangles1]\r\n1=0,0,2,2\r\n[Executable1]\r\n1=readme.txt\r\n' \
  >"$project/zelomar.ini"
echo "read me" >"$project/readme.txt"
echo "not a wave" >"$project/sounds/extra.txt"
# Stands in for the Windows runner.
printf 'MZ windows runner' >"$work/zelomar.exe"
# Left by trying the menu in its folder: not for the medium.
for leftover in zelomar zelomar.exe autorun.sh autorun.inf autodbg.txt zelomar.ini.tmp.12.1; do
  echo old >"$project/$leftover"
done

out="$work/MY MEDIUM's [1]"
if ! "$make_medium" --runner "$probe" --windows-runner "$work/zelomar.exe" "$project" "$out" \
  >"$work/log" 2>&1; then
  fail "a clean project: $(cat "$work/log")"
fi
expected=$(printf '%s\n' autorun.inf autorun.sh menu1.bmp menu1h.bmp readme.txt sounds \
  sounds/extra.txt zelomar zelomar.exe zelomar.ini)
got=$(cd "$out" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "the medium holds [$got]"
cmp -s "$probe" "$out/zelomar" || fail "the runner on the medium is not the one given"
cmp -s "$work/zelomar.exe" "$out/zelomar.exe" || fail "the Windows runner is not the one given"
[ "$(cat "$out/autorun.inf")" = "$(printf '[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\nlabel=Tiny\r')" ] ||
  fail "autorun.inf reads [$(cat -A "$out/autorun.inf")]"
if [ ! -x "$out/zelomar" ] || [ ! -x "$out/autorun.sh" ]; then
  fail "runner and autorun.sh lack execute bits"
fi
started=$(DISPLAY=:999 sh "$out/autorun.sh" 2>&1)
[ "$started" = "$(printf '%s\n%s\n%s' "$out/zelomar" "$out" "$out")" ] ||
  fail "the medium's autorun.sh started [$started]"

# $1: what is tried; $2: text the refusal must hold; then the arguments.
expect_refusal() {
  local what=$1 reason=$2
  shift 2
  if "$make_medium" --runner "$probe" --windows-runner none "$@" >"$work/log" 2>&1; then
    fail "$what: made a medium"
  elif ! grep -qF -- "$reason" "$work/log"; then
    fail "$what: said [$(cat "$work/log")]"
  fi
}
expect_refusal "an OUT with files" "already holds files" "$project" "$out"
expect_refusal "an OUT inside the project" "cannot be inside the project" "$project" "$project/medium"
mkdir "$work/empty"
expect_refusal "no zelomar.ini" "has no zelomar.ini" "$work/empty" "$work/out2"
sed -i 's/^1=readme.txt/1=missing.sh/' "$project/zelomar.ini"
expect_refusal "a project with errors" "zelocheck found errors" "$project" "$work/out3"
grep -qF '"missing.sh" does not exist' "$work/log" || fail "zelocheck's finding is not shown"

finish make-medium
