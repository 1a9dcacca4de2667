#!/usr/bin/env bash
# Checks that each Windows program imports only DLLs every Windows 10 and 11
# has, so that one .exe runs from a medium with nothing installed, and that
# it asks for address-space randomisation (high entropy) and DEP.
# Usage: scripts/check-windows-imports.sh FILE.exe...
set -euo pipefail
allowed=" kernel32.dll user32.dll gdi32.dll winmm.dll shell32.dll comdlg32.dll advapi32.dll ole32.dll msvcrt.dll "
objdump=x86_64-w64-mingw32-objdump
status=0
[ $# -gt 0 ] || { echo "usage: check-windows-imports.sh FILE.exe..." >&2; exit 2; }
for exe in "$@"; do
  header=$("$objdump" -p "$exe")
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header" | tr 'A-Z' 'a-z' | sort -u)
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -qw "$flag" <<<"$header" || { echo "windows imports: $exe lacks $flag" >&2; status=1; }
  done
  # The C run-time of newer mingw builds: the Universal CRT's api sets.
  bad=$(for d in $dlls; do
    case "$allowed" in *" $d "*) ;; *) [[ $d == api-ms-win-crt-* ]] || echo "$d" ;; esac
  done)
  if [ -n "$bad" ]; then
    echo "windows imports: $exe needs $(echo $bad)" >&2
    status=1
  else
    echo "windows imports: $(basename "$exe"): $(echo $dlls)"
  fi
done
exit $status
