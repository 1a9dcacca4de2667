#!/usr/bin/env bash
# Installs what is missing, builds the release runner and the demo project,
# makes them a medium in stage/demo (scripts/make-medium.sh, with this
# machine's runner), and starts the menu there as a desktop would, through
# the medium's autorun.sh.
# Usage: scripts/run-demo.sh   (needs a display; see the message otherwise)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
scripts/build.sh release zelomar zelocheck demo_project

runner=build/release/runner/zelomar
demo=build/release/examples/demo
stage=stage/demo
[ -x "$runner" ] || { echo "run-demo: $runner was not built" >&2; exit 1; }
[ -f "$demo/zelomar.ini" ] || { echo "run-demo: $demo was not made" >&2; exit 1; }

rm -rf "$stage"
scripts/make-medium.sh --runner "$runner" --windows-runner none "$demo" "$stage"

. scripts/display.sh
why=$(no_display_reason)
if [ -n "$why" ]; then
  echo "run-demo: no usable display ($why). The demo medium is in $root/$stage; start it on a desktop, or under a virtual one: xvfb-run -a scripts/run-demo.sh" >&2
  exit 2
fi

# Documents go to the desktop's opener; on a bare X server without one, show
# them in a plain message window instead.
if ! command -v xdg-open >/dev/null && [ -z "${ZELOMAR_OPENER:-}" ]; then
  opener=$root/stage/show-document.sh
  printf '#!/bin/sh\nexec xmessage -geometry -0+0 -file "$1"\n' >"$opener"
  chmod +x "$opener"
  export ZELOMAR_OPENER=$opener
fi

exec sh "$stage/autorun.sh"
