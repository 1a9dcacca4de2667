#!/usr/bin/env bash
# The Debian package as an author gets it. Its desktop entry, AppStream data
# and manual pages pass their validators and lintian finds no error; then,
# as root, it is installed with apt-get into a copy of the minimal Debian 12
# root (an overlay: the root itself is never written), where zelocheck checks
# the demo, zelomar-medium makes a medium of it as an unprivileged user, the
# runner starts from that medium on this machine's Xvfb and shows menu 1
# exactly as its picture, and the wizard started by its desktop entry's Exec
# line opens its window.
#
# The Debian packages the installation pulls in are kept in
# build/package-test-cache, so later runs need the network only when the
# package's dependencies change or Debian's archive moved on.
# Usage: scripts/test-package.sh [DEB]   (DEB: made by scripts/package.sh when not given)
# ZELOMAR_TEST_ROOTS names the folder holding bookworm-x (default build/roots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/mounts.sh

scripts/install-deps.sh lintian desktop-file-utils appstream man-db xvfb xdotool imagemagick >&2
failures=0
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  failures=$((failures + 1))
}

if [ $# -gt 0 ]; then
  deb=$1
elif [ "$(id -u)" -ne 0 ] && [ ! -f "${ZELOMAR_PORTABLE_RUNNER:-build/portable/zelomar}" ]; then
  echo "package test: skipped: no portable runner, and only root builds one" >&2
  exit 0
else
  deb=$(scripts/package.sh | tail -n 1)
fi
scripts/build.sh release demo_project >/dev/null

work=$(mktemp -d /var/tmp/zelomar-package-test.XXXXXX)
cleanup() {
  if mounted_under "$work"; then
    echo "package test: something is still mounted under $work; left in place" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
files=$work/files
dpkg-deb -x "$deb" "$files"

# The files desktops, software centres and man read.
for entry in "$files"/usr/share/applications/*.desktop; do
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
done
for data in "$files"/usr/share/metainfo/*.xml; do
  out=$(appstreamcli validate --no-net "$data" 2>&1) || fail "appstreamcli: $out"
done
pages=0
for page in "$files"/usr/share/man/man1/*.1.gz; do
  pages=$((pages + 1))
  out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) ||
    fail "man -l $(basename "$page"): failed"
  [ -z "$out" ] || fail "man -l $(basename "$page"): $out"
done
[ $pages = 4 ] || fail "the package holds $pages manual pages, not 4"
# Lintian's errors fail; its warnings are printed for whoever reads the log.
lintian_status=0
out=$(lintian --fail-on error "$deb" 2>&1) || lintian_status=$?
out=$(grep -v '^running with root privileges' <<<"$out" || true)
if [ $lintian_status -ne 0 ]; then
  fail "lintian: $out"
elif [ -n "$out" ]; then
  printf 'lintian says (no errors):\n%s\n' "$out" >&2
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "package test: not root: the installation in the Debian 12 root is skipped" >&2
else
  base=${ZELOMAR_TEST_ROOTS:-$root/build/roots}/bookworm-x
  if [ ! -f "$base/.made-by" ]; then
    fail "no finished Debian 12 root at $base (scripts/make-x-roots.sh makes it)"
  else
    cache=$root/build/package-test-cache
    # Its own mounts, gone with the namespace however the run ends.
    unshare --mount --propagation private \
      bash "$root/packaging/test-in-root.sh" "$base" "$deb" "$work" "$cache" \
      "$root/build/release/examples/demo" || fail "in the Debian 12 root (above)"
  fi
fi

if [ $failures -gt 0 ]; then
  echo "package test: $failures failed" >&2
  exit 1
fi
echo "package test: $(basename "$deb") passed"
