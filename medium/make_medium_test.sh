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
[ ! -e "$project/medium" ] || fail "a refused OUT was left behind"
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
  [ ! -e "$work/out-link" ] || fail "$name: the refused medium was left behind"
  rm "$project/$name"
done
# Names FAT or Windows cannot hold, or holds as one: each is named, and
# nothing is made.
small="$work/small"
mkdir -p "$small/docs"
write_bmp "$small/menu1.bmp"
printf '[General]\r\nTitle=Small\r\n' >"$small/zelomar.ini"
printf 'MZ' >"$small/ZELOMAR.EXE"
printf '[autorun]\r\nopen=evil.exe\r\n' >"$small/Autorun.inf"
: >"$small/docs/Menü.txt"
: >"$small/docs/MENÜ.TXT"
: >"$small/docs/con.txt"
: >"$small/docs/what?"
: >"$small/docs/dot."
if "$make_medium" --runner "$probe" --windows-runner "$work/zelomar.exe" "$small" "$work/out-names" \
  >"$work/log" 2>&1; then
  fail "names FAT cannot hold: made a medium"
fi
for said in "ZELOMAR.EXE: is the same name to FAT and Windows as the medium's own zelomar.exe" \
  "Autorun.inf: is the same name to FAT and Windows as the medium's own autorun.inf" \
  "docs/MENÜ.TXT: is the same name" "docs/con.txt: is a device's name" \
  "docs/what?: holds \"?\"" "docs/dot.: ends in a dot" "6 name(s) cannot go on a medium"; do
  grep -qF -- "$said" "$work/log" || fail "names: [$said] not said in [$(cat "$work/log")]"
done
[ ! -e "$work/out-names" ] || fail "names: the refused medium was left behind"
rm "$small"/ZELOMAR.EXE "$small"/Autorun.inf "$small"/docs/*

# The label: a title with a byte Windows-1252 lacks (read as Windows reads
# it, a control character, left out), and one after a byte-order mark that
# is not ASCII (UTF-16 with a byte-order mark). The project and OUT have
# names a shell trips on: "-" (cd - is the previous folder) and a newline
# at the end ($(...) drops it), beside a folder without it.
mkdir -p "$work/-" "$work/existing"
cp -R "$small"/. "$work/-"
echo keep >"$work/existing/zelomar.ini"
printf '[General]\r\nTitle=Men\201\r\n' >"$work/-/zelomar.ini"
if ! (cd "$work" && "$make_medium" --runner "$probe" --windows-runner zelomar.exe -- - "existing
") >"$work/log" 2>&1; then
  fail "a project named - into an OUT ending in a newline: $(cat "$work/log")"
fi
[ "$(cat "$work/existing/zelomar.ini")" = keep ] || fail "the folder without the newline was written"
[ "$(cat "$work/existing
/autorun.inf")" = "$(printf '[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\nlabel=Men\r')" ] ||
  fail "autorun.inf for Men\\x81 reads [$(cat -A "$work/existing
/autorun.inf")]"
printf '\357\273\277[General]\r\nTitle=Menü 菜单 🎵\r\n' >"$work/-/zelomar.ini"
if ! (cd "$work" && "$make_medium" --runner "$probe" --windows-runner zelomar.exe -- - out-bom) \
  >"$work/log" 2>&1; then
  fail "a title after a byte-order mark: $(cat "$work/log")"
fi
label=$(iconv -f UTF-16 -t UTF-8 "$work/out-bom/autorun.inf" | tr -d '\r' | sed -n 's/^label=//p')
[ "$label" = "Menü 菜单 🎵" ] || fail "the label after a byte-order mark is [$label]"

# Links that form a lattice (ten levels, two links each to the level
# below) would copy the bottom 1024 times: refused with the figures, at
# once, and nothing made.
lattice="$work/lattice"
mkdir -p "$lattice/level10"
cp "$small/zelomar.ini" "$small/menu1.bmp" "$lattice/"
head -c 10000 /dev/zero >"$lattice/level10/data.bin"
for level in 9 8 7 6 5 4 3 2 1 0; do
  mkdir "$lattice/level$level"
  ln -s "../level$((level + 1))" "$lattice/level$level/a"
  ln -s "../level$((level + 1))" "$lattice/level$level/b"
done
expect_refusal "a lattice of links" "more than 4 times the project's" "$lattice" "$work/out-lattice"
grep -qF "the medium would hold 20470094 bytes in 2049 files" "$work/log" || fail "the lattice's figure: [$(cat "$work/log")]"
[ ! -e "$work/out-lattice" ] || fail "the lattice: the refused medium was left behind"

sed -i 's/^1=readme.txt/1=missing.sh/' "$project/zelomar.ini"
expect_refusal "a project with errors" "zelocheck found errors" "$project" "$work/out3"
grep -qF '"missing.sh" does not exist' "$work/log" || fail "zelocheck's finding is not shown"

finish make-medium
