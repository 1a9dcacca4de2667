#!/usr/bin/env bash
# The layering check against a small tree of two rooms, base/ and picture/,
# built as our build builds (CMake, Ninja, the source root a public include
# folder). Each form of upward include a reading of the text could miss is
# planted in base/ at once: an angle-bracket include, "#  include", an
# indented include, and a file git does not know. The check must name each
# planted file and no other, fail on a file changed since the build, and
# pass once the plants are gone.
# Usage: upward_include_test.sh CHECK_LAYERS_SH
set -euo pipefail
check=${1:?usage: upward_include_test.sh CHECK_LAYERS_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src build=$work/build
mkdir -p "$src/base" "$src/picture"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cat >"$src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(layers CXX)
file(GLOB base_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/base/*.cpp)
add_library(base STATIC ${base_sources})
target_include_directories(base PUBLIC ${PROJECT_SOURCE_DIR})
add_library(picture STATIC picture/picture.cpp)
target_link_libraries(picture PUBLIC base)
EOF
printf '#pragma once\ninline int Base() { return 1; }\n' >"$src/base/base.h"
printf '#include "base/base.h"\nint Clean() { return Base(); }\n' >"$src/base/clean.cpp"
printf '#pragma once\n#include "base/base.h"\ninline int Picture() { return Base(); }\n' \
  >"$src/picture/picture.h"
printf '#include "picture/picture.h"\nint Shown() { return Picture(); }\n' >"$src/picture/picture.cpp"
git -C "$src" init -q
git -C "$src" add -A
git -C "$src" -c user.name=t -c user.email=t@t commit -qm tree

# file: its include line
plants=(
  'angle.cpp:#include <picture/picture.h>'
  'spaced.cpp:#  include "picture/picture.h"'
  'indented.cpp:  #include "picture/picture.h"'
  'uncommitted.cpp:#include "picture/picture.h"'
)
for plant in "${plants[@]}"; do
  file=${plant%%:*}
  printf '%s\nint %s() { return Picture(); }\n' "${plant#*:}" "${file%.cpp}" >"$src/base/$file"
done
# The first three are committed, as an include that slipped into the tree would be.
git -C "$src" add base/angle.cpp base/spaced.cpp base/indented.cpp
git -C "$src" -c user.name=t -c user.email=t@t commit -qm plants

cmake -S "$src" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null

out=$("$check" "$build" "$src" 2>&1) && fail "the check passed with upward includes"
for plant in "${plants[@]}"; do
  file=${plant%%:*}
  grep -qx "layering: base/$file: base may not include picture/picture.h" <<<"$out" ||
    fail "the check missed base/$file"
done
[ "$(grep -c '^layering: base/' <<<"$out")" = 4 ] || fail "the check named other files: $out"

# A file changed since the build may hold an include the record lacks.
rm "$src"/base/{angle,spaced,indented,uncommitted}.cpp
cmake --build "$build" >/dev/null
sleep 0.01
touch "$src/base/base.h"
out=$("$check" "$build" "$src" 2>&1) && fail "the check passed on a build older than its sources"
grep -q 'older than what they read: build it first' <<<"$out" || fail "no word of the old build: $out"

cmake --build "$build" >/dev/null
out=$("$check" "$build" "$src" 2>&1) || fail "the check failed on a clean tree: $out"

[ $failures = 0 ] && echo "upward includes: each form caught, the clean tree passes"
exit $((failures > 0))
