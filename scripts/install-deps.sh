#!/usr/bin/env bash
# Installs the Debian packages the build, the demo and the tests need, once;
# with package names, only those (for a script that needs a few host tools).
# Usage: scripts/install-deps.sh [PACKAGE...]   (as root, or with sudo available)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libfltk1.3-dev libsdl2-dev libpng-dev
  xvfb xdotool openbox x11-apps x11-utils imagemagick sox fonts-dejavu-core chromium
  clang libclang-rt-14-dev
  debootstrap
  dpkg-dev lintian desktop-file-utils appstream man-db
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64 zlib1g-dev
)
if [ $# -gt 0 ]; then packages=("$@"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
