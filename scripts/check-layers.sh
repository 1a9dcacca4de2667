#!/usr/bin/env bash
# Checks that every room includes only the rooms below it, as the table in
# ARCHITECTURE.md lists them, from what the compiler itself read:
# - ninja's record of every header each object of a build included
#   (`ninja -t deps`, from the compiler's .d files): however an include is
#   spelt, and whether or not its file is committed, a header an object read
#   counts; headers read through other headers count for the object too;
# - every header of a room, compiled on its own with the flags of a source
#   beside it (compile_commands.json), so that a header no lower object
#   includes is checked all the same, and each header is self-contained.
# A backend's headers belong to the backend, the programs' main() and (the
# headless one) tests, and any to tests/; the toolkits' headers (FLTK, SDL2,
# X11) to platform/desktop and tests/; windows.h to platform/win32, the *_windows.cpp
# files, the Windows programs' main() and tests; tests/ to tests.
# It fails when it reads no object, when code stands in a room the table
# does not name, and when the build is not current: an object older than a
# file it read, or one not built yet, could hide an include.
# Works on Linux and mingw builds alike (objects .o or .obj).
# Usage: scripts/check-layers.sh [BUILD_DIR] [SOURCE_DIR]
#   (defaults: build/test of this checkout, and this checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=$(cd "${2:-$here}" && pwd)
build=$(cd "${1:-$src/build/test}" && pwd)
cd "$build"

# room:the rooms its code may include besides itself, from ARCHITECTURE.md.
rooms=$(sed -n '/^```rooms$/,/^```$/{/^```/d;s/: */:/;p}' "$src/ARCHITECTURE.md")
if [ -z "$rooms" ]; then
  echo "layering: no table of rooms (a \`\`\`rooms block) in $src/ARCHITECTURE.md"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ninja -t deps >"$work/deps"
ninja -t targets all | sed -n 's/^\([^:]*\.o\(bj\)\{0,1\}\): .*/\1/p' >"$work/objects"
# The modification time of every object and every file they read, in one
# stat (a missing object has none).
{ cat "$work/objects"; awk '/^ /{print $1}' "$work/deps" | sort -u; } |
  xargs -d '\n' stat -c '%.9Y %n' 2>/dev/null >"$work/times" || true

# Each header alone: "header" then the files it read, indented, as ninja's
# record reads. A header that does not compile alone is named.
python3 - "$src" "$build" "$work/alone" "$work/deps" <<'EOF'
import concurrent.futures, json, os, re, shlex, subprocess, sys
src, build, out, deps = sys.argv[1:5]
# What the objects read: a test header no object of this build reads (another
# system's harness) is not compiled alone here.
read_by_objects = {os.path.normpath(os.path.join(build, l.strip()))
                   for l in open(deps) if l.startswith(" ")}
try:
    entries = json.load(open(os.path.join(build, "compile_commands.json")))
except OSError:
    entries = []
def is_test(path):
    rel = os.path.relpath(path, src)
    return re.search(r"_(tests\.cpp|fixture\.h)$", rel) or rel.split("/")[0] == "tests"
# (folder, test or not) -> the command of a C++ source of that kind compiled
# there: a test's fixture is compiled as tests are, a product header as the
# product is; among those, the one that sees the most include folders.
flags = {}
for e in entries:
    f = os.path.normpath(os.path.join(e["directory"], e["file"]))
    if not f.startswith(src + "/") or not f.endswith(".cpp"):
        continue
    args = e.get("arguments") or shlex.split(e["command"])
    keep, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        # Debug information and sanitizers change nothing a header reads.
        if a in ("-c", "-MD", "-MMD", "-g") or a.startswith("-fsanitize") or \
                os.path.normpath(os.path.join(e["directory"], a)) == f:
            continue
        keep.append(a)
    key = (os.path.dirname(f), bool(is_test(f)))
    reach = sum(a.startswith(("-I", "-isystem")) for a in keep)
    if key not in flags or reach > flags[key][2]:
        flags[key] = (e["directory"], keep, reach)
def flags_for(h):
    folder, test = os.path.dirname(h), bool(is_test(h))
    return flags.get((folder, test)) or flags[(folder, not test)]
headers = []
for folder in sorted({folder for folder, _ in flags}):
    if os.path.relpath(folder, src).split("/")[0] in ("build",):
        continue
    testing = os.path.relpath(folder, src).split("/")[0] == "tests"
    headers += [os.path.join(folder, h) for h in sorted(os.listdir(folder)) if h.endswith(".h")
                and (not testing or os.path.join(folder, h) in read_by_objects)]
