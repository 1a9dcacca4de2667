#!/usr/bin/env bash
# The names check (scripts/check-names.sh and the guard CMake forces into
# product sources) against a copy of the product's rooms with each way a
# UTF-8 name once reached Windows as ANSI text planted back: paths made of
# std::string in the runner, the sound lookup, the Windows name match and
# the checker, a path read back by .string(), file streams on narrow text,
# and the C library's and Windows' narrow file functions. Each plant must
# be named, by the text check or by a Windows compile with the guard (the
# mingw compiler, so that a std::string rvalue counts as it does there).
# Usage: narrow_names_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "${1:?usage: narrow_names_test.sh SOURCE_DIR}" && pwd)
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [[ -z $compiler ]]; then
  echo "FAIL: the mingw-w64 compiler is missing (scripts/install-deps.sh installs it)"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/src
mkdir -p "$copy/scripts"
cp "$src/CMakeLists.txt" "$copy/"
cp "$src/scripts/check-names.sh" "$copy/scripts/"
for room in base project dib platform picture app runner wizard checker; do
  cp -r "$src/$room" "$copy/"
done

# file|text as it stands|text planted in its place
plants=(
  'runner/menu_runner_dlg.cpp|current_path(Utf8Path(m_strProgramDir), notEntered)|current_path(m_strProgramDir, notEntered)'
  'runner/menu_runner_dlg.cpp|exists(Utf8Path(m_strProgramDir + name), error)|exists(m_strProgramDir + name, error)'
  'platform/sound_request.cpp|is_regular_file(zm::Utf8Path(name), ec)|is_regular_file(name, ec)'
  'platform/sound_request.cpp|is_regular_file(zm::Utf8Path(*request.path), ec)|is_regular_file(*request.path, ec)'
  'platform/windows_name.cpp|fits(dir / zm::Utf8Path(component))|fits(dir / component)'
  'platform/windows_name.cpp|zm::Utf8Name(entry.path().filename())|entry.path().filename().string()'
  'platform/windows_name.cpp|Exists(zm::Utf8Path(given))|Exists(given)'
  'platform/windows_name.cpp|dir /= zm::Utf8Path(path[i]);|dir /= path[i];'
  'platform/windows_name.cpp|dir /= zm::Utf8Path(*entry);|dir /= *entry;'
  'platform/windows_name.cpp|"." : zm::Utf8Name(dir)|"." : dir.string()'
  'checker/project_scan.cpp|is_regular_file(Utf8Path(ProjectScan::kConfigName), ec)|is_regular_file(ProjectScan::kConfigName, ec)'
  'checker/action_checks.cpp|is_regular_file(Utf8Path(path), ec)|is_regular_file(path, ec)'
  'checker/action_checks.cpp|std::ifstream in(Utf8Path(path), std::ios::binary)|std::ifstream in(path, std::ios::binary)'
  'checker/render_project.cpp|create_directories(Utf8Path(outdir), ec)|create_directories(outdir, ec)'
  'checker/render_project.cpp|std::ofstream out(Utf8Path(path),|std::ofstream out(path,'
  'checker/main.cpp|zm::Utf8Name(std::filesystem::absolute(zm::Utf8Path(outdir), ec))|std::filesystem::absolute(outdir, ec).string()'
)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

expected=()  # file:line of each plant
compiled=()
for plant in "${plants[@]}"; do
  IFS='|' read -r file now planted <<<"$plant"
  line=$(grep -nF -- "$now" "$copy/$file" | head -1 | cut -d: -f1)
  if [[ -z $line ]]; then
    fail "$file no longer holds '$now': update the plant"
    continue
  fi
  NOW=$now PLANTED=$planted perl -0pi -e 's/\Q$ENV{NOW}\E/$ENV{PLANTED}/' "$copy/$file"
  expected+=("$file:$line")
  [[ " ${compiled[*]} " == *" $file "* ]] || compiled+=("$file")
done
# The narrow calls no declaration forbids, in a file of their own.
cat >"$copy/platform/planted_calls.cpp" <<'PLANT'
void Planted(const std::string& name, const std::wstring& wide) {
  FILE* file = std::fopen(name.c_str(), "rb");
  HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  PlaySoundA(name.c_str(), nullptr, SND_FILENAME);
  sndPlaySoundA(name.c_str(), SND_ASYNC);
  ShellExecuteA(nullptr, "open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  struct _stat st; _stat(name.c_str(), &st);
  DWORD attributes = GetFileAttributesA(name.c_str());
  std::ofstream(name) << wide.size();
  stream.open(name);
}
PLANT
for n in 2 3 4 5 6 7 8 9 10; do expected+=("platform/planted_calls.cpp:$n"); done

text=$("$copy/scripts/check-names.sh" "$copy" 2>&1) && fail "the text check passed the planted tree"
guarded=$(cd "$copy" && "$compiler" -std=c++20 -fsyntax-only -I. -D_FILE_OFFSET_BITS=64 \
  -DUNICODE -D_UNICODE -include base/narrow_path_guard.h "${compiled[@]}" 2>&1) &&
  fail "the guarded compile passed the planted files"
errors=$(grep -E '^[^ :]+:[0-9]+:[0-9]+: error' <<<"$guarded" | cut -d: -f1,2 | sort -u || true)
for place in "${expected[@]}"; do
  by=()
  grep -qF "check-names: $place:" <<<"$text" && by+=(text)
  grep -qxF "$place" <<<"$errors" && by+=(compile)
  if ((${#by[@]} == 0)); then
    fail "nothing caught the plant at $place"
  else
    echo "caught $place (${by[*]})"
  fi
done
# Nothing else: the copy without plants is clean.
for error in $errors; do
  [[ " ${expected[*]} " == *" $error "* ]] || fail "the guarded compile failed at $error, no plant"
done

if ((failures > 0)); then
  echo "--- text check:"; echo "$text"; echo "--- guarded compile:"; echo "$guarded" | head -40
  exit 1
fi
echo "narrow_names_test: all ${#expected[@]} plants caught"
