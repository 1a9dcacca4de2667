// The engine against Windows' own profile functions (run under Wine by the
// test command): the same edits of files as Windows editors save them leave
// the same bytes, and the same reads give the same values.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/utf8_path.h"
#include "base/wide_text.h"
#include "project/ini_document.h"
#include "tests/support/ini_encodings.h"
#include "tests/support/temp_dir.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Null for an absent optional, as the profile functions take it.
const wchar_t* OrNull(const std::optional<std::wstring>& text) {
  return text ? text->c_str() : nullptr;
}

std::optional<std::wstring> Wide(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return WideFromUtf8(*text);
}

std::string ReadThroughWindows(const fs::path& file, const std::string& section,
                               const std::string& key) {
  wchar_t value[kProfileBufferSize];
  ::GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(), L"(default)",
                             value, kProfileBufferSize, file.c_str());
  return Utf8FromWide(value);
}

class IniAgainstWindows : public ::testing::TestWithParam<ini_cases::EncodedEditCase> {};

TEST_P(IniAgainstWindows, SameEditsLeaveTheSameBytes) {
  const ini_cases::EncodedEditCase& c = GetParam();
  if (c.wineDiffers) GTEST_SKIP() << "Wine reads this file otherwise than Windows";
  testing::TempDir dir("ini_vs_windows");
  // A fresh name for each file: the profile functions cache what they read.
  const fs::path file = dir / Utf8Path(std::string(c.name) + " " + ini_cases::kMenu + ".ini");
  Write(file, c.before);

  IniDocument doc(c.before);
  for (const ini_cases::EncodedWrite& w : c.writes) {
    if (w.key && w.value) {
      EXPECT_EQ(ReadThroughWindows(file, w.section, *w.key),
                doc.Get(w.section, *w.key, "(default)"))
          << w.section << " " << *w.key;
    }
    const std::optional<std::wstring> key = Wide(w.key), value = Wide(w.value);
    ASSERT_TRUE(::WritePrivateProfileStringW(WideFromUtf8(w.section).c_str(), OrNull(key),
                                             OrNull(value), file.c_str()));
    if (!w.key)
      doc.DeleteSection(w.section);
    else if (!w.value)
      doc.DeleteKey(w.section, *w.key);
    else
      doc.SetValue(w.section, *w.key, *w.value);
  }
  ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());  // flush
  const std::string windows = Contents(file);
  EXPECT_EQ(::testing::PrintToString(windows), ::testing::PrintToString(c.after));
  EXPECT_EQ(::testing::PrintToString(doc.Bytes()), ::testing::PrintToString(windows));
}

INSTANTIATE_TEST_SUITE_P(Vectors, IniAgainstWindows,
                         ::testing::ValuesIn(ini_cases::EncodedEditCases()),
                         [](const ::testing::TestParamInfo<ini_cases::EncodedEditCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zm