def alone(h):
    cwd, args, _ = flags_for(h)
    # Included from a unit of its own, as a source includes it.
    r = subprocess.run(args + ["-fsyntax-only", "-H", "-x", "c++", "-"], cwd=cwd,
                       input='#include "%s"\n' % h, capture_output=True, text=True)
    read = [os.path.normpath(os.path.join(cwd, m.group(1)))
            for m in re.finditer(r"^\.+ (.*)$", r.stderr, re.M)]
    return h, r.returncode, read, r.stderr
with open(out, "w") as o, concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
    for h, rc, read, err in pool.map(alone, headers):
        if rc != 0:
            first = next((l for l in err.splitlines() if "error" in l), err.strip()[:200])
            o.write("#broken %s %s\n" % (h, first))
        o.write(h + ":\n    " + h + "\n" + "".join("    %s\n" % p for p in read))
EOF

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
function isTest(rel) { return rel ~ /_(tests\.cpp|fixture\.h)$/ || rel ~ /(^|\/)tests\// }
# Test programs drive the real backends and talk to the X server.
function testsRoom(rel) { return rel ~ /^tests\// }
function toolkit(p) { return p ~ /\/(FL|SDL2|X11)\// }
function windowsApi(p) { return tolower(p) ~ /\/windows\.h$/ }
function mayUseWindowsApi(rel) {
  return rel ~ /^platform\/win32\// || rel ~ /_windows(_tests)?\.cpp$/ ||
         rel ~ /(^|\/)win32\/main\.cpp$/ || isTest(rel)
}
function fail(msg) { if (!(msg in said)) { said[msg] = 1; print "layering: " msg }; status = 1 }
function check(source, header,    rel, hrel, room, hroom, test, ok, backend) {
  rel = inside(source)
  room = roomOf(rel)
  if (rel == "") return
  if (!(room in below)) {
    fail(rel ": the room " room "/ is in no layer of ARCHITECTURE.md")
    return
  }
  test = isTest(rel)
  hrel = inside(header)
  if (hrel == "") {
    if (toolkit(header) && rel !~ /^platform\/desktop\// && !testsRoom(rel))
      fail(rel ": reads the toolkit header " header " (only platform/desktop may)")
    if (windowsApi(header) && !mayUseWindowsApi(rel))
      fail(rel ": reads " header " (only platform/win32 and the *_windows.cpp files may)")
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
    else if (testsRoom(rel)) ok = ok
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
FILENAME == ARGV[3] && /^[^ ]/ {  # an object: its name, then the files it read, its source first
  obj = $1; sub(/:$/, "", obj); obj = normal(obj); source = ""
  # Records of objects the build no longer makes (their source is gone) stay
  # in the log until ninja compacts it.
  if (!(obj in objects)) obj = ""
  else if (!(obj in recorded)) { recorded[obj] = 1; count++ }
  next
}
FILENAME == ARGV[3] && NF && obj != "" {
  p = normal($1)
  if (source == "") source = p
  else if (!(obj SUBSEP p in seen)) { seen[obj, p] = 1; check(source, p) }
  if (inside(p) != "" && (!(p in mtime) || !(obj in mtime) || mtime[p] > mtime[obj])) stale[obj] = 1
  next
}
FILENAME == ARGV[4] && /^#broken / {
  h = $2; $1 = $2 = ""; sub(/^ +/, "")
  fail(inside(h) ": does not compile on its own: " $0)
  next
}
FILENAME == ARGV[4] && /^[^ ]/ { source = ""; headers++; next }
FILENAME == ARGV[4] && NF {  # a header alone: the header, then what it read
  p = normal($1)
  if (source == "") source = p
  else check(source, p)
}
END {
  for (o in objects) if (!(o in recorded) || !(o in mtime)) stale[o] = 1
  for (o in stale) stales++
  if (count == 0) fail("no object of " build " was read: is it a build folder, built?")
  if (stales) fail(stales " object(s) of " build " are missing or older than what they read: build it first (scripts/build.sh test)")
  if (!status) print "layering: every room includes only the rooms below it (" count " objects, " headers + 0 " headers alone)"
  exit status
}' "$work/objects" "$work/times" "$work/deps" "$work/alone"
