#!/usr/bin/env bash
# scripts/make-medium.sh on small projects: what goes on the medium and what
# stays behind, links followed or refused, the folders it refuses, a project
# zelocheck finds errors in, and the medium it makes starting through its
# autorun.sh.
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
mkdir -p "$project/sounds" "$project/art"
write_bmp "$project/art/menu1.bmp"
write_bmp "$project/menu1h.bmp"
# Links inside the project go on the medium as what they point to.
ln -s art/menu1.bmp "$project/menu1.bmp"
ln -s "$project/sounds" "$project/docs"
printf '[General]\r\nTitle=Tiny\r\n[Rectangles1]\r\n1=0,0,2,2\r\n[Executable1]\r\n1=readme.txt\r\n' \
  >"$project/zelomar.ini"
echo "read me" >"$project/readme.txt"
echo "not a wave" >"$project/sounds/extra.txt"
# Stands in for the Windows runner.
printf 'MZ windows runner' >"$work/zelomar.exe"
# Left by trying the menu in its folder: not for the medium.
for leftover in zelomar zelomar.exe autorun.sh autorun.inf autodbg.txt zelomar.ini.tmp.12.1 zelomar.ini.lock; do
  echo old >"$project/$leftover"
done
# Version control and editors' leftovers: not for the medium either.
mkdir -p "$project/.git/objects" "$project/sounds/.svn"
echo ref >"$project/.git/HEAD"
for leftover in zelomar.ini~ .zelomar.ini.swp '#readme.txt#' sounds/.extra.txt.swo; do
  echo old >"$project/$leftover"
done
ln -s nobody@host.1234 "$project/.#readme.txt"

out="$work/MY MEDIUM's [1]"
if ! "$make_medium" --runner "$probe" --windows-runner "$work/zelomar.exe" "$project" "$out" \
  >"$work/log" 2>&1; then
  fail "a clean project: $(cat "$work/log")"
fi
expected=$(printf '%s\n' art art/menu1.bmp autorun.inf autorun.sh docs docs/extra.txt menu1.bmp \
  menu1h.bmp readme.txt sounds sounds/extra.txt zelomar zelomar.exe zelomar.ini)
got=$(cd "$out" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "the medium holds [$got]"
links=$(find "$out" -type l)
[ -z "$links" ] || fail "the medium holds links: $links"
cmp -s "$project/art/menu1.bmp" "$out/menu1.bmp" || fail "a linked picture is not the file itself"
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

# Links that cannot go on a medium, and a FIFO: each is named, and nothing
# is copied.
mkdir -p "$work/shared"
cp "$project/zelomar.ini" "$work/shared/zelomar.ini"
bad_links=(
  "secret|/etc/shadow|the link secret points outside the project, to /etc/shadow"
  "etc|/etc|the link etc points outside the project, to /etc"
  "menu2.bmp|../shared/zelomar.ini|the link menu2.bmp points outside the project, to $work/shared/zelomar.ini"
  "sounds/gone.wav|nowhere.wav|the link sounds/gone.wav points to nothing (nowhere.wav)"
  "sounds/up|..|the link sounds/up points to a folder holding it"
  "sounds/pipe||sounds/pipe is neither a file nor a folder"
)
for case in "${bad_links[@]}"; do
  IFS='|' read -r name target reason <<<"$case"
  if [ -n "$target" ]; then ln -s "$target" "$project/$name"; else mkfifo "$project/$name"; fi
  expect_refusal "$name" "$reason" "$project" "$work/out-link"
  [ -z "$(ls -A "$work/out-link")" ] || fail "$name: files were copied"
  rm "$project/$name"
done
sed -i 's/^1=readme.txt/1=missing.sh/' "$project/zelomar.ini"
expect_refusal "a project with errors" "zelocheck found errors" "$project" "$work/out3"
grep -qF '"missing.sh" does not exist' "$work/log" || fail "zelocheck's finding is not shown"

finish make-medium
