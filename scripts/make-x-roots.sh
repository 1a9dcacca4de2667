#!/usr/bin/env bash
# Makes, or reuses, minimal Debian roots that hold only the X client libraries
# and an unprivileged user: build/roots/<suite>-x, where the medium test
# starts the portable runner as on a bare desktop of that release.
#
# A root is made as <name>.part and renamed once complete, with a stamp
# saying how it was made; anything else under the name (an interrupted run,
# an older recipe) is made again. The roots are made side by side.
# Needs root and the network (deb.debian.org, or $DEBIAN_MIRROR).
# Usage: scripts/make-x-roots.sh [SUITE...]   (default: bullseye bookworm)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
roots=$root/build/roots
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
libs=libx11-6,libxft2,libfontconfig1,libxinerama1,libxcursor1,libxfixes3,libxrender1,libxext6
user=user
uid=1000
[ $# -gt 0 ] || set -- bullseye bookworm

[ "$(id -u)" -eq 0 ] || { echo "make-x-roots: making a root needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null ||
  { echo "make-x-roots: debootstrap not found; run scripts/install-deps.sh" >&2; exit 1; }

. "$root/scripts/mounts.sh"

make_root() {
  local suite=$1
  local dir=$roots/$suite-x
  local recipe="debootstrap --variant=minbase --include=$libs $suite $mirror; user $user ($uid)"
  if [ "$(cat "$dir/.made-by" 2>/dev/null)" = "$recipe" ]; then
    echo "make-x-roots: $dir is ready"
    return
  fi
  local d
  for d in "$dir" "$dir.part"; do
    if mounted_under "$d"; then
      echo "make-x-roots: something is mounted under $d; unmount it, then run again" >&2
      return 1
    fi
    rm -rf "$d"
  done
  echo "make-x-roots: making $dir (log in $dir.log)"
  # debootstrap mounts /proc and /sys in the root while it installs; in a
  # mount namespace of its own those mounts end with it, even when it is
  # interrupted, and never show under build/.
  if ! unshare --mount --propagation private \
    debootstrap --variant=minbase --include="$libs" "$suite" "$dir.part" "$mirror" \
    >"$dir.log" 2>&1; then
    echo "make-x-roots: debootstrap $suite failed; the end of $dir.log:" >&2
    tail -n 20 "$dir.log" >&2
    return 1
  fi
  chroot "$dir.part" useradd --uid "$uid" --create-home --shell /bin/sh "$user"
  printf '%s\n' "$recipe" >"$dir.part/.made-by"
  mv "$dir.part" "$dir"
  echo "make-x-roots: $dir is ready"
}

mkdir -p "$roots"
# One run at a time: a run left going by an interrupted caller finishes first.
exec 9>"$roots/.lock"
flock 9
pids=()
for suite in "$@"; do
  make_root "$suite" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
