#!/usr/bin/env bash
# Checks that product code hands names to the file system in UTF-8 only,
# which Windows reads as the user wrote them. Two devices share the work:
#  - base/narrow_path_guard.h, forced into every product source by CMake,
#    makes building a std::filesystem::path from narrow text (std::string,
#    string_view, char pointers) a compile error; the Windows build catches
#    every case, the Linux build those that are not a std::string rvalue.
#    This script checks that CMake still forces it in.
#  - this script reads the sources for what no declaration can forbid:
#    the C library's and Windows' narrow file functions (fopen, _stat,
#    CreateFileA, PlaySoundA, ShellExecuteA...; the unsuffixed names are
#    the W forms, as CMake defines UNICODE for Windows builds),
#    a file stream opened on anything but zm::Utf8Path(...), and a path
#    turned into narrow text by .string() rather than zm::Utf8Name.
# What it reads: the product's rooms, without tests (*_tests.cpp, fixtures),
# the files that only POSIX builds compile (*_posix.cpp, platform/desktop/)
# and the one home of the conversion, base/utf8_path.h. A reading of the
# text misses a call spelt through a macro or an alias of its own; the
# guard and the review catch those.
# Usage: scripts/check-names.sh [SOURCE_DIR]   (default: this checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
src=$(cd "${1:-$here}" && pwd)
cd "$src"

status=0
report() {
  echo "check-names: $*"
  status=1
}

if ! grep -q 'base/narrow_path_guard.h' CMakeLists.txt || [[ ! -f base/narrow_path_guard.h ]]; then
  report "CMakeLists.txt no longer forces base/narrow_path_guard.h into product sources"
fi

# Windows' unsuffixed names are their W forms only with UNICODE defined.
if ! grep -q 'add_compile_definitions(.*[^_]UNICODE' CMakeLists.txt; then
  report "CMakeLists.txt no longer defines UNICODE for Windows builds"
fi

mapfile -t files < <(
  find base project dib platform picture app runner wizard checker \
    -type f \( -name '*.cpp' -o -name '*.h' \) \
    ! -name '*_tests.cpp' ! -name '*_test.cpp' ! -name '*fixture*' ! -name '*_posix.cpp' \
    ! -path 'platform/desktop/*' ! -path 'base/utf8_path.h' ! -path 'base/narrow_path_guard.h' \
    ! -path 'checker/png_reader.*' | sort)

# "what it is @@ extended regular expression", over one line (// comments
# skipped)
windows_narrow='CreateFile|PlaySound|sndPlaySound|ShellExecute|ShellExecuteEx|GetFileAttributes'
windows_narrow+='|GetFileAttributesEx|SetFileAttributes|FindFirstFile|FindFirstFileEx|FindNextFile'
windows_narrow+='|DeleteFile|MoveFile|MoveFileEx|CopyFile|ReplaceFile|CreateDirectory'
windows_narrow+='|RemoveDirectory|SetCurrentDirectory|GetCurrentDirectory|GetFullPathName'
windows_narrow+='|GetLongPathName|GetShortPathName|GetModuleFileName|LoadLibrary|LoadLibraryEx'
windows_narrow+='|CreateProcess|SearchPath|GetTempPath|GetTempFileName|CreateHardLink'
windows_narrow+='|GetPrivateProfileString|WritePrivateProfileString|GetOpenFileName'
windows_narrow+='|GetSaveFileName|mmioOpen|SHFileOperation|SHGetFileInfo|ExtractIcon'
rules=(
  "a narrow C library file function (open through a wide or UTF-8 path) @@ (^|[^[:alnum:]_.>])(std::)?(fopen|freopen|_fsopen|_open|_sopen|_sopen_s|fopen_s|_stat|_stat32|_stat64|_stati64|_access|_access_s|_chdir|_mkdir|_rmdir|_unlink|_findfirst|_findfirst64|_findnext|_fullpath|_splitpath|_execv|_execvp|_spawnv|_spawnvp|opendir|_popen|_chmod)[[:space:]]*\\("
  "a narrow POSIX file call in code Windows builds @@ ::(open|stat|lstat|access|chdir|mkdir|rmdir|unlink|rename|remove|opendir|chmod)[[:space:]]*\\("
  "std::remove or std::rename of a file name @@ std::(remove|rename)[[:space:]]*\\([^,()]*(\\([^()]*\\))?[^,()]*\\)|std::rename[[:space:]]*\\("
  "a narrow Windows file function (call its W form with WideFromUtf8) @@ (^|[^[:alnum:]_])(${windows_narrow})A[[:space:]]*\\(|(SHELLEXECUTEINFOA|WIN32_FIND_DATAA|OPENFILENAMEA)"
  "a file stream opened on narrow text (wrap the name in zm::Utf8Path) @@ std::(w?i|w?o|w?)fstream[[:space:]]*[[:alnum:]_]*[[:space:]]*[({][[:space:]]*([^zU ]|z[^m]|U[^t])|std::(w?i|w?o|w?)fstream[[:space:]]*[[:alnum:]_]*[[:space:]]*[({][[:space:]]*zm::[^U]"
  "a file stream's open() on narrow text (wrap the name in zm::Utf8Path) @@ \\.open[[:space:]]*\\([[:space:]]*([^zU )]|z[^m]|U[^t])"
  "a path turned into narrow text (use zm::Utf8Name) @@ \\.(generic_)?string[[:space:]]*\\([[:space:]]*\\)"
)

for rule in "${rules[@]}"; do
  what=${rule%% @@ *}
  pattern=${rule#* @@ }
  # file:line:text of each match outside // comments.
  while IFS= read -r hit; do
    [[ -z $hit ]] && continue
    text=${hit#*:*:}
    code=${text%%//*}
    if grep -Eq -- "$pattern" <<<"$code"; then
      report "${hit%%:"$text"}: $what: ${text#"${text%%[![:space:]]*}"}"
    fi
  done < <(grep -EnH -- "$pattern" "${files[@]}" || true)
done

if ((status == 0)); then
  echo "check-names: ${#files[@]} product sources hand names to the file system in UTF-8 only"
fi
exit $status
