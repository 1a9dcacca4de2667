#pragma once
// Forced into every source of the product's libraries and programs (the
// top CMakeLists.txt): a std::filesystem::path made from narrow text takes
// it in Windows' ANSI code page, so a UTF-8 name with one letter outside
// ASCII names another file. Paths of names come from zm::Utf8Path only
// (base/utf8_path.h); string literals, ASCII by our rules, stay allowed.
//
// Deleting these specialisations makes each such construction, assignment
// or append a compile error. On Windows that is every one, since a path's
// own string there is wide; on other systems a path takes a std::string
// rvalue as its own string without a template, which no declaration can
// forbid, so the Windows build is the one that catches those.
// scripts/check-names.sh covers what no declaration reaches (file streams,
// the C library's and Windows' narrow file functions).

#include <filesystem>
#include <string>
#include <string_view>

// GCC 12 and later only: clang does not take these specialisations (the
// fuzz build), nor does GCC 10's library (the portable runner's old root).
#if defined(__GLIBCXX__) && !defined(__clang__) && __GNUC__ >= 12

#define ZM_NARROW_PATH_GUARD(Source)                                                          \
  template <>                                                                                 \
  std::filesystem::path::path<Source, std::filesystem::path>(Source const&, format) = delete; \
  template <>                                                                                 \
  std::filesystem::path& std::filesystem::path::operator=<Source>(Source const&) = delete;    \
  template <>                                                                                 \
  std::filesystem::path& std::filesystem::path::operator/=<Source>(Source const&) = delete;   \
  template <>                                                                                 \
  std::filesystem::path& std::filesystem::path::append<Source>(Source const&) = delete;       \
  template <>                                                                                 \
  std::filesystem::path& std::filesystem::path::concat<Source>(Source const&) = delete;       \
  template <>                                                                                 \
  std::filesystem::path& std::filesystem::path::operator+=<Source>(Source const&) = delete;

ZM_NARROW_PATH_GUARD(std::string)
ZM_NARROW_PATH_GUARD(std::string_view)
ZM_NARROW_PATH_GUARD(const char*)
ZM_NARROW_PATH_GUARD(char*)

#undef ZM_NARROW_PATH_GUARD

#endif
