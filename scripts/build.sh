#!/usr/bin/env bash
# Configures and builds one flavour into build/<flavour>.
# Usage: scripts/build.sh release|test|distro|fuzz|windows [ninja targets...]
#   release: optimised, with the benchmarks
#   test:    Debug under AddressSanitizer and UBSan
#   distro:  the pure libraries as distributions build packages (Release at
#            -O2, no sanitizers, no desktop backend)
#   fuzz:    the libFuzzer targets, built by clang with AddressSanitizer and
#            UBSan (scripts/fuzz.sh runs them)
#   windows: zelomar.exe, zeloset.exe and zelocheck.exe cross-built with
#            mingw-w64 (Release, the Win32 backend), and the tests that run
#            under Wine (scripts/test-windows.sh runs them)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:?usage: build.sh release|test|distro|fuzz|windows [targets...]}
shift
case "$flavour" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release -DZELOMAR_BENCH=ON) ;;
  test)    flags=(-DCMAKE_BUILD_TYPE=Debug -DZELOMAR_SANITIZE=ON) ;;
  distro)  flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DZELOMAR_DESKTOP=OFF) ;;
  fuzz)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang
                  -DCMAKE_CXX_COMPILER=clang++ -DZELOMAR_FUZZ=ON -DZELOMAR_DESKTOP=OFF
                  -DZELOMAR_TESTS=OFF) ;;
  windows) flags=(-DCMAKE_BUILD_TYPE=Release
                  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake") ;;
  *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" -- "$@"
