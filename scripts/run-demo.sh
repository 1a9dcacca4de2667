#!/usr/bin/env bash
# Installs what is missing, builds the release runner and the demo project,
# stages them together in stage/demo as they would sit on a medium, and
# starts the runner there.
# Usage: scripts/run-demo.sh   (needs a display; see the message otherwise)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh
scripts/build.sh release zelomar demo_project

runner=build/release/runner/zelomar
demo=build/release/examples/demo
stage=stage/demo
[ -x "$runner" ] || { echo "run-demo: $runner was not built" >&2; exit 1; }
[ -f "$demo/zelomar.ini" ] || { echo "run-demo: $demo was not made" >&2; exit 1; }

# The runner reads everything from its own folder and plays and launches by
# bare names, so it starts from a folder that holds it and the whole project.
rm -rf "$stage"
mkdir -p "$stage"
cp -a "$demo/." "$stage/"
cp "$runner" "$stage/zelomar"

. scripts/display.sh
why=$(no_display_reason)
if [ -n "$why" ]; then
  echo "run-demo: no usable display ($why). The demo is staged in $root/$stage; run it on a desktop, or under a virtual one: xvfb-run -a scripts/run-demo.sh" >&2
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

cd "$stage"
exec ./zelomar
