#!/bin/sh
# Starts medium/autorun.sh the ways a desktop or a user can, with a probe in
# the runner's place that prints where it thinks it is, its current folder
# and its arguments; and checks the one-line reasons it gives when the menu
# cannot start, and a medium mounted noexec.
# Usage: autorun_test.sh AUTORUN PROBE
set -u
autorun=$1 probe=$2
# shellcheck source=script_test.sh source-path=SCRIPTDIR
. "$(dirname "$0")/script_test.sh"

# A mount path with blanks, quotes, brackets and a $.
medium="$work/MY MENU's [1] \$x \"q\""
mkdir -p "$medium"
cp "$autorun" "$medium/autorun.sh"
chmod 0644 "$medium/autorun.sh"
expected=$(printf '%s\n%s\n%s' "$medium/zelomar" "$medium" "$medium")

# $1: what is tried; then the command, run from $work.
expect_start() {
  what=$1
  shift
  got=$(cd "$work" && DISPLAY=:999 "$@" 2>"$work/err")
  [ "$got" = "$expected" ] || fail "$what: printed [$got], stderr [$(cat "$work/err")]"
}
cp "$probe" "$medium/zelomar"
chmod 0755 "$medium/zelomar"
expect_start "runner with execute bits" dash "$medium/autorun.sh"
chmod 0644 "$medium/zelomar"
expect_start "runner without execute bits" dash "$medium/autorun.sh"
# shellcheck disable=SC2016 # expanded by the inner shell
expect_start "started from the medium's folder" sh -c 'cd "$1" && dash autorun.sh' sh "$medium"

# A medium folder named "-" (cd - is the previous folder) and one whose
# name ends in a newline ($(...) drops it), started by a relative path.
for odd in - "MENU
"; do
  mkdir "$work/$odd"
  cp "$autorun" "$work/$odd/autorun.sh"
  cp "$probe" "$work/$odd/zelomar"
  got=$(cd "$work" && DISPLAY=:999 dash -- "$odd/autorun.sh" 2>"$work/err")
  want=$(printf '%s\n%s\n%s' "$work/$odd/zelomar" "$work/$odd" "$work/$odd")
  [ "$got" = "$want" ] || fail "a medium named [$odd]: printed [$got], stderr [$(cat "$work/err")]"
done

# $1: what is tried; $2: the reason expected on stderr. Run without a way
# to show a window, so nothing pops up on the machine running the tests.
expect_refusal() {
  what=$1 reason=$2
  out=$(cd "$work" && env PATH=/usr/bin:/bin DISPLAY="${display-:999}" dash "$medium/autorun.sh" 2>&1 >/dev/null)
  code=$?
  [ $code -eq 1 ] || fail "$what: exit code $code"
  [ "$out" = "autorun: $reason" ] || fail "$what: said [$out]"
}
display='' expect_refusal "no X display" "no X display to show the menu on (DISPLAY is not set)"
cp "$probe" "$medium/zelomar"
printf '\267' | dd of="$medium/zelomar" bs=1 seek=18 conv=notrunc 2>/dev/null
expect_refusal "another processor" "the menu is made for aarch64 computers; this one is $(uname -m)"
printf 'MZ not a Linux program' >"$medium/zelomar"
expect_refusal "not an ELF file" "the menu program $medium/zelomar is not a Linux program"
rm "$medium/zelomar"
expect_refusal "no runner" "the menu program $medium/zelomar is missing"

# A medium mounted noexec runs nothing, not even through the loader: the
# runner runs from a private copy in the user's runtime folder, on the
# medium's folder, and the copy goes when it ends. Root only: a tmpfs in a
# mount namespace of the test's own; mountinfo escapes the blanks and the
# newline of its path.
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
  noexec="$work/NOEXEC MENU's [2]
x"
  runtime=$work/runtime
  mkdir -p "$noexec" "$runtime"
  chmod 0700 "$runtime"
  # shellcheck disable=SC2016 # expanded by the inner shell
  got=$(unshare -m --propagation private sh -c '
    mount -t tmpfs -o noexec tmpfs "$1" || exit 9
    cp "$2" "$1/autorun.sh" && cp "$3" "$1/zelomar" && chmod 0755 "$1/zelomar" || exit 9
    cd / && DISPLAY=:999 XDG_RUNTIME_DIR=$4 dash "$1/autorun.sh"' \
    sh "$noexec" "$autorun" "$probe" "$runtime" 2>"$work/err")
  case $got in
    "$runtime/zelomar."*"/zelomar
$noexec
$noexec") ;;
    *) fail "noexec medium: printed [$got], stderr [$(cat "$work/err")]" ;;
  esac
  [ -z "$(ls -A "$runtime")" ] || fail "noexec medium: the runner's copy was left behind"
else
  echo "autorun: a medium mounted noexec needs root to be made; not tried"
fi

finish autorun
