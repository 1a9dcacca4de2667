#!/bin/sh
# Starts the menu of the medium this file sits on. Desktops that follow the
# freedesktop.org autostart rules offer to run it when the medium is
# mounted; it can also be started by hand: sh /path/to/medium/autorun.sh
#
# Removable media are often mounted without execute bits, so the runner is
# started through the system's dynamic loader when it cannot be run itself.
# A medium mounted noexec lets no program run from it, not even through the
# loader: the runner is then copied to a private folder of the user's and
# started from there on the medium's folder.
# Plain POSIX sh: the medium may be opened on any Linux desktop.

runner_name=zelomar

# Says why the menu cannot start: one line on stderr, and in a window when
# the desktop offers one.
fail() {
  printf '%s\n' "autorun: $1" >&2
  if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
    xmessage -center "$1" >/dev/null 2>&1 &
  elif command -v notify-send >/dev/null 2>&1; then
    notify-send "Menu" "$1" >/dev/null 2>&1 &
  fi
  exit 1
}

# The folder $1 as an absolute path without links, in $folder, whatever
# characters it holds: "./" keeps cd from taking a folder named "-" for the
# previous one, and the x keeps $(...) from dropping newlines that end it.
physical_folder() {
  case $1 in
    /*) folder=$1 ;;
    *) folder=./$1 ;;
  esac
  folder=$(cd -P -- "$folder" && pwd -P && echo x) || return 1
  folder=${folder%?x}
}

# The medium's folder, absolute, whatever characters its mount path holds.
case $0 in
  /*/*) here=${0%/*} ;;
  /*) here=/ ;;
  */*) here=${0%/*} ;;
  *) here=. ;;
esac
physical_folder "$here" || fail "cannot find the medium's folder from $0"
medium=$folder
runner=$medium/$runner_name

[ -f "$runner" ] || fail "the menu program $runner is missing"
[ -r "$runner" ] || fail "the menu program $runner cannot be read"
[ -n "${DISPLAY:-}" ] || fail "no X display to show the menu on (DISPLAY is not set)"

# The runner's processor, from its ELF header (byte 18, the low byte of
# e_machine; every machine below fits in it), against this computer's.
magic=$(od -An -c -N4 -- "$runner" | tr -d ' ')
[ "$magic" = '177ELF' ] || fail "the menu program $runner is not a Linux program"
machine=$(od -An -tu1 -j18 -N1 -- "$runner" | tr -d ' ')
case $machine in
  62) wanted=x86_64 loaders='/lib64/ld-linux-x86-64.so.2' ;;
  183) wanted=aarch64 loaders='/lib/ld-linux-aarch64.so.1' ;;
  3) wanted=i686 loaders='/lib/ld-linux.so.2' ;;
  40) wanted=arm loaders='/lib/ld-linux-armhf.so.3 /lib/ld-linux.so.3' ;;
  *) wanted="machine $machine" loaders= ;;
esac
here_machine=$(uname -m)
case $wanted:$here_machine in
  x86_64:x86_64 | aarch64:aarch64 | aarch64:arm64 | i686:i?86 | i686:x86_64 | arm:arm*) ;;
  *) fail "the menu is made for $wanted computers; this one is $here_machine" ;;
esac

# True when the mount holding folder $1 forbids running programs: the
# options of the deepest mount over it (the last one listed, where mounts
# stack) hold noexec. /proc/self/mountinfo writes blanks, tabs, newlines and
# backslashes in a mount point in octal; the path reaches awk through the
# environment, where no escapes are read.
on_noexec_mount() {
  [ -r /proc/self/mountinfo ] || return 1
  AUTORUN_FOLDER=$1 awk '
    function unescape(s,   out, i) {
      out = ""
      while ((i = index(s, "\\")) > 0) {
        out = out substr(s, 1, i - 1) sprintf("%c", substr(s, i + 1, 1) * 64 + substr(s, i + 2, 1) * 8 + substr(s, i + 3, 1))
        s = substr(s, i + 4)
      }
      return out s
    }
    BEGIN { folder = ENVIRON["AUTORUN_FOLDER"]; best = -1 }
    {
      point = unescape($5)
      if (point == "/" || folder == point || index(folder, point "/") == 1) {
        if (length(point) >= best) { best = length(point); options = "," $6 "," }
      }
    }
    END { exit !(options ~ /,noexec,/) }' /proc/self/mountinfo
}

# Runs a copy of the runner from a folder only this user can enter, in the
# user's runtime folder or else the temporary one (where programs may run),
# removed when the menu ends.
run_private_copy() {
  for base in "${XDG_RUNTIME_DIR:-}" "${TMPDIR:-/tmp}" /tmp; do
    if [ -z "$base" ] || [ ! -d "$base" ] || [ ! -w "$base" ]; then continue; fi
    physical_folder "$base" || continue
    on_noexec_mount "$folder" && continue
    private=$(umask 077 && mktemp -d "$base/zelomar.XXXXXX") || continue
    trap 'rm -rf -- "$private"' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    if cp -- "$runner" "$private/$runner_name" && chmod 0700 "$private" "$private/$runner_name"; then
      status=0
      "$private/$runner_name" "$medium" || status=$?
      exit $status
    fi
    rm -rf -- "$private"
    trap - EXIT HUP INT TERM
  done
  fail "the medium does not allow programs to run from it (mounted noexec), and there is no folder to copy the menu program to (looked in ${XDG_RUNTIME_DIR:-\$XDG_RUNTIME_DIR} and ${TMPDIR:-/tmp})"
}

cd -- "$medium" || fail "cannot enter the medium's folder $medium"
if on_noexec_mount "$medium"; then
  run_private_copy
fi
if [ -x "$runner" ]; then
  exec "$runner" "$medium"
fi
for loader in $loaders; do
  if [ -x "$loader" ]; then
    exec "$loader" "$runner" "$medium"
  fi
done
fail "this system has no dynamic loader for $wanted programs (looked for: $loaders)"
