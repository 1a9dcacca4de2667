#!/usr/bin/env bash
# Installs what is missing, builds the release wizard, runner and checker,
# and starts the wizard on a menu project folder: FOLDER, or a new folder in stage/
# holding a copy of the demo's pictures (without their zelomar.ini), so that
# a menu can be authored at once.
# Usage: scripts/author.sh [FOLDER]   (needs a display; see the message otherwise)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-}
if [ -n "$folder" ]; then
  [ -d "$folder" ] || { echo "author: $folder is not a folder" >&2; exit 2; }
  folder=$(cd "$folder" && pwd)
fi
cd "$root"

scripts/install-deps.sh
scripts/build.sh release zeloset zelomar zelocheck demo_project

wizard=build/release/wizard/zeloset
runner=build/release/runner/zelomar
demo=build/release/examples/demo
[ -x "$wizard" ] || { echo "author: $wizard was not built" >&2; exit 1; }
[ -f "$(dirname "$wizard")/zeloset.bmp" ] \
  || { echo "author: the wizard's intro picture was not made" >&2; exit 1; }

if [ -z "$folder" ]; then
  # A new folder each time: never mark over an earlier project by accident.
  n=1
  while [ -e "stage/my-menu-$n" ]; do n=$((n + 1)); done
  folder=$root/stage/my-menu-$n
  mkdir -p "$folder"
  cp "$demo"/menu*.bmp "$folder/"
  echo "author: a new project in $folder with the demo's pictures"
fi

. scripts/display.sh
why=$(no_display_reason)
if [ -n "$why" ]; then
  echo "author: no usable display ($why). Run it on a desktop, or under a virtual one: xvfb-run -a scripts/author.sh $folder" >&2
  exit 2
fi

status=0
"$wizard" "$folder" || status=$?
echo "author: the menu is in $folder/zelomar.ini. Try it with the runner, check it, then make it a medium:"
printf '  %q %q\n' "$root/$runner" "$folder"
printf '  %q %q\n' "$root/build/release/checker/zelocheck" "$folder"
printf '  %q %q %q\n' "$root/scripts/make-medium.sh" "$folder" "$folder-medium"
echo "author: the last builds the portable runner the first time (as root, about 1 GB from"
echo "author: Debian's archive, minutes); for a quick trial with this computer's runner:"
printf '  %q --runner %q %q %q\n' "$root/scripts/make-medium.sh" "$root/$runner" "$folder" \
  "$folder-medium"
exit $status
