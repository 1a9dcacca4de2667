// A medium made by someone hostile, end to end on the headless runner:
// each case lays out a project folder, starts the runner there in a
// process of its own, moves over and clicks its hotspot (by mouse and by
// keyboard), and closes it. Whatever the folder holds, the runner ends by
// itself within the time bound, its window is no larger than the desktop,
// its memory stays bounded, and it starts nothing but what the hotspot's
// action text names, exactly as named.
//
// The edits the wizard makes to such files come after: each within a time
// bound, where an unkeyed name table or an edit that moves the text once
// per line takes minutes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "project/menu_config.h"
#include "tests/hardening/child_process.h"
#include "tests/hardening/wizard_writes.h"
#include "tests/support/file_contents.h"
#include "tests/support/fnv_collisions.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Argv = std::vector<std::string>;

// The hotspot covers the picture's top left quarter, so the runner's click at (10, 10) hits it and
// its later pointer move to (50, 40) is on the picture but off the hotspot.
constexpr int32_t kWidth = 64, kHeight = 48;
constexpr const char* kOpener = "/bin/echo";  // documents go here

// The hotspot every case clicks, and the project around it.
const std::string kHotspot = "[Rectangles1]\r\n1=0,0,32,24\r\n";

// The action goes under key 1 of section 1 because it pairs with the rectangle in kHotspot by both
// numbers; changing one without the other leaves the click without an action.
std::string Config(const std::string& action) {
  return kHotspot + "[Executable1]\r\n1=" + action + "\r\n";
}

// The execute bit matters to the expectations below: -x.sh is made here and is expected to start
// directly, while -notes.txt is written without the bit and is expected to go to kOpener.
void Executable(const fs::path& path) {
  WriteText(path, "#!/bin/sh\n");
  fs::permissions(path, fs::perms::owner_all);
}

// The sound baseline each case then damages. A case that touches only the pictures keeps this
// zelomar.ini, which is why it still expects probe.sh to start.
void StandardProject(const fs::path& dir) {
  WriteBytes(dir / "menu1.bmp", MakeSolidBmp24(kWidth, kHeight, zm::Rgb(10, 20, 30)));
  WriteBytes(dir / "menu1h.bmp", MakeSolidBmp24(kWidth, kHeight, zm::Rgb(200, 210, 220)));
  Executable(dir / "probe.sh");
  WriteText(dir / "zelomar.ini", Config("probe.sh"));
}

// A picture whose header claims what the file cannot hold.
Bytes DamagedPicture(int32_t width, int32_t height, uint16_t bpp,
                     const std::function<void(Bytes&)>& damage = {}) {
  // The damage runs last, on finished headers, so a case can overwrite one field in place and
  // leave the others consistent. The default is an empty function, which throws when called, hence
  // the test before the call.
  Bytes b = BmpHeaders(width, height, bpp, 0, 64);
  if (damage) damage(b);
  return b;
}

void BothPictures(const fs::path& dir, const Bytes& picture) {
  WriteBytes(dir / "menu1.bmp", picture);
  WriteBytes(dir / "menu1h.bmp", picture);
}

// Appends whole sections until the size is reached, so the text can run over by up to one section
// but never ends inside a line. A section is about 1,355 bytes, so 50 MB comes to some 38,700
// sections, each with a name of its own.
std::string Filler(size_t bytes) {
  std::string text;
  for (int s = 0; text.size() < bytes; ++s) {
    text += "[Filler" + std::to_string(s) + "]\r\n";
    for (int k = 1; k <= 50; ++k) text += std::to_string(k) + "=..\\bin\\setup.exe /s /q\r\n";
  }
  return text;
}

// What the runner did, as its process reports it (see hostile_runner.cpp).
struct RunnerReport {
  // Stays false unless the report's last line arrived, which tells a full report from one cut
  // short by a crash.
  bool done = false;
  // What the application's message loop returned, as opposed to the exit status of the process,
  // which ChildRun holds.
  int exitCode = -1;
  int32_t surfaceWidth = -1, surfaceHeight = -1;
  zm::Rect desktop{};
  std::vector<Argv> launches;
  long peakKb = 0;
};

