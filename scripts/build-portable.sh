#!/usr/bin/env bash
# Builds the portable runner: zelomar compiled inside a Debian 11 root (glibc
# 2.31, GCC 10) with libstdc++ and libgcc linked in and FLTK static, so one
# binary starts on Debian 11, Ubuntu 20.04 and every later system with the X
# client libraries. The root is made once (build/roots/bullseye-build) and
# kept; later runs build incrementally in build/portable-build.
# Output: build/portable/zelomar. Prints the newest glibc symbol version and
# the libraries it needs, and fails if either keeps it from Debian 11.
# Needs the network the first time (deb.debian.org, or $DEBIAN_MIRROR).
# Usage: scripts/build-portable.sh   (as root: it runs debootstrap and chroot)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
suite=bullseye
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
sysroot=$root/build/roots/$suite-build
. "$root/scripts/mounts.sh"
build_dir=$root/build/portable-build
binary=$root/build/portable/zelomar
glibc_limit=2.31
# What building the runner needs: the compiler and build tools, FLTK's static
# library with the X libraries it links, SDL2's headers (the library is opened
# at run time) and libpng (configuring finds it for zelocheck).
packages=(g++ cmake ninja-build
          libfltk1.3-dev libx11-dev libxext-dev libxft-dev libxinerama-dev libxcursor-dev
          libxfixes-dev libxrender-dev libfontconfig1-dev libsdl2-dev libpng-dev)

say() { echo "build-portable: $*"; }
die() { echo "build-portable: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root: the build root is made with debootstrap and entered with chroot"

# Everything mounted below lives in a mount namespace of this script's own and
# goes with it, however the script ends; the trap unmounts in order all the
# same, and debootstrap's own mounts go too if it is killed.
if [ -z "${ZELOMAR_PORTABLE_NAMESPACE:-}" ]; then
  "$root/scripts/install-deps.sh" debootstrap binutils
  export ZELOMAR_PORTABLE_NAMESPACE=1
  exec unshare --mount --propagation private "$BASH" "$0" "$@"
fi

# Making the root downloads and unpacks about 1 GB in silence for minutes:
# say how far it has got, every 20 seconds, until `progress_done`.
progress_pid=
progress() {
  ( while sleep 20; do say "$1: $(du -sm "$sysroot" 2>/dev/null | cut -f1) MB in the root so far"; done ) &
  progress_pid=$!
}
progress_done() {
  [ -z "$progress_pid" ] || kill "$progress_pid" 2>/dev/null || true
  progress_pid=
}

mounted=()
unmount_all() {
  progress_done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" || umount --lazy "${mounted[i]}"
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 1' INT TERM HUP
mount_at() { # mount_at TARGET MOUNT-ARGUMENTS...
  mkdir -p "$1"
  mount "${@:2}" "$1"
  mounted+=("$1")
}
in_root() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive chroot "$sysroot" "$@"
}

# One run at a time makes, changes or builds in the root.
mkdir -p "$(dirname "$sysroot")"
exec 9>"$sysroot.lock"
flock 9

# The root is ready once its stamp holds the package list; a root without a
# stamp is what an interrupted run left, and is made again.
stamp=$sysroot/.zelomar-build-root
if [ -d "$sysroot" ] && [ ! -f "$stamp" ]; then
  ! mounted_under "$sysroot" || die "$sysroot is half made but has mounts; unmount them first"
  say "$sysroot is half made (an interrupted run); making it again"
  rm -rf "$sysroot"
fi
if [ ! -d "$sysroot" ]; then
  say "making a Debian $suite root in $sysroot (once)"
  log=$sysroot.debootstrap.log
  progress "downloading and unpacking Debian $suite"
  debootstrap --variant=minbase "$suite" "$sysroot" "$mirror" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "debootstrap failed (whole log: $log)"; }
  progress_done
fi
# The host's devices, which debootstrap cannot make in a container.
mount_at "$sysroot/proc" -t proc proc
mount_at "$sysroot/dev" --bind /dev
if [ "$(cat "$stamp" 2>/dev/null)" != "${packages[*]}" ]; then
  say "installing the build tools in the root"
  # Until the install ends the root counts as half made, so nothing in it is
  # worth a disk sync. A fresh root has the package lists debootstrap read;
  # an older one may not.
  log=$sysroot.apt.log
  : >"$log"
  if [ -f "$stamp" ]; then
    rm "$stamp"
    in_root apt-get update -qq >>"$log" 2>&1 || { cat "$log" >&2; die "apt-get update failed"; }
  fi
  progress "installing the build tools"
  in_root apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io \
    "${packages[@]}" >>"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; die "installing the build tools failed (whole log: $log)"; }
  progress_done
  echo "${packages[*]}" >"$stamp"
fi

# Only a binary that passed every check below stands in build/portable.
rm -f "$binary"

# The tree at its own path, read-only, with only the build folder writable:
# messages name the real files.
mkdir -p "$build_dir"
mount_at "$sysroot$root" --bind "$root"
mount -o remount,bind,ro "$sysroot$root"
mount_at "$sysroot$build_dir" --bind "$build_dir"
# Hardened as the release build; glibc 2.31 fortifies at level 2 where 3 is
# asked for.
in_root cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZELOMAR_TESTS=OFF -DZELOMAR_BENCH=OFF \
  "-DCMAKE_EXE_LINKER_FLAGS=-static-libstdc++ -static-libgcc" >/dev/null
say "building the runner in the root"
in_root cmake --build "$build_dir" --target zelomar -- -j2
unmount_all

# What the binary asks of the system it starts on.
built=$build_dir/runner/zelomar
status=0
glibc=$(objdump -T "$built" | { grep -o 'GLIBC_[0-9][0-9.]*' || true; } | cut -d_ -f2 | sort -uV | tail -n 1)
[ -n "$glibc" ] || die "$built names no glibc version"
needed=$(readelf -dW "$built" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
say "zelomar: $(stat -c %s "$built") bytes"
say "needs glibc $glibc (at most $glibc_limit)"
say "needs ${needed//$'\n'/ }"
if [ "$(printf '%s\n' "$glibc" "$glibc_limit" | sort -V | tail -n 1)" != "$glibc_limit" ]; then
  echo "build-portable: glibc $glibc is newer than Debian 11's $glibc_limit" >&2
  status=1
fi
if grep -E '^(libstdc\+\+|libgcc_s)' <<<"$needed" >/dev/null; then
  echo "build-portable: links the C++ runtime dynamically, which Debian 11's may not satisfy" >&2
  status=1
fi
"$root/scripts/check-hardening.sh" "$build_dir" || status=1
[ $status -eq 0 ] || die "not portable; nothing written to $binary"
install -D -m 0755 "$built" "$binary"
say "$binary"
