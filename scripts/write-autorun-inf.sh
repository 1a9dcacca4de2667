#!/usr/bin/env bash
# Writes a medium's autorun.inf for the Windows runner: the runner opens the
# medium and gives it its icon, and the project's title ([General] Title of
# zelomar.ini) labels the drive. A title that is not ASCII makes the file
# UTF-16 with a byte-order mark, which Windows reads; a title that is not
# UTF-8 is taken as Windows-1252, as an author's editor would have saved it.
# Usage: scripts/write-autorun-inf.sh ZELOMAR.INI >autorun.inf
set -euo pipefail
ini=${1:?usage: write-autorun-inf.sh ZELOMAR.INI}

# The first Title of the first [General] section; names ignore case.
title=$(LC_ALL=C awk '
  { sub(/\r$/, "") }
  /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t]/, "", section); general = (section == "[general]") && !seen; if (general) seen = 1; next }
  general && tolower($0) ~ /^[ \t]*title[ \t]*=/ { sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t]+$/, ""); print; exit }
' "$ini")
# Control characters would end or break the line.
title=$(printf '%s' "$title" | LC_ALL=C tr -d '\000-\037\177')

text=$'[autorun]\r\nopen=zelomar.exe\r\nicon=zelomar.exe\r\n'
[ -z "$title" ] || text+="label=$title"$'\r\n'
if LC_ALL=C grep -q '^[ -~[:space:]]*$' <<<"$title"; then
  printf '%s' "$text"
else
  from=UTF-8
  printf '%s' "$title" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || from=WINDOWS-1252
  printf '\377\376'
  printf '%s' "$text" | iconv -f "$from" -t UTF-16LE
fi