// In the child: the runner on `project`, in a process image of its own so
// that its peak memory is its own.
int RunRunner(const fs::path& project, int reportFd) {
  // The report pipe becomes standard output before the exec, and the copy dup2 makes stays open
  // across it, so whatever the new image prints reaches the parent.
  if (::dup2(reportFd, STDOUT_FILENO) < 0) return 126;
  ::setenv("ZELOMAR_OPENER", kOpener, 1);
  ::execl(HOSTILE_RUNNER_PATH, HOSTILE_RUNNER_PATH, project.c_str(), static_cast<char*>(nullptr));
  // Reached only when execl fails. The test demands exit status 0, so a runner that could not be
  // started fails the case instead of passing with an empty report.
  return 127;
}

// Reads the report line by line and skips lines it does not know. A value whose line is missing
// keeps its default from RunnerReport.
RunnerReport ParseReport(const std::string& text) {
  RunnerReport r;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "done") r.done = true;
    if (word == "exit") words >> r.exitCode;
    if (word == "surface") words >> r.surfaceWidth >> r.surfaceHeight;
    if (word == "desktop")
      words >> r.desktop.left >> r.desktop.top >> r.desktop.right >> r.desktop.bottom;
    if (word == "peak") words >> r.peakKb;
    // Tested on the whole line because \x1f is not white space: the first word of such a line
    // would be "launch" with the program still attached. Working on the line also keeps arguments
    // that contain spaces in one piece.
    if (line.starts_with("launch")) {
      Argv argv;
      std::string rest = line.substr(6);
      // Each argument follows its own separator. For "<US>./probe.sh<US>a", `at` goes 0, 11, 13
      // and yields "./probe.sh" and "a". Two separators in a row yield an empty argument, and a
      // bare "launch" yields an empty Argv, the value that stands for nothing found to start.
      for (size_t at = 0; at < rest.size();) {
        const size_t next = rest.find('\x1f', at + 1);
        argv.push_back(
            rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next == std::string::npos ? rest.size() : next;
      }
      r.launches.push_back(argv);
    }
  }
  return r;
}

struct HostileCase {
  std::string name;
  std::function<void(const fs::path& project)> make;  // over the standard project
  // What each click starts: nullopt when the hotspot is not there at all,
  // an empty Argv when nothing is found to start.
  std::optional<Argv> starts;
  std::chrono::seconds limit = 30s;
  // In KB, so 128 MB; the 50 MB zelomar.ini raises it to 512 MB.
  long maxPeakKb = 128 * 1024;
};

