#!/usr/bin/env bash
# The long soak: random messages against the headless runner, every pixel
# checked against a model after each, memory watched. Built as distributions
# build (-O2, no sanitizers), so the peak resident size is the program's own.
# Usage: scripts/soak.sh [MESSAGES]   (1,000,000 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
messages=${1:-1000000}
"$root/scripts/build.sh" distro hardening_tests
ZELOMAR_SOAK_MESSAGES=$messages "$root/build/distro/tests/hardening/hardening_tests" \
  --gtest_filter='Soak.*'
