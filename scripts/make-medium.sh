#!/usr/bin/env bash
# Lays out a menu project as a medium: a folder whose contents go to the root
# of a USB stick or into an ISO image. It holds the project's pictures,
# sounds, programs, documents and zelomar.ini, the portable runner as
# `zelomar`, and `autorun.sh`, which starts the menu on Linux desktops
# (through the dynamic loader when the medium has no execute bits); beside
# them the Windows runner `zelomar.exe` and `autorun.inf`, which names it
# for Windows. Links are copied as what they point to, which must be inside
# the project; version control, editors' backups and the runner's leftovers
# stay behind. The result is checked with zelocheck; errors stop it.
#
# Usage: scripts/make-medium.sh [--runner PATH] [--windows-runner PATH|none] PROJECT OUT
#   PROJECT  the project's folder (as the wizard left it)
#   OUT      the medium's folder; made, and must be new or empty
#   --runner the runner to put on the medium; by default the portable one,
#            built by scripts/build-portable.sh when it is not there yet
#            (as root, about 1 GB from Debian's archive, minutes)
#   --windows-runner  the Windows runner; by default build/windows's (the
#            installed one for zelomar-medium), built by scripts/build.sh
#            windows when it is not there yet; "none", or one that cannot be
#            had, makes a medium for Linux only
# ZELOMAR_CHECKER names a zelocheck to use instead of the release build's.
#
# The package installs this script as zelomar-medium; it then takes what it
# lays out from beside itself (BIN/../lib/zelomar, BIN/../share/zelomar,
# zelocheck in BIN) and builds nothing.
set -euo pipefail
self=$(readlink -f -- "$0")
bin=$(dirname -- "$self")
command_name=$(basename -- "$0" .sh)
if [ -f "$bin/../share/zelomar/autorun.sh" ]; then
  installed=1
  prefix=$(cd -- "$bin/.." && pwd)
  portable_runner=$prefix/lib/zelomar/zelomar
  autorun=$prefix/share/zelomar/autorun.sh
else
  installed=
  root=$(cd -- "$bin/.." && pwd)
  portable_runner=$root/build/portable/zelomar
  autorun=$root/medium/autorun.sh
fi

usage() {
  echo "usage: $command_name [--runner PATH] [--windows-runner PATH|none] PROJECT OUT" >&2
  exit 2
}
say() {
  echo "$command_name: $*" >&2
}
fail() {
  say "$*"
  exit 1
}

# The medium's autorun.inf for the Windows runner: the runner opens the
# medium and gives it its icon, and the project's title ([General] Title of
# zelomar.ini, $1) labels the drive. A title that is not ASCII makes the file
# UTF-16 with a byte-order mark, which Windows reads; a title that is not
# UTF-8 is taken in the ANSI code page the programs assume (Windows-1252
# unless ZELOMAR_CODEPAGE names another), as an author's editor would have
# saved it. A zelomar.ini in UTF-16 LE is read as the programs read it.
ini_text() {
  if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = fffe ]; then
    tail -c +3 "$1" | iconv -c -f UTF-16LE -t UTF-8
  else
    cat "$1"
  fi
}
autorun_inf() {
  local title text from
  # The first Title of the first [General] section; names ignore case.
  title=$(ini_text "$1" | LC_ALL=C awk '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t]/, "", section); general = (section == "[general]") && !seen; if (general) seen = 1; next }
    general && tolower($0) ~ /^[ \t]*title[ \t]*=/ { sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t]+$/, ""); print; exit }
  ')
  # Control characters would end or break the line.
  title=$(printf '%s' "$title" | LC_ALL=C tr -d '\000-\037\177')

  text=$'[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\n'
  [ -z "$title" ] || text+="label=$title"$'\r\n'
  if LC_ALL=C grep -q '^[ -~[:space:]]*$' <<<"$title"; then
    printf '%s' "$text"
  else
    from=UTF-8
    if ! printf '%s' "$title" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
      from=CP${ZELOMAR_CODEPAGE:-1252}
      iconv -f "$from" -t UTF-8 </dev/null >/dev/null 2>&1 || from=CP1252
    fi
    printf '\377\376'
    printf '%s' "$text" | iconv -f "$from" -t UTF-16LE
  fi
}