std::vector<HostileCase> HostileCases() {
  const Argv probe = {"./probe.sh"};
  // The file's text is made when the case runs, not all at once.
  auto config = [](std::function<std::string()> text) {
    // Captures by value, since the returned function is called long after this one has returned.
    return [text](const fs::path& p) { WriteText(p / "zelomar.ini", text()); };
  };
  auto action = [](const std::string& text) {
    return [text](const fs::path& p) { WriteText(p / "zelomar.ini", Config(text)); };
  };
  // Longer than the 4095 characters of a value that are expected to survive. "probe.sh " takes 9
  // of them, so 4086 of these remain in the expected argument.
  const std::string bigArgument(100000, 'p');
  // The first two pictures aim at size arithmetic: 2^31 - 1 pixels each way at 3 bytes exceed a
  // signed 64-bit count, and a height of INT32_MIN, negative for rows stored top down, has no
  // positive counterpart in 32 bits.
  return {
      {"pictures claiming 2^31 - 1 pixels each way",
       [](const fs::path& p) { BothPictures(p, DamagedPicture(0x7FFFFFFF, 0x7FFFFFFF, 24)); },
       probe},
      {"pictures claiming 2^31 rows from the top",
       [](const fs::path& p) { BothPictures(p, DamagedPicture(kWidth, INT32_MIN, 24)); }, probe},
      {"pictures claiming 65535 colours",
       [](const fs::path& p) {
         // Offset 46 is the colour count in the BMP header; an 8-bit picture can use 256 at most.
         BothPictures(p, DamagedPicture(kWidth, kHeight, 8, [](Bytes& b) { Put32(b, 46, 65535); }));
       },
       probe},
      {"pictures whose pixels start past their end",
       [](const fs::path& p) {
         // Offset 10 is where the pixels start. Adding just 16 to this value wraps to 0 in 32
         // bits, so a bounds check done in that width would let it through.
         BothPictures(
             p, DamagedPicture(kWidth, kHeight, 24, [](Bytes& b) { Put32(b, 10, 0xFFFFFFF0u); }));
       },
       probe},
      {"RLE pictures claiming 16000 x 8000 pixels",
       [](const fs::path& p) {
         // Offset 30 is the compression field, and 1 means RLE8. Compressed rows have no fixed
         // length, so the file's size alone cannot disprove the claim; at 4 bytes a pixel the
         // picture would take 512 MB, four times the bound.
         BothPictures(p, DamagedPicture(16000, 8000, 8, [](Bytes& b) { Put32(b, 30, 1); }));
       },
       probe},
      {"menu1h.bmp grown to 2 GB: read to its pixels' end",
       [](const fs::path& p) { fs::resize_file(p / "menu1h.bmp", uint64_t{2} << 30); }, probe},
      {"menu1h.bmp claiming 2.7 GB, grown to 2 GB",
       [](const fs::path& p) {
         // 30000 x 30000 x 3 is 2.7 billion bytes, more than a signed 32-bit size can hold and
         // more than the 2^31 bytes the file is grown to.
         WriteBytes(p / "menu1h.bmp", BmpHeaders(30000, 30000, 24, 0, 0));
         fs::resize_file(p / "menu1h.bmp", uint64_t{2} << 30);
       },
       probe},
      {"zero-byte pictures and zelomar.ini",
       [](const fs::path& p) {
         BothPictures(p, {});
         WriteText(p / "zelomar.ini", "");
       },
       std::nullopt},
      {"a folder named menu2.bmp",
       [](const fs::path& p) {
         // Here the hotspot exists, but its action changes the menu instead of launching, so no
         // launch is expected whether or not menu 2 can be shown.
         fs::create_directory(p / "menu2.bmp");
         WriteBytes(p / "menu3.bmp", MakeSolidBmp24(kWidth, kHeight, zm::Rgb(1, 2, 3)));
         WriteText(p / "zelomar.ini", Config("_menu2"));
       },
       std::nullopt},
      {"a FIFO named menu1h.bmp",
       [](const fs::path& p) {
         // Opening a FIFO to read normally blocks until a writer appears, and none does here, so a
         // plain open would hang until the time limit. The file goes first because mkfifo fails on
         // an existing name.
         fs::remove(p / "menu1h.bmp");
         ASSERT_EQ(::mkfifo((p / "menu1h.bmp").c_str(), 0644), 0);
       },
       probe},
      {"a FIFO named menu1.bmp",
       [](const fs::path& p) {
         fs::remove(p / "menu1.bmp");
         ASSERT_EQ(::mkfifo((p / "menu1.bmp").c_str(), 0644), 0);
       },
       probe},
      {"a FIFO named zelomar.ini",
       [](const fs::path& p) {
         fs::remove(p / "zelomar.ini");
         ASSERT_EQ(::mkfifo((p / "zelomar.ini").c_str(), 0644), 0);
       },
       std::nullopt},
      {"symbolic links in a circle",
       [](const fs::path& p) {
         // Each link points to its own name, so opening it fails with too many levels of links.
         // With zelomar.ini among them, there is no hotspot to click.
         for (const char* name : {"menu1.bmp", "zelomar.ini"}) {
           fs::remove(p / name);
           fs::create_symlink(name, p / name);
         }
       },
       std::nullopt},
      {"a zelomar.ini of 50 MB",
       config([] { return Filler(size_t{50} << 20) + Config("probe.sh"); }), probe, 180s,
       512 * 1024},
      {"section names that collide in an unkeyed hash",
       [](const fs::path& p) {
         std::string text;
         for (const std::string& name : FnvCollidingNames(14)) text += "[" + name + "]\r\n";
         WriteText(p / "zelomar.ini", text + Config("probe.sh"));
       },
       probe},
      {"keys that collide in an unkeyed hash",
       [](const fs::path& p) {
         std::string keys;
         for (const std::string& name : FnvCollidingNames(15)) keys += name + "=x\r\n";
         // The one line that matters follows all the colliding keys, so finding the action means
         // getting past them.
         WriteText(p / "zelomar.ini", "[General]\r\n" + keys + "[Executable1]\r\n" + keys +
                                          "1=probe.sh\r\n" + kHotspot);
       },
       probe},
      {"binary junk",
       [](const fs::path& p) {
         // A fixed seed gives the same junk on each run, so a failure can be repeated.
         std::mt19937 random(9);
         std::string junk(1 << 20, '\0');
         for (char& c : junk) c = static_cast<char>(random());
         WriteText(p / "zelomar.ini", junk);
         // The "BM" signature gets the file past a check of its first two bytes, so that the
         // random header fields behind it are read too.
         WriteText(p / "menu1.bmp", "BM" + junk.substr(0, 65536));
       },
       std::nullopt},
      {"a line of 10 MB without an end", config([] {
         return Config("probe.sh") + "[General]\r\nTitle=" + std::string(10 << 20, 't');
       }),
       probe},
      {"an action of 10 MB without an end", config([] {
         // The text is expected to be cut at 4095 characters, program name included, which leaves
         // 4095 - 9 = 4086 of the letters.
         return kHotspot + "[Executable1]\r\n1=probe.sh " + std::string(10 << 20, 'a');
       }),
       Argv{"./probe.sh", std::string(4095 - 9, 'a')}},
      {"NUL bytes in keys and values", config([] {
         return kHotspot + std::string("[Executable1]\r\n1=probe.sh\0x arg\r\n1\0=y\r\n", 33);
       }),
       Argv{}},
      {"shell metacharacters",
       action("probe.sh ; touch pwned $(touch pwned) `touch pwned` | tee x > y && rm -rf ~"),
       Argv{"./probe.sh", ";", "touch", "pwned", "$(touch", "pwned)", "`touch", "pwned`", "|",
            "tee", "x", ">", "y", "&&", "rm", "-rf", "~"}},
      {"quotes", action(R"(probe.sh "two words" 'single' "" "a\"b" \"q\")"),
       Argv{"./probe.sh", "two words", "'single'", "", "a\"b", "\"q\""}},
      {"a parameter of 100,000 bytes", action("probe.sh " + bigArgument),
       Argv{"./probe.sh", std::string(4095 - 9, 'p')}},
      {"a program whose name starts with '-'",
       [](const fs::path& p) {
         // The expected "./" in front keeps a leading dash from being taken for an option, here
         // and for the document handed to the opener below.
         Executable(p / "-x.sh");
         WriteText(p / "zelomar.ini", Config("-x.sh --flag"));
       },
       Argv{"./-x.sh", "--flag"}},
      {"a document whose name starts with '-'",
       [](const fs::path& p) {
         WriteText(p / "-notes.txt", "notes");
         WriteText(p / "zelomar.ini", Config("-notes.txt"));
       },
       Argv{kOpener, "./-notes.txt"}},
      {"a path out of the medium to a program",
       action("../../../../../../../../../../bin/sh -c 'touch pwned'"),
       Argv{"../../../../../../../../../../bin/sh", "-c", "'touch", "pwned'"}},
      {"a path out of the medium to nothing", action("../../../../no/such/program arg"), Argv{}},
  };
}

