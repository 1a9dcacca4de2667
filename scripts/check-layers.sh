#!/usr/bin/env bash
# Checks that every room includes only the rooms below it (ARCHITECTURE.md):
# a header from a higher room, or a backend's header outside the backend and
# the programs' main(), fails the check with the offending line.
# Usage: scripts/check-layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# room: the rooms its product code may include (itself always).
declare -A allowed=(
  [base]="base"
  [project]="base"
  [dib]="base"
  [platform]="base dib"
  [picture]="base project dib platform"
  [app]="base project dib platform picture"
  [runner]="base project dib platform picture app"
  [wizard]="base project dib platform picture app"
  [checker]="base project dib platform picture app"
  [packaging]="base project dib platform picture app wizard"
)

status=0
while IFS= read -r file; do
  room=${file%%/*}
  [ -n "${allowed[$room]+x}" ] || continue
  is_test=0
  case "$file" in *_tests.cpp | *_fixture.h | */tests/*) is_test=1 ;; esac
  while IFS=: read -r line text; do
    target=$(sed -n 's/^#include "\([^/"]*\)\/.*/\1/p' <<<"$text")
    path=$(sed -n 's/^#include "\([^"]*\)".*/\1/p' <<<"$text")
    [ -n "$target" ] || continue
    ok=0
    for r in $room ${allowed[$room]}; do [ "$target" = "$r" ] && ok=1; done
    # Tests may use the test support and run on the headless backend.
    if [ $is_test = 1 ] && { [ "$target" = tests ] || [[ $path == platform/headless/* ]]; }; then ok=1; fi
    # A backend is chosen only by a program's main() and by the backends.
    if [[ $path == platform/headless/* || $path == platform/desktop/* ]]; then
      case "$file" in
        "${path%/*}"/* | */main.cpp) ;;
        *) [ $is_test = 1 ] && [[ $path == platform/headless/* ]] || ok=0 ;;
      esac
    fi
    # Test support is for tests only.
    [ "$target" = tests ] && [ $is_test = 0 ] && ok=0
    if [ $ok = 0 ]; then
      echo "layering: $file:$line: $room may not include \"$path\""
      status=1
    fi
  done < <(grep -n '^#include "' "$file" || true)
done < <(git ls-files '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||')
[ $status = 0 ] && echo "layering: every room includes only the rooms below it"
exit $status
