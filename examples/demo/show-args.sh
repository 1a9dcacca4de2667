#!/bin/sh
# Demo program: shows the arguments the menu runner started it with, and
# records them in show-args.log in the current directory, or in the
# temporary folder when the medium is read-only.
log=show-args.log
if ! : >>"$log" 2>/dev/null; then
  log=${TMPDIR:-/tmp}/show-args.log
fi
{
  echo "show-args.sh started with $# argument(s):"
  for a in "$@"; do
    printf '  [%s]\n' "$a"
  done
} | tee -a "$log"
if [ -n "${DISPLAY:-}" ] && command -v xmessage >/dev/null 2>&1; then
  xmessage -geometry -0-0 -timeout 8 "show-args.sh: $*" >/dev/null 2>&1 || true
fi