TEST(HostileMedia, TheRunnerEndsBoundedAndStartsOnlyWhatIsNamed) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    const TempDir dir("hostile");
    const fs::path project = dir / "medium";
    fs::create_directory(project);
    StandardProject(project);
    // Must follow StandardProject, as the cases replace or remove files it wrote.
    c.make(project);
    const ChildRun run = RunInChild([&](int fd) { return RunRunner(project, fd); }, c.limit);
    // Comes before the report is parsed, since a runner stopped at the limit leaves none to judge.
    // The ASSERTs end the whole test; the EXPECTs below let the remaining cases run.
    ASSERT_FALSE(run.timedOut) << "still running after " << c.limit.count() << " s";
    const RunnerReport r = ParseReport(run.report);
    ASSERT_TRUE(r.done && run.exitCode == 0)
        << "exit " << run.exitCode << ", signal " << run.signal << ":\n"
        << run.report;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_LE(r.surfaceWidth, r.desktop.Width());
    EXPECT_LE(r.surfaceHeight, r.desktop.Height());
    EXPECT_LE(r.peakKb, c.maxPeakKb);
    if (c.starts) {
      // The click and Return; in a window with no picture (menu 1 unread)
      // the keyboard finds nothing a pointer could hit, and only the click
      // launches.
      const bool empty = r.surfaceWidth == 0 || r.surfaceHeight == 0;
      // An action that finds nothing to start still counts: the launch is recorded with an empty
      // argv, so such cases expect two entries too.
      EXPECT_EQ(r.launches.size(), empty ? 1u : 2u);
      for (const Argv& argv : r.launches) EXPECT_EQ(argv, *c.starts);
    } else {
      EXPECT_TRUE(r.launches.empty());
    }
    // The actions with shell syntax contain "touch pwned", which would leave this file if a shell
    // ran them in the project folder.
    EXPECT_FALSE(fs::exists(project / "pwned"));
    std::printf("%-50s %6.2f s, peak %7ld KB\n", c.name.c_str(), run.seconds, r.peakKb);
  }
}

