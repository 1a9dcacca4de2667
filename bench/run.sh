#!/usr/bin/env bash
# Runs every benchmark program of a release build and checks its ratio targets.
# Usage: bench/run.sh build/release
set -uo pipefail
dir=${1:?usage: bench/run.sh BUILD_DIR}
status=0
shopt -s nullglob
for b in "$dir"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
