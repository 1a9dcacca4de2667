// The open-file dialog hands back the name the user chose, not what it
// links to: the wizard takes the menu number and the caption from it.
#include "platform/desktop/chosen_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/current_dir.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

namespace platform::desktop {
namespace {

namespace fs = std::filesystem;

TEST(ChosenFile, IsThePathAsChosenMadeAbsolute) {
  zm::testing::TempDir dir("chosen");
  fs::create_directories(dir / "art");
  zm::testing::WriteText(dir / "art" / "lit.bmp", "BM");
  fs::create_symlink("art/lit.bmp", dir / "menu3h.bmp");
  fs::create_symlink("art", dir / "pictures");
  const std::string root = dir.Path().string();
  const zm::testing::ScopedCurrentDir inDir(dir.Path());
  struct Case {
    const char* chosen;
    const char* extension;
    std::string path;
  };
  const Case cases[] = {
      {"menu3h.bmp", "bmp", root + "/menu3h.bmp"},  // a link stays the link
      {"menu3h", "bmp", root + "/menu3h.bmp"},
      {"pictures/lit.bmp", "", root + "/pictures/lit.bmp"},
      {"/elsewhere/menu2h.BMP", "bmp", "/elsewhere/menu2h.BMP"},
      {"/elsewhere/v1.0/menu2h", "bmp", "/elsewhere/v1.0/menu2h.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(ChosenFilePath(c.chosen, c.extension), c.path);
  }
}

}  // namespace
}  // namespace platform::desktop
