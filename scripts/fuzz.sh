#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan), makes their
# seed corpora, and runs each for a while, starting also from the inputs
# kept in fuzz/corpus/<target> (earlier findings, minimised corpora). New
# inputs collect in build/fuzz/corpus/<target>; a finding is saved under
# build/fuzz/findings/ and fails the run.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (60 seconds; ini codec dib launch)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini codec dib launch)
dir="$root/build/fuzz"

# One build at a time, should two runs start together.
mkdir -p "$root/build"
flock "$root/build/.fuzz-build.lock" "$root/scripts/build.sh" fuzz "${targets[@]/%/_fuzzer}" \
  >/dev/null || exit 1

# Seeds of our own: every kind of input each target takes apart.
# Each run makes its own, so that runs of different targets may overlap.
seeds=$(mktemp -d "${TMPDIR:-/tmp}/zm-fuzz-seeds-XXXXXX")
trap 'rm -rf "$seeds"' EXIT
mkdir -p "$seeds"/{ini,codec,dib,launch} "$dir/findings"
seed() { printf "$2" >"$seeds/$1/$3"; }
seed ini '[Rectangles1]\r\n1=12,40,180,72\r\n2=12,80,180,112\r\n[Executable1]\r\n1=..\\bin\\myprog.exe\r\n2=_menu2\r\n[QuitAfterExecute1]\r\n1=TRUE\r\n2=FALSE\r\n[General]\r\nTitle=My CD\r\n[PassOverSound]\r\n1=chimes.wav\r\n' project
seed ini '; notes\n[General]\nTitle = "quoted" \n\n[Debug]\nLogging=TRUE' lf
seed ini '[A]\rk=1\rK=2\r[ a ]\rk=3\r[B]\r=empty key\r' cr
seed ini 'stray=1\r\n[S]\r\nk=v\r\n[S]\r\nk=w\r\n[s]\r\n;c\r\nx\r\n[T\r\n\tk\t=\t'"'"'v'"'"'\t' duplicates
seed ini '\xEF\xBB\xBF[S]\r\nk=v\\\\\r\n[a]b]\r\n[]\r\nk=\r\n' bom
seed ini '\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xFC\0\x3C\xD8\xB5\xDF\x00\xD8\r\0\n\0' utf16
seed codec '1,2,3,4\\x' rect
seed codec ',,-5,, +7,2147483648,-2147483649,9\\x' rect-odd
seed codec '_menu12\\x' menu
seed codec 'setup.exe /s /q\\x' launch
seed codec 'TRUE\\x\x05\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0' quit-and-rects
seed codec '50\\x\x02\x00\x00\x00\x10\x00\x00\x00\x10\x00\x00\x00\x20\x00\x00\x00\x20' key
seed launch 'Setup.EXE\\x/s "two words"' program
seed launch 'tool.sh\\x-e "two words"' script
seed launch 'docs\\\\readme.txt\\x' document
seed launch '..\\\\Medium\\\\SOUNDS\\\\chimes.wav\\xa\\\\\\"b c\\\\\\\\"' climbing
seed launch 'Docs\\\\Inner Folder\\\\-dash.sh\\x--x ""' dash
seed launch 'pipe.bmp\\x' fifo
seed launch 'loop\\x' loop
# Pictures of every kind the loader and the painter take, from ImageMagick.
if command -v convert >/dev/null; then
  picture=(rose: -resize 12x8!)
  for kind in "bmp2:BMP2:" "bmp3-24:BMP3:" "bmp4-24:BMP:" "bmp-8:-type palette -colors 200 -compress none BMP:" \
              "bmp-4:-type palette -colors 12 -compress none BMP3:" "bmp-1:-monochrome BMP3:" \
              "rle8:-type palette -colors 200 -compress rle BMP3:" \
              "bmp-32:-alpha set BMP:" "rgb565:-define bmp:subtype=RGB565 BMP:" \
              "argb4444:-alpha set -define bmp:subtype=ARGB4444 BMP:"; do
    name=${kind%%:*} recipe=${kind#*:}
    # shellcheck disable=SC2086
    convert "${picture[@]}" ${recipe%BMP*:} "${recipe##* }$seeds/dib/$name.bmp" 2>/dev/null || true
  done
fi
printf 'BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x00\x00' >"$seeds/dib/top-down-1x1.bmp"
# ImageMagick writes no 4-bit runs: a 4 x 2 picture, each row one run and a line end.
printf 'BM\x46\x00\x00\x00\x00\x00\x00\x00\x3e\x00\x00\x00\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x04\x00\x02\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\xff\x00\x00\x00\x04\x01\x00\x00\x04\x10\x00\x01' >"$seeds/dib/rle4-4x2.bmp"
printf 'BM\x1e\x00\x00\x00\x00\x00\x00\x00\x1a\x00\x00\x00\x0c\x00\x00\x00\x02\x00\x01\x00\x01\x00\x18\x00\x11\x22\x33\x44\x55\x66\x00\x00' >"$seeds/dib/core-2x1.bmp"

status=0
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  # The inputs kept in the repository: earlier findings and minimised corpora.
  kept=()
  [ -d "$root/fuzz/corpus/$t" ] && kept=("$root/fuzz/corpus/$t")
  log="$dir/$t.log"
  (cd "$dir" && "$dir/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 \
     -print_final_stats=1 -artifact_prefix="$dir/findings/$t-" "$corpus" "$seeds/$t" \
     "${kept[@]}") >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1)
  units=$(find "$corpus" -type f | wc -l)
  if [ $rc -eq 0 ]; then
    echo "fuzz $t: ${runs:-0} runs in $seconds s, $cov, $ft, corpus $units: clean"
  else
    status=1
    echo "fuzz $t: FINDING after ${runs:-?} runs (exit $rc); see $log and $dir/findings/"
    grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5
  fi
done
exit $status
