#!/usr/bin/env bash
# scripts/make-medium.sh installed as the package installs it, zelomar-medium
# in a prefix's bin/ with the runner in lib/zelomar/ and autorun.sh in
# share/zelomar/, away from any source tree: it takes those files and the
# zelocheck beside it, and builds nothing.
# Usage: installed_medium_test.sh MAKE_MEDIUM ZELOCHECK PROBE
set -u
make_medium=$1 checker=$2 probe=$3
# shellcheck source=script_test.sh source-path=SCRIPTDIR
. "$(dirname "$0")/script_test.sh"
unset ZELOMAR_CHECKER

prefix="$work/usr"
mkdir -p "$prefix/bin" "$prefix/lib/zelomar" "$prefix/share/zelomar"
cp "$make_medium" "$prefix/bin/zelomar-medium"
cp "$(dirname "$make_medium")/../medium/autorun.sh" "$prefix/share/zelomar/autorun.sh"
cp "$probe" "$prefix/lib/zelomar/zelomar"
ln -s "$checker" "$prefix/bin/zelocheck"

project="$work/my project"
mkdir -p "$project"
printf 'BM\106\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\002\0\0\0\002\0\0\0\001\0\030\0' >"$project/menu1.bmp"
printf '\0\0\0\0\020\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0' >>"$project/menu1.bmp"
printf '\0\0\377\0\377\0\0\0\0\0\377\0\377\0\0\0' >>"$project/menu1.bmp"
printf '[General]\r\nTitle=Tiny\r\n' >"$project/zelomar.ini"

# Through a link on PATH, as a user's own bin folder might hold it.
mkdir "$work/links"
ln -s "$prefix/bin/zelomar-medium" "$work/links/zelomar-medium"
out="$work/medium"
if ! (cd "$work" && PATH="$work/links:/usr/bin:/bin" zelomar-medium "$project" "$out") \
  >"$work/log" 2>&1; then
  fail "the installed command: $(cat "$work/log")"
fi
cmp -s "$probe" "$out/zelomar" || fail "the medium's runner is not the installed one"
cmp -s "$prefix/share/zelomar/autorun.sh" "$out/autorun.sh" || fail "autorun.sh is not the installed one"
grep -q "^zelomar-medium: $out is ready" "$work/log" || fail "it said [$(cat "$work/log")]"

# Without its runner it says so, and builds none.
rm "$prefix/lib/zelomar/zelomar"
if "$prefix/bin/zelomar-medium" "$project" "$work/medium2" >"$work/log" 2>&1; then
  fail "made a medium without a runner"
elif ! grep -qF "zelomar-medium: no runner at $prefix/lib/zelomar/zelomar" "$work/log"; then
  fail "without a runner it said [$(cat "$work/log")]"
fi
"$prefix/bin/zelomar-medium" >"$work/log" 2>&1
status=$?
if [ $status != 2 ] || ! grep -q '^usage: zelomar-medium \[--runner PATH\] \[--windows-runner PATH|none\] PROJECT OUT$' "$work/log"; then
  fail "no arguments: status $status, [$(cat "$work/log")]"
fi

finish installed-medium
