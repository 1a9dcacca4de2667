# Sourced by the script tests here: a scratch folder, $work, removed at exit;
# `fail` counts a failed case and says which; `finish NAME` ends the test.
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  failures=$((failures + 1))
}
finish() {
  [ $failures -eq 0 ] && echo "$1: every case passed"
  exit $((failures > 0))
}
