#!/usr/bin/env bash
# Checks that every room includes only the rooms below it (ARCHITECTURE.md)
# from what the compiler itself read: ninja's record of every header each
# object of a build included (`ninja -t deps`, from the compiler's .d files).
# However an include is spelt, and whether or not its file is committed, a
# header an object read counts; headers read through other headers count
# for the object too. A backend's headers belong to the backend, the
# programs' main() and (the headless one) tests; the toolkits' headers
# (FLTK, SDL2, X11) to platform/desktop alone; tests/ to tests.
# The build must be current: an object older than a file it read, or one
# not built yet, fails the check, as it could hide an include.
# Usage: scripts/check-layers.sh [BUILD_DIR] [SOURCE_DIR]
#   (defaults: build/test of this checkout, and this checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=$(cd "${2:-$here}" && pwd)
build=$(cd "${1:-$src/build/test}" && pwd)
cd "$build"

# room:the rooms its code may include besides itself.
rooms='base:
project:base
dib:base
platform:base dib
picture:base project dib platform
app:base project dib platform picture
runner:base project dib platform picture app
wizard:base project dib platform picture app
checker:base project dib platform picture app
packaging:base project dib platform picture app wizard'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ninja -t deps >"$work/deps"
ninja -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p' >"$work/objects"
# The modification time of every object and every file they read, in one
# stat (a missing object has none).
{ cat "$work/objects"; awk '/^ /{print $1}' "$work/deps" | sort -u; } |
  xargs -d '\n' stat -c '%.9Y %n' 2>/dev/null >"$work/times" || true

awk -v src="$src" -v build="$build" -v rooms="$rooms" '
function normal(p,    n, parts, out, i, k) {
  if (p !~ /^\//) p = build "/" p
  n = split(p, parts, "/")
  k = 0
  for (i = 1; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k > 0) k--; continue }
    out[++k] = parts[i]
  }
  p = ""
  for (i = 1; i <= k; i++) p = p "/" out[i]
  return p
}
# The path from the source root of a source file; "" for others, the build folder included.
function inside(p) {
  if (index(p, build "/") == 1 || index(p, src "/") != 1) return ""
  return substr(p, length(src) + 2)
}
function roomOf(rel,    r) { r = rel; sub(/\/.*/, "", r); return r }
function isTest(rel) { return rel ~ /_tests\.cpp$/ || rel ~ /(^|\/)tests\// }
function toolkit(p) { return p ~ /\/(FL|SDL2|X11)\// }
function fail(msg) { print "layering: " msg; status = 1 }
function check(obj, source, header,    rel, hrel, room, hroom, test, ok, backend) {
  rel = inside(source)
  room = roomOf(rel)
  if (rel == "" || !(room in below)) return
  test = isTest(rel)
  hrel = inside(header)
  if (hrel == "") {
    if (toolkit(header) && rel !~ /^platform\/desktop\//)
      fail(rel ": reads the toolkit header " header " (only platform/desktop may)")
    return
  }
  hroom = roomOf(hrel)
  ok = hroom == room || index(" " below[room] " ", " " hroom " ") > 0
  if (hroom == "tests") ok = test
  backend = hrel ~ /^platform\/(headless|desktop|win32)\// ? hrel : ""
  if (backend != "") {
    sub(/\/[^\/]*$/, "", backend)
    if (index(rel, backend "/") == 1 || rel ~ /(^|\/)main\.cpp$/) ok = ok
    else if (test && backend == "platform/headless") ok = ok
    else ok = 0
  }
  if (!ok) fail(rel ": " room " may not include " hrel)
}
BEGIN {
  n = split(rooms, lines, "\n")
  for (i = 1; i <= n; i++) { split(lines[i], kv, ":"); below[kv[1]] = kv[2] }
}
FILENAME == ARGV[1] { objects[normal($0)] = 1; next }
FILENAME == ARGV[2] {  # modification times
  t = $1; sub(/^[^ ]* /, ""); mtime[normal($0)] = t + 0; next
}
/^[^ ]/ {  # an object: its name, then the files it read, its source first
  obj = $1; sub(/:$/, "", obj); obj = normal(obj); source = ""
  # Records of objects the build no longer makes (their source is gone) stay
  # in the log until ninja compacts it.
  if (!(obj in objects)) obj = ""
  else if (!(obj in recorded)) { recorded[obj] = 1; count++ }
  next
}
NF && obj != "" {
  p = normal($1)
  if (source == "") source = p
  else if (!(obj SUBSEP p in seen)) { seen[obj, p] = 1; check(obj, source, p) }
  if (inside(p) != "" && (!(p in mtime) || !(obj in mtime) || mtime[p] > mtime[obj])) stale[obj] = 1
}
END {
  for (o in objects) if (!(o in recorded) || !(o in mtime)) stale[o] = 1
  for (o in stale) stales++
  if (stales) fail(stales " object(s) of " build " are missing or older than what they read: build it first (scripts/build.sh test)")
  if (!status) print "layering: every room includes only the rooms below it (" count " objects)"
  exit status
}' "$work/objects" "$work/times" "$work/deps"
