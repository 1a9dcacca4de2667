#!/usr/bin/env bash
# Runs every benchmark program of a release build and checks its ratio targets.
# A program that misses a target is run once more before it counts as failed:
# a ratio measured while the machine is busy with something else can be off.
# Usage: bench/run.sh build/release
set -uo pipefail
dir=${1:?usage: bench/run.sh BUILD_DIR}
status=0
shopt -s nullglob
for b in "$dir"/bench/*_bench; do
  echo "== $(basename "$b")"
  if ! "$b" --benchmark_min_time=0.2; then
    echo "== $(basename "$b"): over target, measuring once more"
    "$b" --benchmark_min_time=0.2 || status=1
  fi
done
exit $status
