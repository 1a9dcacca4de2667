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

# A path as realpath resolves it (with the options given) into the variable
# named $1; unlike $(...) alone, it keeps newlines that end a name.
resolve() {
  local -n resolved=$1
  local text
  shift
  text=$(realpath "$@" && echo x) || return 1
  # shellcheck disable=SC2034 # the caller's variable
  resolved=${text%$'\nx'}
}

self='' prefix='' root='' target='' folder='' link=''
resolve self -e -- "$0"
bin=${self%/*}
command_name=${0##*/}
command_name=${command_name%.sh}
if [ -f "$bin/../share/zelomar/autorun.sh" ]; then
  installed=1
  resolve prefix -e -- "$bin/.."
  portable_runner=$prefix/lib/zelomar/zelomar
  autorun=$prefix/share/zelomar/autorun.sh
else
  installed=
  resolve root -e -- "$bin/.."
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
# medium and gives it its icon, and the project's title ($1, as zelocheck
# --print-title reads it: UTF-8, on one line) labels the drive. A title that
# is not ASCII makes the file UTF-16 with a byte-order mark, which Windows
# reads.
autorun_inf() {
  local text
  text=$'[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\n'
  [ -z "$1" ] || text+="label=$1"$'\r\n'
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$1"; then
    printf '%s' "$text"
  else
    printf '\377\376'
    printf '%s' "$text" | iconv -f UTF-8 -t UTF-16LE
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
resolve project -e -- "$project"
# Nothing is made before everything is known to go on the medium.
resolve out -m -- "$out"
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

# zelocheck reads the title and judges the names; at the end it checks
# the medium as the runner will read it.
checker=${ZELOMAR_CHECKER:-}
if [ -z "$checker" ] && [ -n "$installed" ]; then
  checker=$bin/zelocheck
elif [ -z "$checker" ]; then
  "$root/scripts/build.sh" release zelocheck >&2
  checker=$root/build/release/checker/zelocheck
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
leave_out_below=(\( "${skip[@]}" -false \) -prune)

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
  if ! resolve target -e -- "$project/$name" 2>/dev/null; then
    problem "the link $name points to nothing ($(readlink -- "$project/$name"))"
    continue
  fi
  case $target/ in
    "$project"/*) ;;
    *) problem "the link $name points outside the project, to $target: put the file itself in the project"
       continue ;;
  esac
  link=$project/$name
  resolve folder -e -- "${link%/*}"
  case $folder/ in
    "$target"/*) problem "the link $name points to a folder holding it: copying it would never end" ;;
  esac
done < <(cd -- "$project" && find . -mindepth 1 "${leave_out[@]}" -o -type l -print0)
while IFS= read -r -d '' entry; do
  problem "${entry#./} is neither a file nor a folder: it cannot go on a medium"
done < <(cd -- "$project" && find . -mindepth 1 "${leave_out[@]}" -o ! -type f ! -type d ! -type l -print0)
[ $problems -eq 0 ] || fail "$problems file(s) cannot go on the medium (above); nothing was copied"

# What the medium takes, links copied as what they point to, against the
# project's real data (each file once): worked out once per real folder, so
# links that point to one folder again and again cost no more to measure.
declare -A folder_bytes=() folder_files=() real_bytes=()
measure() {
  local folder=$1 kind size id name target bytes=0 files=0
  local -a here=("${leave_out_below[@]}")
  [ -z "${folder_bytes[$folder]+x}" ] || return 0
  [ "$folder" != "$project" ] || here=("${leave_out[@]}")
  while IFS=/ read -r -d '' kind size id name; do
    if [ "$kind" = d ]; then
      resolve target -e -- "$folder/$name"
      measure "$target"
      bytes=$((bytes + folder_bytes[$target]))
      files=$((files + folder_files[$target]))
    else
      bytes=$((bytes + size))
      files=$((files + 1))
      real_bytes[$id]=$size
    fi
  done < <(cd -- "$folder" && find -L . -mindepth 1 -maxdepth 1 "${here[@]}" -o -printf '%y/%s/%D:%i/%P\0')
  folder_bytes[$folder]=$bytes
  folder_files[$folder]=$files
}
measure "$project"
real=0
for size in "${real_bytes[@]}"; do real=$((real + size)); done
medium_bytes=${folder_bytes[$project]} medium_files=${folder_files[$project]}
if [ "$medium_bytes" -gt $((4 * real)) ] || [ "$medium_files" -gt $((4 * ${#real_bytes[@]})) ]; then
  fail "the medium would hold $medium_bytes bytes in $medium_files files, more than 4 times the project's $real bytes in ${#real_bytes[@]} files: its links copy the same files again and again; nothing was copied"
fi

# Names FAT and Windows cannot hold, or hold as one (zelocheck knows which).
added=(zelomar autorun.sh)
[ "$windows_runner" = none ] || added+=(zelomar.exe autorun.inf)
status=0
said=$({ printf '%s\0' "${added[@]}"
         cd -- "$project" && find -L . -mindepth 1 "${leave_out[@]}" -o -printf '%P\0'
       } | "$checker" --medium-names) || status=$?
if [ $status -ne 0 ]; then
  [ $status -eq 1 ] || fail "zelocheck could not judge the names (status $status)"
  while IFS= read -r line; do problem "$line"; done <<<"$said"
  fail "$problems name(s) cannot go on a medium that FAT or Windows reads (above); nothing was copied"
fi
label=$("$checker" --print-title "$project") || fail "the project's title cannot be read"

# From here on a failure takes back what was made: the folders made for
# the medium, or what went into the empty one given.
made='' folder=$out
while [ -n "$folder" ] && [ ! -e "$folder" ]; do
  made=$folder
  folder=${folder%/*}
done
taken_back() {
  if [ -n "$made" ]; then
    rm -rf -- "$made"
  elif [ -d "$out" ]; then
    find "$out" -mindepth 1 -maxdepth 1 -exec rm -rf -- {} +
  fi
}
trap taken_back EXIT
mkdir -p -- "$out"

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
  autorun_inf "$label" >"$out/autorun.inf"
fi

# The medium as it will be copied: a link left on it would break on a stick.
if [ -n "$(find "$out" -type l -print -quit)" ]; then
  fail "$out holds links, which break on a stick: $(find "$out" -type l -printf '%P ')"
fi

# The project as the runner will read it on the medium.
# The medium is made: zelocheck's verdict leaves it for the author to see.
trap - EXIT
if ! "$checker" "$out"; then
  fail "zelocheck found errors in $out (above); the medium is not ready"
fi
echo "$command_name: $out is ready: copy its contents to the root of a stick, or make an ISO image of it"
