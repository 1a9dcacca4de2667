// Launch planning on Windows: what ShellExecuteExW is given (run under Wine
// by the test command).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
// After windows.h.
#include <objbase.h>
#include <shlobj.h>

#include "base/ascii_case.h"
#include "base/utf8_path.h"
#include "base/wide_text.h"
#include "platform/launcher.h"
#include "platform/program_file.h"
#include "platform/shortcut.h"
#include "tests/support/current_dir.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Saves a shell link to `target` with `arguments` as Windows' shell does.
bool MakeLink(const fs::path& at, const std::wstring& target, const std::wstring& arguments) {
  // S_FALSE, for a thread where COM is already running, counts as success too and needs its own
  // CoUninitialize; a failed call must not be paired with one.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  // The chain stops at the first failure, so link and file stay null unless the call that fills
  // them succeeded, and no later call goes through a null pointer.
  bool saved = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IShellLinkW, reinterpret_cast<void**>(&link))) &&
               SUCCEEDED(link->SetPath(target.c_str())) &&
               SUCCEEDED(link->SetArguments(arguments.c_str())) &&
               SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
               SUCCEEDED(file->Save(at.wstring().c_str(), TRUE));
  // Both interfaces must be released before COM is shut down for this thread.
  if (file) file->Release();
  if (link) link->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return saved;
}

// Gives each test a fresh folder of small files, makes it the current directory and plans launches
// from there by relative name. here_ is declared after dir_ because it is built from its path; it
// is also destroyed first, while the folder's object still exists.
class LaunchOnWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each file holds just an x, so a program can be told from a document only by its name. The
    // mixed case of Install.CMD lets the tests ask for it in another case.
    for (const char* name : {"setup.exe", "Install.CMD", "run.bat", "readme.txt"})
      std::ofstream(dir_ / name) << "x";
    fs::create_directory(dir_ / zm::Utf8Path("M\xC3\xBCsik"));
    std::ofstream(dir_ / zm::Utf8Path("M\xC3\xBCsik") / "play.exe") << "x";
  }
  // The file must exist, since canonical throws otherwise. The result is an absolute UTF-8 name,
  // the form in which plans give their files.
  std::string Full(const std::string& name) const {
    return zm::Utf8Name(fs::canonical(dir_ / zm::Utf8Path(name)));
  }

  zm::testing::TempDir dir_{"launch_windows"};
  zm::testing::ScopedCurrentDir here_{dir_.Path()};
  Launcher launcher_;
};

TEST_F(LaunchOnWindows, ProgramsGetTheirParametersVerbatimAndDocumentsNone) {
  // The parameters keep their quotes, while argv is the same text split: the quotes go, "two
  // words" stays one argument and the empty pair becomes an empty one. The file itself comes
  // first, which makes four entries.
  const std::optional<LaunchPlan> program = launcher_.Plan("setup.exe", "one \"two words\" \"\"");
  ASSERT_TRUE(program);
  EXPECT_EQ(program->kind, LaunchPlan::Kind::kProgram);
  EXPECT_EQ(zm::Utf8Path(program->file), fs::canonical(dir_ / "setup.exe"));
  EXPECT_EQ(program->parameters, "one \"two words\" \"\"");
  EXPECT_EQ(program->argv, (std::vector<std::string>{program->file, "one", "two words", ""}));

  // The name differs in case from readme.txt on disk and still finds it; the parameters given are
  // dropped.
  const std::optional<LaunchPlan> document = launcher_.Plan("README.TXT", "ignored");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->kind, LaunchPlan::Kind::kDocument);
  EXPECT_FALSE(document->parameters);

  // An address is planned as a document with its text unchanged, not turned into a path.
  const std::optional<LaunchPlan> url = launcher_.Plan("https://example.org/", std::nullopt);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->kind, LaunchPlan::Kind::kDocument);
  EXPECT_EQ(url->file, "https://example.org/");

  // A backslash and a non-ASCII folder name are both accepted, and the plan holds the full path.
  const std::optional<LaunchPlan> inFolder = launcher_.Plan("M\xC3\xBCsik\\play.exe", "a");
  ASSERT_TRUE(inFolder);
  EXPECT_EQ(inFolder->file, Full("M\xC3\xBCsik/play.exe"));
  EXPECT_FALSE(launcher_.Plan("missing.exe", std::nullopt));
}

// cmd.exe reads a batch file's parameters as a command line of its own.
TEST_F(LaunchOnWindows, BatchFilesWithCommandCharactersInTheirParametersPlanNothing) {
  // Each string has a character that cmd.exe treats specially. The same strings are accepted for
  // setup.exe, so the refusal depends on the kind of file and not on the text alone.
  for (const char* parameters : {"& echo owned", "a | b", "<in", ">out", "^x", "%PATH%"}) {
    EXPECT_FALSE(launcher_.Plan("run.bat", std::string(parameters))) << parameters;
    EXPECT_FALSE(launcher_.Plan("install.cmd", std::string(parameters))) << parameters;
    EXPECT_TRUE(launcher_.Plan("setup.exe", std::string(parameters))) << parameters;
  }
  // Quotes and blanks are no reason to refuse a batch file.
  const std::optional<LaunchPlan> plain = launcher_.Plan("run.bat", "one \"two words\"");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->kind, LaunchPlan::Kind::kProgram);
}