runner=
windows_runner=
while [ $# -gt 0 ]; do
  case $1 in
    --runner) [ $# -ge 2 ] || usage; runner=$2; shift 2 ;;
    --windows-runner) [ $# -ge 2 ] || usage; windows_runner=$2; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || usage
project=$1 out=$2

[ -d "$project" ] || fail "$project is not a folder"
[ -f "$project/zelomar.ini" ] || fail "$project has no zelomar.ini: not a menu project"
if [ -e "$out" ] && [ -n "$(ls -A -- "$out")" ]; then
  fail "$out already holds files; give a new or empty folder"
fi
project=$(cd -- "$project" && pwd -P)
mkdir -p -- "$out"
out=$(cd -- "$out" && pwd -P)
case $out/ in
  "$project"/*) fail "the medium's folder cannot be inside the project" ;;
esac

if [ -z "$runner" ]; then
  runner=$portable_runner
  if [ ! -f "$runner" ] && [ -z "$installed" ]; then
    say "no portable runner yet: building one in a Debian 11 root. The first time this needs"
    say "root, Debian's archive (deb.debian.org or \$DEBIAN_MIRROR), about 1 GB of disk and"
    say "several minutes; later runs take seconds. For a quick trial on this computer only:"
    say "  make-medium.sh --runner build/release/runner/zelomar PROJECT OUT"
    "$root/scripts/build-portable.sh" >&2 || fail "the portable runner could not be built"
  fi
fi
[ -f "$runner" ] || fail "no runner at $runner"
if [ -z "$windows_runner" ]; then
  if [ -n "$installed" ]; then
    windows_runner=$prefix/lib/zelomar/zelomar.exe
  else
    windows_runner=$root/build/windows/runner/zelomar.exe
    if [ ! -f "$windows_runner" ] && command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
      say "no Windows runner yet: building one with mingw-w64 (minutes the first time)"
      "$root/scripts/build.sh" windows zelomar >&2 || true
    fi
  fi
  if [ ! -f "$windows_runner" ]; then
    say "no Windows runner at $windows_runner: the medium opens on Linux only"
    windows_runner=none
  fi
elif [ "$windows_runner" != none ]; then
  [ -f "$windows_runner" ] || fail "no Windows runner at $windows_runner"
fi

# What never goes on a medium, anywhere in the project: version control, and
# editors' backups, swap and lock files.
skipped_anywhere=(.git .svn .hg .bzr CVS _darcs '*~' '.*.sw?' '#*#' '.#*')
# What a runner or the wizard leaves beside zelomar.ini (temporary and lock
# files), and what this script puts there itself.
skipped_on_top=(zelomar zelomar.exe autorun.sh autorun.inf autodbg.txt 'zelomar.ini.tmp.*' 'zelomar.ini.lock*')
skip=() top=()
for pattern in "${skipped_anywhere[@]}"; do skip+=(-name "$pattern" -o); done
for pattern in "${skipped_on_top[@]}"; do top+=(-name "$pattern" -o); done
leave_out=(\( \( "${skip[@]}" -false \) -o \( -path './*' ! -path './*/*' \( "${top[@]}" -false \) \) \) -prune)

# A link goes on the medium as the file or folder it points to, which must
# be in the project: a link leaving it would break once the medium is copied
# to a stick, or carry this computer's files along.
problems=0
problem() {
  say "$*"
  problems=$((problems + 1))
}
while IFS= read -r -d '' link; do
  name=${link#./}
  if ! target=$(realpath -e -- "$project/$name" 2>/dev/null); then
    problem "the link $name points to nothing ($(readlink -- "$project/$name"))"
    continue
  fi
  case $target/ in
    "$project"/*) ;;
    *) problem "the link $name points outside the project, to $target: put the file itself in the project"
       continue ;;
  esac
  folder=$(cd -P -- "$(dirname -- "$project/$name")" && pwd -P)
  case $folder/ in
    "$target"/*) problem "the link $name points to a folder holding it: copying it would never end" ;;
  esac
done < <(cd -- "$project" && find . -mindepth 1 "${leave_out[@]}" -o -type l -print0)
while IFS= read -r -d '' entry; do
  problem "${entry#./} is neither a file nor a folder: it cannot go on a medium"
done < <(cd -- "$project" && find . -mindepth 1 "${leave_out[@]}" -o ! -type f ! -type d ! -type l -print0)
[ $problems -eq 0 ] || fail "$problems file(s) cannot go on the medium (above); nothing was copied"

# The project with its links followed and what is left out left out.
while IFS= read -r -d '' entry; do
  name=${entry#./}
  if [ -d "$project/$name" ]; then
    mkdir -p -- "$out/$name"
  elif [ -f "$project/$name" ]; then
    cp -L --preserve=mode,timestamps -- "$project/$name" "$out/$name"
  else
    fail "$name is neither a file nor a folder: it cannot go on a medium"
  fi
done < <(cd -- "$project" && find -L . -mindepth 1 "${leave_out[@]}" -o -print0)
cp -- "$runner" "$out/zelomar"
cp -- "$autorun" "$out/autorun.sh"
chmod 0755 "$out/zelomar" "$out/autorun.sh"
if [ "$windows_runner" != none ]; then
  cp -- "$windows_runner" "$out/zelomar.exe"
  chmod 0755 "$out/zelomar.exe"
  autorun_inf "$project/zelomar.ini" >"$out/autorun.inf"
fi

# The medium as it will be copied: a link left on it would break on a stick.
if [ -n "$(find "$out" -type l -print -quit)" ]; then
  fail "$out holds links, which break on a stick: $(find "$out" -type l -printf '%P ')"
fi

# The project as the runner will read it on the medium.
checker=${ZELOMAR_CHECKER:-}
if [ -z "$checker" ] && [ -n "$installed" ]; then
  checker=$bin/zelocheck
elif [ -z "$checker" ]; then
  "$root/scripts/build.sh" release zelocheck >&2
  checker=$root/build/release/checker/zelocheck
fi
if ! "$checker" "$out"; then
  fail "zelocheck found errors in $out (above); the medium is not ready"
fi
echo "$command_name: $out is ready: copy its contents to the root of a stick, or make an ISO image of it"