// A wizard edit of a file made to be slow: stored, and within the bound.
struct HostileEdit {
  std::string name;
  std::function<std::string()> file;
  std::function<FileResult()> edit;  // through the wizard
  // The setting is read with "" as its default, so an expected "" means the key is gone.
  SettingKey check;                  // read back afterwards
  std::string expected;
};

std::vector<HostileEdit> HostileEdits() {
  // The 1 and the 7 are the menu and the hotspot number, which is why the action is looked for
  // under key 7 of Executable1.
  const wizard::HotspotEntry hotspot{1, 7, {1, 2, 3, 4}, "setup.exe /s", true};
  auto writeHotspot = [hotspot] { return wizard::WriteHotspot(hotspot); };
  const SettingKey written{"Executable1", "7"};
  return {
      {"a section of 32,000 entries before 20 MB, erased",
       [] {
         // Removing the entries one at a time, each time moving the 20 MB behind them, would copy
         // about 670 GB in all.
         std::string text = "[Rectangles1]\r\n";
         for (int k = 0; k < 32000; ++k) text += "k" + std::to_string(k) + "=1,2,3,4\r\n";
         return text + Filler(size_t{20} << 20) + "[Executable1]\r\n7=old\r\n";
       },
       [] { return wizard::EraseMenu(1); }, written, ""},
      {"a menu's sections 100,000 times over after a byte-order mark, all erased",
       [] {
         // The mark puts the first section header at byte 3 instead of 0. The 100,000 copies make
         // 4.8 MB, and one Executable1 section left behind could still answer with "old".
         std::string text = "\xEF\xBB\xBF";
         for (int copy = 0; copy < 100000; ++copy)
           text += "[Rectangles1]\r\n7=1,2,3,4\r\n[Executable1]\r\n7=old\r\n";
         return text;
       },
       [] { return wizard::EraseMenu(1); }, written, ""},
      {"a hotspot written into 50 MB", [] { return Filler(size_t{50} << 20); }, writeHotspot,
       written, hotspot.action},
      {"a hotspot written among section names that collide in an unkeyed hash",
       [] {
         std::string text;
         for (const std::string& name : FnvCollidingNames(14)) text += "[" + name + "]\r\n";
         return text;
       },
       writeHotspot, written, hotspot.action},
      {"settings read and written among keys that collide in an unkeyed hash",
       [] {
         std::string text = "[General]\r\n";
         for (const std::string& name : FnvCollidingNames(15)) text += name + "=x\r\n";
         return text;
       },
       [] {
         // Reads the settings first so that the others are written back as they were; both
         // directions have to get through the colliding keys.
         wizard::WizardSettings settings = wizard::ReadSettings();
         settings.title = "New title";
         return wizard::WriteSettings(settings);
       },
       {"General", "Title"},
       "New title"},
  };
}

TEST(HostileMedia, WizardEditsOfCraftedFilesTakeBoundedTime) {
  for (const HostileEdit& e : HostileEdits()) {
    SCOPED_TRACE(e.name);
    const TempDir dir("hostile-edit");
    const std::string path = (dir / "zelomar.ini").string();
    // Written before the child starts, so making the file does not count against the time bound.
    WriteText(path, e.file());
    const ChildRun run = RunInChild(
        [&](int reportFd) {
          ProfileOnlyApp app;
          wizard::UseProjectFile(path);
          const FileResult result = e.edit();
          // Read through a fresh ConfigFile on the same path, so the check sees what was stored in
          // the file, not what the wizard holds.
          const std::string value = ConfigFile(path).ReadValue(e.check.section, e.check.key, "");
          WriteReport(reportFd, result.reason + "|" + value);
          // The verdict travels as the exit status because a gtest failure recorded in the child
          // would not reach the parent; the reason and value go into the report for the failure
          // message.
          return result && value == e.expected ? 0 : 1;
        },
        120s);
    ASSERT_FALSE(run.timedOut) << "still editing after 120 s";
    EXPECT_EQ(run.exitCode, 0) << run.report;
    std::printf("%-72s %6.2f s\n", e.name.c_str(), run.seconds);
  }
}

}  // namespace
}  // namespace zm::testing
