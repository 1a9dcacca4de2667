#!/usr/bin/env bash
# Checks that the programs of a build are hardened as Debian hardens its
# packages: position-independent, relocations read-only and bound at start
# (full RELRO), stack protector and checked buffer functions linked in, and
# every source compiled with the flags readelf cannot see.
# Usage: scripts/check-hardening.sh BUILD_DIR
set -uo pipefail
dir=${1:?usage: check-hardening.sh BUILD_DIR}
status=0
fail() { echo "check-hardening: $*" >&2; status=1; }

programs=()
for p in runner/zelomar wizard/zeloset checker/zelocheck; do
  [ -x "$dir/$p" ] && programs+=("$dir/$p")
done
[ ${#programs[@]} -gt 0 ] || { echo "check-hardening: no programs in $dir" >&2; exit 1; }

for p in "${programs[@]}"; do
  name=$(basename "$p")
  readelf -hW "$p" | grep -q 'Type:[[:space:]]*DYN' || fail "$name is not position-independent"
  readelf -lW "$p" | grep -q 'GNU_RELRO' || fail "$name has no read-only relocations (RELRO)"
  readelf -dW "$p" | grep -Eq '\(BIND_NOW\)|\(FLAGS\).*NOW|\(FLAGS_1\).*NOW' ||
    fail "$name binds symbols lazily (no BIND_NOW)"
  readelf -dW "$p" | grep -q '(FLAGS_1).*PIE' || fail "$name is not marked PIE"
  syms=$(readelf --dyn-syms -W "$p")
  grep -q '__stack_chk_fail' <<<"$syms" || fail "$name has no stack protector"
  grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$syms" || fail "$name uses no checked buffer functions"
  grep -Eq 'GLIBC_2\.[0-9]+' <<<"$syms" || fail "$name does not link glibc dynamically"
done

# Flags that leave no mark readelf can see, checked where every source was
# compiled.
commands="$dir/compile_commands.json"
if [ -f "$commands" ]; then
  for flag in -D_FORTIFY_SOURCE=3 -D_GLIBCXX_ASSERTIONS -fstack-protector-strong \
              -fstack-clash-protection; do
    missing=$(grep '"command"' "$commands" | grep -v -c -- "$flag" || true)
    [ "$missing" -eq 0 ] || fail "$missing sources compiled without $flag"
  done
else
  fail "no compile_commands.json in $dir"
fi

[ $status -eq 0 ] && echo "check-hardening: ${#programs[@]} programs hardened (PIE, full RELRO, BIND_NOW, stack protector, fortified, library assertions, stack-clash probes)"
exit $status
