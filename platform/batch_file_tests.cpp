#include "platform/batch_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

TEST(BatchFileTest, RefusesParametersTheInterpreterWouldReadAsMore) {
  struct Case {
    std::string_view file;
    std::optional<std::string_view> parameters;
    std::optional<char> refusal;
  };
  const std::vector<Case> cases{
      {"setup.bat", "& echo hi", '&'},
      {"SETUP.CMD", "a|b", '|'},
      {"tools\\run.Bat", "<in", '<'},
      {"run.cmd", "x >out", '>'},
      {"run.cmd", "^x", '^'},
      {"run.cmd", "%PATH%", '%'},
      {"run.cmd", "one \"two words\" c:\\dir\\", std::nullopt},
      {"run.cmd", std::nullopt, std::nullopt},
      {"run.cmd", "", std::nullopt},
      {"setup.exe", "& echo hi", std::nullopt},
      {"notes.bat.txt", "a&b", std::nullopt},
      {"bat", "a&b", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::string(c.parameters.value_or("(none)")));
    EXPECT_EQ(BatchRefusal(c.file, c.parameters), c.refusal);
  }
}

}  // namespace
}  // namespace platform
