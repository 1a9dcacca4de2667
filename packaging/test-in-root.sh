#!/usr/bin/env bash
# The package installed with apt-get into an overlay of a Debian root, then
# used there as an author would (scripts/test-package.sh runs this in a mount
# namespace of its own; needs root). The root's downloads and package lists
# are kept in CACHE between runs.
# Usage: test-in-root.sh BASE_ROOT DEB WORK CACHE DEMO
set -euo pipefail
base=$1 deb=$2 work=$3 cache=$4 demo=$5
user=user home=/home/user
failures=0
fail() {
  printf 'FAIL: %s\n' "$1" >&2
  failures=$((failures + 1))
}

# The copy: changes go to upper/, the root stays as it is.
r=$work/merged
mkdir -p "$work/upper" "$work/overlay-work" "$r"
mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay-work" "$r"
mount -t proc proc "$r/proc"
mkdir -p "$cache/archives/partial" "$r/tmp/.X11-unix"
if [ ! -d "$cache/lists" ]; then
  mkdir -p "$cache/lists.part"
  cp -a "$base/var/lib/apt/lists/." "$cache/lists.part/"
  mv "$cache/lists.part" "$cache/lists"
fi
mount --bind "$cache/archives" "$r/var/cache/apt/archives"
mount --bind "$cache/lists" "$r/var/lib/apt/lists"
mount --bind /tmp/.X11-unix "$r/tmp/.X11-unix"
cp /etc/resolv.conf "$r/etc/resolv.conf"
cp "$deb" "$r/tmp/"

in_root() { chroot "$r" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
as_user() {
  chroot --userspec=$user:$user "$r" /usr/bin/env -i HOME=$home USER=$user LOGNAME=$user \
    LANG=C.UTF-8 PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="${DISPLAY:-}" SDL_AUDIODRIVER=dummy "$@"
}

# As an author installs it; lists older than the archive's files are
# fetched again once.
start=$EPOCHREALTIME
# The copy is thrown away: dpkg need not wait for each file to reach the disk.
install=(apt-get install -y -q -o Dpkg::Options::=--force-unsafe-io "/tmp/$(basename "$deb")")
if ! DEBIAN_FRONTEND=noninteractive in_root "${install[@]}" >"$work/apt.log" 2>&1; then
  in_root apt-get update -q >>"$work/apt.log" 2>&1 || true
  if ! DEBIAN_FRONTEND=noninteractive in_root "${install[@]}" >>"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    echo "FAIL: apt-get install of the package" >&2
    exit 1
  fi
fi
echo "package test: installed with apt-get in $(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $start }") s" \
  "($(grep -c '^Setting up' "$work/apt.log") packages set up)" >&2
in_root dpkg-query -W -f='${Status}\n' libsdl2-2.0-0 | grep -q 'install ok installed' ||
  fail "the recommended SDL2 was not installed"
version=$(in_root dpkg-query -W -f='${Version}' zelomar)
for program in zelomar zeloset zelocheck; do
  said=$(in_root "$program" --version 2>&1) || true
  [ "$said" = "$program $version" ] || fail "$program --version said [$said], not [$program $version]"
done

# The demo as the author's own folder; checked, then made a medium.
cp -r "$demo" "$r$home/demo"
in_root chown -R $user:$user "$home/demo"
out=$(as_user zelocheck "$home/demo" 2>&1) || fail "zelocheck on the demo: $out"
out=$(as_user zelomar-medium "$home/demo" "$home/medium" 2>&1) || fail "zelomar-medium: $out"
cmp -s "$r/usr/lib/zelomar/zelomar" "$r$home/medium/zelomar" ||
  fail "the medium's runner is not the installed portable one"

# This machine's X server, reached through its socket; it picks a free
# display number and says which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -- -"$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n 1 "$work/display")
export DISPLAY

# Waits up to $2 seconds for a window named exactly $1; prints its id.
window_named() {
  local _
  for _ in $(seq $(($2 * 5))); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 && return 0
    sleep 0.2
  done
  return 1
}

# The medium started as a desktop starts it: sh autorun.sh from its root.
setsid chroot --userspec=$user:$user "$r" /usr/bin/env -i HOME=$home USER=$user LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy ZELOMAR_OPENER=false \
  /bin/sh -c "cd $home/medium && exec /bin/sh ./autorun.sh" >"$work/runner.log" 2>&1 &
pids+=($!)
if ! window=$(window_named "Zelomar demo" 30); then
  fail "the runner on the medium shows no window: $(cat "$work/runner.log")"
else
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$r$home/medium/menu1.bmp" -depth 8 "rgb:$work/menu1.rgb"
  [ -s "$work/menu1.rgb" ] || fail "menu1.bmp could not be read"
  size=$(identify -format '%wx%h' "$r$home/medium/menu1.bmp")
  [ "${WIDTH}x$HEIGHT" = "$size" ] || fail "the runner's window is ${WIDTH}x$HEIGHT, menu 1 is $size"
  shown=
  for _ in $(seq 50); do
    xwd -root -silent | convert xwd:- -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -depth 8 "rgb:$work/shown.rgb"
    if cmp -s "$work/menu1.rgb" "$work/shown.rgb"; then shown=1; break; fi
    sleep 0.2
  done
  [ -n "$shown" ] || fail "the runner does not show menu 1 exactly as its picture"
fi

# The wizard as the desktop starts it: its entry's Exec line, %f a folder.
entry=$r/usr/share/applications/org.zelomar.zeloset.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
command=${exec_line//%f/$home\/demo}
setsid chroot --userspec=$user:$user "$r" /usr/bin/env -i HOME=$home USER=$user LANG=C.UTF-8 \
  PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
  /bin/sh -c "cd && exec $command" >"$work/wizard.log" 2>&1 &
pids+=($!)
window_named "Zelomar Wizard" 30 >/dev/null ||
  fail "[$exec_line] shows no wizard window: $(cat "$work/wizard.log")"

cleanup
trap - EXIT
exit $((failures > 0))
