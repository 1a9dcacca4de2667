#!/bin/sh
# Starts a medium's autorun.sh inside a Debian root as a desktop does when a
# medium is inserted: the medium folder mounted read-only at MOUNT_POINT,
# the script run by /bin/sh (its file may lack execute bits) from the
# medium's root, as the unprivileged user "user", with a plain desktop
# environment and the X server of $DISPLAY.
#
# Everything is mounted in a mount namespace of its own, which ends with the
# last process in it: no mount outlives the run or shows outside it, so
# removing the root never deletes through a mount. Needs root.
# Usage: start-in-root.sh ROOT MEDIUM_FOLDER MOUNT_POINT
set -eu
if [ -z "${ZELOMAR_IN_NAMESPACE:-}" ]; then
  ZELOMAR_IN_NAMESPACE=1 exec unshare --mount --propagation private /bin/sh "$0" "$@"
fi
root=$1 medium=$2 at=$3
: "${DISPLAY:?start-in-root: DISPLAY is not set}"

mkdir -p "$root$at" "$root/tmp/.X11-unix"
mount --bind "$medium" "$root$at"
mount -o remount,bind,ro,nosuid,nodev "$root$at"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mount -t proc proc "$root/proc"
exec chroot --userspec=user:user "$root" /usr/bin/env -i \
  DISPLAY="$DISPLAY" HOME=/home/user USER=user LOGNAME=user LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin \
  /bin/sh -c 'cd "$1" && exec /bin/sh "$1/autorun.sh"' sh "$at"
