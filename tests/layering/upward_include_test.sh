#!/usr/bin/env bash
# The layering check against a small tree of two rooms, base/ and picture/,
# built as our build builds (CMake, Ninja, the source root a public include
# folder, objects named .obj as mingw names them). Each fault the check
# must find is planted at once: upward includes a reading of the text could
# miss (an angle-bracket include, "#  include", an indented include, a file
# git does not know), a header that only it includes upward, a header that
# does not compile alone, windows.h outside its files, and code in a room
# the table does not name. The check must name each planted file and no
# other, fail on a file changed since the build and on a build with no
# objects, and pass once the plants are gone.
# Usage: upward_include_test.sh CHECK_LAYERS_SH
set -euo pipefail
check=${1:?usage: upward_include_test.sh CHECK_LAYERS_SH}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
src=$work/src build=$work/build
mkdir -p "$src/base" "$src/picture" "$src/extra" "$work/system"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

printf '# Map\n\n```rooms\nbase:\npicture: base\n```\n' >"$src/ARCHITECTURE.md"
# The Windows API's header as a stand-in: only its name counts.
printf '#pragma once\ninline int WinApi() { return 3; }\n' >"$work/system/windows.h"
echo 'set(CMAKE_CXX_OUTPUT_EXTENSION .obj)' >"$src/objects_as_mingw_names_them.cmake"
cat >"$src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.20)
set(CMAKE_USER_MAKE_RULES_OVERRIDE \${CMAKE_CURRENT_LIST_DIR}/objects_as_mingw_names_them.cmake)
project(layers CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
include_directories(SYSTEM $work/system)
file(GLOB base_sources CONFIGURE_DEPENDS \${PROJECT_SOURCE_DIR}/base/*.cpp)
add_library(base STATIC \${base_sources})
target_include_directories(base PUBLIC \${PROJECT_SOURCE_DIR})
add_library(picture STATIC picture/picture.cpp)
target_link_libraries(picture PUBLIC base)
file(GLOB extra_sources CONFIGURE_DEPENDS \${PROJECT_SOURCE_DIR}/extra/*.cpp)
if(extra_sources)
  add_library(extra STATIC \${extra_sources})
  target_link_libraries(extra PUBLIC base)
endif()
EOF
printf '#pragma once\ninline int Base() { return 1; }\n' >"$src/base/base.h"
printf '#include "base/base.h"\nint Clean() { return Base(); }\n' >"$src/base/clean.cpp"
# The per-system file may read windows.h.
printf '#include <windows.h>\nint System() { return WinApi(); }\n' >"$src/base/system_windows.cpp"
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
# A header no object includes, reaching up; one that needs an include it lacks.
printf '#pragma once\n#include "picture/picture.h"\n' >"$src/base/lonely.h"
printf '#pragma once\ninline std::string Name() { return "x"; }\n' >"$src/base/unfinished.h"
printf '#include <windows.h>\nint Shared() { return WinApi(); }\n' >"$src/base/shared.cpp"
printf '#include "base/base.h"\nint Extra() { return Base(); }\n' >"$src/extra/extra.cpp"

cmake -S "$src" -B "$build" -G Ninja >/dev/null
cmake --build "$build" >/dev/null

out=$("$check" "$build" "$src" 2>&1) && fail "the check passed with upward includes"
expected=()
for plant in "${plants[@]}"; do
  expected+=("layering: base/${plant%%:*}: base may not include picture/picture.h")
done
expected+=(
  "layering: base/lonely.h: base may not include picture/picture.h"
  "layering: base/unfinished.h: does not compile on its own: *"
  "layering: base/shared.cpp: reads $work/system/windows.h (only *"
  "layering: extra/extra.cpp: the room extra/ is in no layer of ARCHITECTURE.md"
)
for line in "${expected[@]}"; do
  found=0
  while IFS= read -r said; do
    # shellcheck disable=SC2053
    [[ $said == $line ]] && found=1
  done <<<"$out"
  [ $found = 1 ] || fail "the check did not say: $line"
done
[ "$(grep -c '^layering: ' <<<"$out")" = ${#expected[@]} ] || fail "the check named other files: $out"

# A file changed since the build may hold an include the record lacks.
rm "$src"/base/{angle,spaced,indented,uncommitted,shared}.cpp "$src"/base/{lonely,unfinished}.h
rm -r "$src/extra"
cmake --build "$build" >/dev/null
sleep 0.01
touch "$src/base/base.h"
out=$("$check" "$build" "$src" 2>&1) && fail "the check passed on a build older than its sources"
grep -q 'older than what they read: build it first' <<<"$out" || fail "no word of the old build: $out"

cmake --build "$build" >/dev/null
out=$("$check" "$build" "$src" 2>&1) || fail "the check failed on a clean tree: $out"

# A build of nothing is no pass.
empty=$work/empty
mkdir -p "$empty/src"
printf 'cmake_minimum_required(VERSION 3.20)\nproject(none NONE)\n' >"$empty/src/CMakeLists.txt"
cp "$src/ARCHITECTURE.md" "$empty/src/"
cmake -S "$empty/src" -B "$empty/build" -G Ninja >/dev/null
cmake --build "$empty/build" >/dev/null
out=$("$check" "$empty/build" "$empty/src" 2>&1) && fail "the check passed on a build with no objects"
grep -q 'no object of' <<<"$out" || fail "no word of the empty build: $out"

[ $failures = 0 ] && echo "layering check: each planted fault caught, the clean tree passes"
exit $((failures > 0))
