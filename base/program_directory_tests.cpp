#include "base/program_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zm {
namespace {

TEST(ProgramDirectory, IsTheFolderOfTheProgramWithItsTrailingSeparator) {
  const std::string self = RunningProgramPath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(std::filesystem::path(self), std::filesystem::canonical("/proc/self/exe"));
  const std::string dir = ProgramDirectory(self);
  EXPECT_EQ(std::filesystem::path(dir), std::filesystem::path(self).parent_path() / "");
  EXPECT_EQ(ProgramDirectory("/cd/zelomar"), "/cd/");
  EXPECT_EQ(ProgramDirectory("/zelomar"), "/");
  EXPECT_EQ(ProgramDirectory("zelomar"), "");
}

}  // namespace
}  // namespace zm
