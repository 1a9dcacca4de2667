#!/usr/bin/env bash
# Builds the Debian package build/package/zelomar_VERSION_amd64.deb: the
# three programs from the release build, the medium maker as zelomar-medium
# with the portable runner (scripts/build-portable.sh, as root, when it is
# not built yet; ZELOMAR_PORTABLE_RUNNER names another) and autorun.sh, the
# wizard's desktop entry, icons and AppStream data, the manual pages.
# Dependencies come from the binaries (dpkg-shlibdeps); SDL2, which the
# runner opens for sound when it is there, is recommended.
# Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
umask 022

scripts/install-deps.sh build-essential cmake ninja-build pkg-config dpkg-dev \
  libfltk1.3-dev libsdl2-dev libpng-dev imagemagick >&2
scripts/build.sh release zelomar zeloset zelocheck package_icons >&2

portable=${ZELOMAR_PORTABLE_RUNNER:-$root/build/portable/zelomar}
if [ ! -f "$portable" ]; then
  [ -z "${ZELOMAR_PORTABLE_RUNNER:-}" ] || { echo "package: no runner at $portable" >&2; exit 1; }
  scripts/build-portable.sh >&2 || { echo "package: the portable runner could not be built" >&2; exit 1; }
fi
windows_runner=$root/build/windows/runner/zelomar.exe

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
[ -n "$version" ] || { echo "package: no project version in build/release" >&2; exit 1; }
out=$root/build/package
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage"
DESTDIR=$stage cmake --install build/release --prefix /usr >/dev/null

install -D -m 0755 "$portable" "$stage/usr/lib/zelomar/zelomar"
if [ -f "$windows_runner" ]; then
  install -D -m 0644 "$windows_runner" "$stage/usr/lib/zelomar/zelomar.exe"
fi
for program in usr/bin/zelomar usr/bin/zeloset usr/bin/zelocheck usr/lib/zelomar/zelomar; do
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/$program"
done
gzip -9n "$stage"/usr/share/man/man1/*.1 "$stage/usr/share/doc/zelomar/changelog"

# What the binaries need, as Debian's own packages would depend on it.
shlibs=$out/shlibs
rm -rf "$shlibs"
mkdir -p "$shlibs/debian"
printf 'Source: zelomar\n\nPackage: zelomar\nArchitecture: amd64\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O \
  "$stage/usr/bin/zelomar" "$stage/usr/bin/zeloset" "$stage/usr/bin/zelocheck" \
  "$stage/usr/lib/zelomar/zelomar" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat >"$stage/DEBIAN/control" <<CONTROL
Package: zelomar
Version: $version
Architecture: amd64
Maintainer: The zelomar developers <developers@zelomar.org>
Installed-Size: $size
Depends: $depends
Recommends: libsdl2-2.0-0
Suggests: xdg-utils
Section: graphics
Priority: optional
Homepage: https://zelomar.org/
Description: picture-menu front end for CDs, DVDs and USB sticks
 An author draws each menu of a medium as a picture, and the same menu in
 its lit look. The wizard, zeloset, marks the buttons on the lit pictures
 and says what each does: open a program or document, change to another
 menu, close the menu.
 .
 zelomar shows the menus from the medium, lighting buttons under the mouse
 with a sound, and works from the keyboard too. zelocheck reports what
 would not work before the medium is made, and zelomar-medium lays a
 project out for a stick or an ISO image, with a runner that starts on any
 recent Linux desktop, also from media mounted without execute bits.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

deb=$out/zelomar_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package: made $deb" >&2
echo "$deb"
