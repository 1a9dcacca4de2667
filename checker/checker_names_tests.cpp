// Names in every language as zelocheck reads them: a project folder with
// letters outside ASCII and a blank, whose sounds, programs and documents
// are named in the same letters, checks clean, and its menus render into a
// folder so named. Run on both systems (on Windows under Wine), where a
// name read in the ANSI code page names no file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/utf8_path.h"
#include "checker/check_project.h"
#include "checker/render_project.h"
#include "project/config_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"
#include "tests/support/test_wave.h"
#include "tests/support/world_names.h"

namespace zm::checker {
namespace {

namespace fs = std::filesystem;
using testing::kWorldNames;
using testing::WorldName;

std::string Listing(const CheckResult& result, const std::string& folder) {
  std::string text;
  for (const Finding& finding : result.findings.Sorted())
    text += FormatFinding(folder, finding) + "\n";
  return text;
}

TEST(CheckerNamesTest, AProjectInEveryLanguageChecksCleanAndRenders) {
  testing::TempDir root("names");
  for (const WorldName& name : kWorldNames) {
    SCOPED_TRACE(name.script);
    const fs::path dir = root / Utf8Path(name.folder);
    const std::string word = name.word;
    fs::create_directories(dir);
    testing::WriteBytes(dir / "menu1.bmp", testing::MakeSolidBmp24(40, 20, 0x3060C0));
    testing::WriteBytes(dir / "menu1h.bmp", testing::MakeSolidBmp24(40, 20, 0xC06030));
    testing::WriteToneWave(dir / Utf8Path(word + ".wav"), 0.1);
    testing::WriteToneWave(dir / "startup.wav", 0.1);
    const fs::path program = dir / Utf8Path(word + ".bat");
    testing::WriteText(program, "@echo off\r\n");
    fs::permissions(program, fs::perms::owner_all);
    testing::WriteText(dir / Utf8Path(word + ".txt"), "text\n");
    ConfigFile ini(Utf8Name(dir / "zelomar.ini"));
    ASSERT_TRUE(ini.WriteValue("General", "Title", name.folder));
    for (const char* sound : {"PassOverSound", "SelectSound", "MenuChangeSound"})
      ASSERT_TRUE(ini.WriteValue(sound, "1", word + ".wav"));
    ASSERT_TRUE(ini.WriteValue("Rectangles1", "1", "0,0,10,10"));
    ASSERT_TRUE(ini.WriteValue("Executable1", "1", word + ".bat one \"two words\""));
    ASSERT_TRUE(ini.WriteValue("Rectangles1", "2", "20,0,30,10"));
    ASSERT_TRUE(ini.WriteValue("Executable1", "2", word + ".txt"));

    const std::string folder = Utf8Name(dir);
    std::string error;
    std::optional<CheckResult> result = CheckProject(folder, error);
    ASSERT_TRUE(result) << error;
    // What a program for Windows is worth on this system is not a matter
    // of its name: only findings that name a file as missing count.
    const std::string listing = Listing(*result, folder);
    EXPECT_EQ(listing.find("not exist"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("not found"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Ã"), std::string::npos) << listing;

    const fs::path out = root / Utf8Path(std::string(name.folder) + " Bildär");
    ASSERT_TRUE(RenderProject(folder, *result, Utf8Name(out), error)) << error;
    EXPECT_TRUE(fs::is_regular_file(out / "index.html"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root.Path()), fs::directory_iterator()),
              2 * (&name - kWorldNames.data() + 1))
        << "a folder under another name";
  }
}

}  // namespace
}  // namespace zm::checker