// A shortcut, a link or a name the shell decodes does not carry commands past
// the batch file rule; a shortcut to a program gets its parameters.
TEST_F(LaunchOnWindows, ShortcutsAndLinksAreJudgedByWhatTheyStart) {
  wchar_t system[MAX_PATH];
  // Zero means failure, which would leave the buffer unset for the next line.
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  ASSERT_TRUE(MakeLink(dir_ / "run.lnk", (dir_ / "run.bat").wstring(), L""));
  // This link starts the command interpreter itself with /c, so parameters added to it would run
  // as a command.
  ASSERT_TRUE(MakeLink(dir_ / "shell.lnk", cmd, L"/c"));
  ASSERT_TRUE(MakeLink(dir_ / "setup.lnk", (dir_ / "setup.exe").wstring(), L"/quiet"));
  ASSERT_TRUE(MakeLink(dir_ / "read.lnk", (dir_ / "readme.txt").wstring(), L""));
  std::ofstream(dir_ / "page.url") << "[InternetShortcut]\r\nURL=https://example.org/\r\n";

  // The shell's reading and ours of the bytes Windows wrote agree.
  const std::optional<ShortcutTarget> shell = ReadShortcut(Full("shell.lnk"));
  ASSERT_TRUE(shell);
  EXPECT_TRUE(zm::EqualsIgnoringCase(shell->target, zm::Utf8FromWide(cmd))) << shell->target;
  EXPECT_EQ(shell->arguments, "/c");
  // Binary mode keeps the link's bytes as they are; text mode would alter line ends.
  std::ifstream in(dir_ / "shell.lnk", std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<ShortcutTarget> parsed = ParseShellLink(bytes, "");
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(zm::EqualsIgnoringCase(parsed->target, shell->target)) << parsed->target;
  EXPECT_EQ(parsed->arguments, "/c");

  std::string whyNot;
  for (const char* name : {"run.lnk", "shell.lnk",
                           "file:///"
                           "Z:/x/run%2Ebat",
                           "page.url"}) {
    SCOPED_TRACE(name);
    // In the file: address the dot is written %2E, so the name ends in .bat only once decoded.
    // Checking the reason as well shows that the refusal comes from the batch file rule and not,
    // say, from a file that was not found.
    EXPECT_FALSE(launcher_.Plan(name, "& echo pwned>pwned.txt", &whyNot));
    EXPECT_NE(whyNot.find("command interpreter"), std::string::npos) << whyNot;
  }
  const std::optional<LaunchPlan> setup = launcher_.Plan("setup.lnk", "& more");
  ASSERT_TRUE(setup);
  EXPECT_EQ(setup->kind, LaunchPlan::Kind::kProgram);
  // The link's own /quiet does not appear here: the plan's parameters are just those passed to
  // Plan.
  EXPECT_EQ(setup->parameters, "& more");
  // The same link was refused above, so it is the parameters that decide, not the shortcut.
  const std::optional<LaunchPlan> plain = launcher_.Plan("run.lnk", "q1");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->parameters, "q1");
  // A shortcut to a document is a document too: the & is no obstacle because the parameters are
  // dropped.
  const std::optional<LaunchPlan> read = launcher_.Plan("read.lnk", "& more");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->kind, LaunchPlan::Kind::kDocument);
  EXPECT_FALSE(read->parameters);
}

// The shell would look for run.exe, run.bat, run.cmd ... by itself.
TEST_F(LaunchOnWindows, NamesWithoutAnExtensionMustExistAsWritten) {
  std::string whyNot;
  EXPECT_FALSE(launcher_.Plan("run", "a", &whyNot));
  EXPECT_NE(whyNot.find("no extension"), std::string::npos) << whyNot;
  EXPECT_FALSE(launcher_.Plan("setup", std::nullopt));
  // The system has a cmd.exe, but the folder has no file called cmd.
  EXPECT_FALSE(launcher_.Plan("cmd", "/c echo"));
  // Now a file of exactly this name exists, so the missing extension no longer prevents a plan.
  std::ofstream(dir_ / "README") << "x";
  const std::optional<LaunchPlan> readme = launcher_.Plan("README", std::nullopt);
  ASSERT_TRUE(readme);
  EXPECT_EQ(readme->kind, LaunchPlan::Kind::kDocument);
}

// The files' contents are all alike, so the extension decides, in either case of letters; a folder
// is not a program.
TEST_F(LaunchOnWindows, ProgramsAreKnownByTheirExtension) {
  EXPECT_TRUE(IsExecutableFile(Full("setup.exe")));
  EXPECT_TRUE(IsExecutableFile(Full("Install.CMD")));
  EXPECT_FALSE(IsExecutableFile(Full("readme.txt")));
  EXPECT_FALSE(IsExecutableFile(Full("M\xC3\xBCsik")));
}

}  // namespace
}  // namespace platform
