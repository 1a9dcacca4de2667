#!/usr/bin/env bash
# Runs every benchmark program of a release build and checks its ratio targets
# (each program takes its repetitions and their interleaving from
# bench/ratio_main.cpp).
# A program that misses a target is run once more before it counts as failed:
# a ratio measured while the machine is busy with something else can be off.
# Usage: bench/run.sh build/release
set -uo pipefail
dir=${1:?usage: bench/run.sh BUILD_DIR}
status=0
list=$dir/bench/programs
[ -f "$list" ] || { echo "bench/run.sh: $list is missing: build $dir with the benchmarks" >&2; exit 2; }
mapfile -t programs <"$list"
for b in "${programs[@]}"; do
  echo "== $(basename "$b")"
  if ! "$b"; then
    echo "== $(basename "$b"): over target, measuring once more"
    "$b" || status=1
  fi
done
exit $status
