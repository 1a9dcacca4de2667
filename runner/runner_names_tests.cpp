// Names in every language: the runner in a folder of its own or shown a
// project folder, both named with letters outside ASCII and a blank, finds
// its pictures and zelomar.ini, its sounds, programs and documents by their
// names in the same letters. Run on both systems (on Windows under Wine),
// where a name read in the ANSI code page would name another file.

#include <filesystem>
#include <string>
#include <vector>

#include "base/utf8_path.h"
#include "runner/runner_fixture.h"
#include "tests/support/test_wave.h"
#include "tests/support/world_names.h"

namespace zm::testing {
namespace {

namespace fs = std::filesystem;

class NamesTest : public RunnerTest {
 protected:
  // A project in `dir`: menu 1 with hotspot 1 (0,0)-(10,10) opening the
  // program WORD.bat with one "two words", and hotspot 2 (20,0)-(30,10)
  // the document WORD.txt; the pass-over sound WORD.wav; the title.
  void MakeProject(const fs::path& dir, const std::string& word, const std::string& title) {
    fs::create_directories(dir);
    WriteBytes(dir / "menu1.bmp", MakeSolidBmp24(40, 20, MenuColour(1)));
    WriteBytes(dir / "menu1h.bmp", MakeSolidBmp24(40, 20, HighlightColour(1)));
    WriteToneWave(dir / Utf8Path(word + ".wav"), 0.1);
    // A program on both systems: Windows starts it by its extension, POSIX
    // by its #! line and execute bit.
    const fs::path program = dir / Utf8Path(word + ".bat");
    WriteText(program, "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    WriteText(dir / Utf8Path(word + ".txt"), "text\n");
    ConfigFile ini(Utf8Name(dir / "zelomar.ini"));
    ASSERT_TRUE(ini.WriteValue("General", "Title", title));
    ASSERT_TRUE(ini.WriteValue("PassOverSound", "1", word + ".wav"));
    ASSERT_TRUE(ini.WriteValue("Rectangles1", "1", "0,0,10,10"));
    ASSERT_TRUE(ini.WriteValue("Executable1", "1", word + ".bat one \"two words\""));
    ASSERT_TRUE(ini.WriteValue("Rectangles1", "2", "20,0,30,10"));
    ASSERT_TRUE(ini.WriteValue("Executable1", "2", word + ".txt"));
  }

  // Opens the runner (on `menuFolder` when one is given), then passes over
  // and clicks both hotspots; checks each name reached the file it names.
  void RunAndCheck(const fs::path& dir, const std::string& word, const std::string& title,
                   const std::string& menuFolder) {
    const size_t sounds = sys.Sounds().size(), launches = sys.Launches().size();
    dlg = std::make_unique<runner::CMenuRunnerDlg>();
    if (!menuFolder.empty()) dlg->SetMenuFolder(menuFolder);
    app.m_pMainWnd = dlg.get();
    sys.OpenDialog(*dlg);
    Activate();
    // The folder is current: the sound, program and document below are
    // found by their bare names. (Asking for the current directory itself
    // fails past 260 characters in the C run-time of Windows.)
    EXPECT_EQ(sys.PeerOf(*dlg)->caption, title);
    EXPECT_EQ(At(5, 5), MenuColour(1)) << "menu 1 is not shown";

    Move(5, 5);
    EXPECT_EQ(At(5, 5), HighlightColour(1)) << "the hotspot is not lit";
    ASSERT_GT(sys.Sounds().size(), sounds + 1);  // the start-up sound, then this one
    const platform::SoundRequest& sound = sys.Sounds().back();
    EXPECT_EQ(sound.name, word + ".wav");
    ASSERT_TRUE(sound.path) << "the sound was not found";
    EXPECT_TRUE(fs::equivalent(fs::absolute(Utf8Path(*sound.path)), dir / Utf8Path(word + ".wav")));

    Click(5, 5);
    Move(25, 5);
    Click(25, 5);
    ASSERT_EQ(sys.Launches().size(), launches + 2);
    const platform::headless::LaunchRecord& program = sys.Launches()[launches];
    EXPECT_EQ(program.file, word + ".bat");
    ASSERT_EQ(program.argv.size(), 3u) << "the program was not found";
    EXPECT_TRUE(fs::equivalent(Utf8Path(program.argv[0]), dir / Utf8Path(word + ".bat")));
    EXPECT_EQ(program.argv[1], "one");
    EXPECT_EQ(program.argv[2], "two words");
    // A document goes to the system's opener (on Windows the shell): its
    // full path last.
    const platform::headless::LaunchRecord& document = sys.Launches()[launches + 1];
    EXPECT_EQ(document.file, word + ".txt");
    ASSERT_FALSE(document.argv.empty()) << "the document was not found";
    EXPECT_TRUE(fs::equivalent(Utf8Path(document.argv.back()), dir / Utf8Path(word + ".txt")));
    for (const platform::headless::MessageBoxRecord& box : sys.MessageBoxes())
      ADD_FAILURE() << "message: " << box.text;
    dlg.reset();
  }
};

TEST_F(NamesTest, TheRunnersOwnFolderInEveryLanguage) {
  for (const WorldName& name : kWorldNames) {
    SCOPED_TRACE(name.script);
    const fs::path dir = project / Utf8Path(name.folder);
    MakeProject(dir, name.word, name.folder);
    sys.SetModuleFileName(Utf8Name(dir / "zelomar"));
    RunAndCheck(dir, name.word, name.folder, "");
  }
}

TEST_F(NamesTest, AProjectFolderInEveryLanguage) {
  for (const WorldName& name : kWorldNames) {
    SCOPED_TRACE(name.script);
    // The runner itself in a folder of the same letters elsewhere.
    sys.SetModuleFileName(Utf8Name(cwd / Utf8Path(name.folder) / "zelomar"));
    const fs::path dir = project / Utf8Path(std::string(name.folder) + " project");
    MakeProject(dir, name.word, name.word);
    const std::string folder = Utf8Name(dir) + static_cast<char>(fs::path::preferred_separator);
    RunAndCheck(dir, name.word, name.word, folder);
  }
}

// Past Windows' old limit of 260 characters: a project 300 characters
// below the test's folder, the runner in it.
TEST_F(NamesTest, AProjectThreeHundredCharactersDeep) {
  fs::path dir = project.Path();
  const std::string level = std::string(40, 'x') + " Menü 菜单";
  while (Utf8Name(dir).size() < Utf8Name(project.Path()).size() + 300) dir /= Utf8Path(level);
  MakeProject(dir, "Glöckchen", "deep");
  sys.SetModuleFileName(Utf8Name(dir / "zelomar"));
  RunAndCheck(dir, "Glöckchen", "deep", "");
}

}  // namespace
}  // namespace zm::testing
