// A medium as desktops mount one: the runner, autorun.sh and a menu project,
// no file with an execute bit, in a folder whose name has blanks, a quote and
// brackets. Started as a desktop starts it (/bin/sh autorun.sh from the
// medium's root), the runner must show menu 1 exactly as its picture, light
// the hotspot under the mouse from the highlight picture, and start the
// medium's script (no execute bit either) with its arguments.
//
// On this system with this build's runner, and inside minimal Debian 11 and
// 12 roots holding only the X client libraries, with the portable runner, as
// an unprivileged user, the medium mounted read-only. scripts/test.sh makes
// the roots and the portable runner (as root) and names them in
// ZELOMAR_TEST_ROOTS and ZELOMAR_PORTABLE_RUNNER; without those the root
// cases are skipped, with them missing pieces fail.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gui/gui_harness.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"
#include "tests/support/test_wave.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zm::testing::ReadText;
using zm::testing::WriteText;

constexpr int kWidth = 320, kHeight = 240;
constexpr guitest::Rect kHotspot{40, 60, 160, 50};
constexpr const char* kTitle = "Medium test";
// Where desktops mount a medium, with the characters a shell would trip on.
constexpr const char* kMediumName = "MY MENU's [1]";
constexpr const char* kMountPoint = "/media/user/MY MENU's [1]";
// Where the script records its arguments inside a root.
constexpr const char* kRootRecord = "/tmp/zelomar-medium-args.txt";

// Menu 1 is a palette picture, its highlight picture a 24-bit one; the
// patterns change from pixel to pixel, so a picture shown off by one pixel,
// scaled or with its colours mixed up does not match.
uint32_t PaletteColour(int i) {
  return static_cast<uint32_t>(i) * 0x9E3779u & 0xFFFFFFu;
}
uint8_t MenuIndex(int x, int y) {
  return static_cast<uint8_t>(x + 3 * y);
}
uint32_t MenuPixel(int x, int y) {
  return PaletteColour(MenuIndex(x, y));
}
uint32_t LitPixel(int x, int y) {
  return static_cast<uint32_t>((x * 7 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x ^ y) & 0xFF));
}
bool InHotspot(int x, int y) {
  return x >= kHotspot.x && x < kHotspot.x + kHotspot.w && y >= kHotspot.y &&
         y < kHotspot.y + kHotspot.h;
}

// The menu project: one menu whose hotspot starts record-args.sh with two
// arguments and closes the runner; the script writes the folder it runs in
// and its arguments, one per line, to the file its first argument names.
void WriteProject(const fs::path& dir, const std::string& record) {
  std::vector<uint32_t> palette;
  for (int i = 0; i < 256; ++i) palette.push_back(PaletteColour(i));
  zm::testing::WriteBytes(dir / "menu1.bmp",
                          zm::testing::MakeBmp8(kWidth, kHeight, palette, MenuIndex));
  zm::testing::WriteBytes(dir / "menu1h.bmp", zm::testing::MakeBmp24(kWidth, kHeight, LitPixel));
  zm::testing::WriteToneWave((dir / "passover.wav").string(), 0.05);
  const auto& h = kHotspot;
  WriteText(dir / "zelomar.ini", "[Rectangles1]\r\n1=" + std::to_string(h.x) + "," +
                                     std::to_string(h.y) + "," + std::to_string(h.x + h.w) + "," +
                                     std::to_string(h.y + h.h) +
                                     "\r\n"
                                     "[Executable1]\r\n1=record-args.sh " +
                                     record +
                                     " alpha \"two words\"\r\n"
                                     "[QuitAfterExecute1]\r\n1=TRUE\r\n"
                                     "[General]\r\nTitle=" +
                                     kTitle +
                                     "\r\n"
                                     "[PassOverSound]\r\n1=passover.wav\r\n");
  // The interpreter line's argument travels too: without it a failing
  // printf would still leave a record.
  WriteText(dir / "record-args.sh",
            "#!/bin/sh -e\nout=$1\nshift\n"
            "{ pwd; printf '[%s]\\n' \"$@\"; } > \"$out.tmp\"\nmv \"$out.tmp\" \"$out\"\n");
}

// The medium as scripts/make-medium.sh lays it out (the runner as
// `zelomar`, autorun.sh, the project), every file 0644 and every folder
// 0755, as a medium mounted without execute bits shows it.
void LayOutMedium(const fs::path& runner, const fs::path& project, const fs::path& medium) {
  fs::create_directories(medium);
  fs::copy(project, medium, fs::copy_options::recursive);
  fs::copy_file(runner, medium / "zelomar");
  fs::copy_file(ZELOMAR_SOURCE_DIR "/medium/autorun.sh", medium / "autorun.sh");
  fs::permissions(medium, fs::perms(0755));
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(medium))
    fs::permissions(entry.path(), fs::perms(entry.is_directory() ? 0755 : 0644));
}

// The first pixel of the client area that differs from `expected`, or "".
std::string FirstDifference(const guitest::Image& shot, const guitest::Rect& client,
                            const std::function<uint32_t(int, int)>& expected) {
  for (int y = 0; y < client.h; ++y)
    for (int x = 0; x < client.w; ++x) {
      if (!shot.Contains(client.x + x, client.y + y)) return "the window is off the screen";
      const uint32_t got = shot.At(client.x + x, client.y + y), want = expected(x, y);
      if (got != want) {
        char text[96];
        std::snprintf(text, sizeof text, "pixel %d,%d is %06X, not %06X", x, y, got, want);
        return text;
      }
    }
  return {};
}

// Where and how the medium runs.
struct Place {
  std::string name;
  std::string suite;  // the Debian root; empty: this system
  friend void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }
};

class MediumTest : public ::testing::TestWithParam<Place> {
 protected:
  void TearDown() override {
    if (!hostRecord_.empty()) fs::remove(hostRecord_);
  }

  // Starts autorun.sh as the place's desktop would and waits for the window.
  void Start() {
    const Place& place = GetParam();
    std::string runner = ZELOMAR_PATH, record = (temp_ / "args.txt").string();
    fs::path root;
    if (!place.suite.empty()) {
      const char* roots = std::getenv("ZELOMAR_TEST_ROOTS");
      const char* portable = std::getenv("ZELOMAR_PORTABLE_RUNNER");
      if (!roots || !portable)
        GTEST_SKIP() << "needs the Debian roots and the portable runner: scripts/test.sh makes "
                        "them as root and names them in ZELOMAR_TEST_ROOTS and "
                        "ZELOMAR_PORTABLE_RUNNER";
      ASSERT_EQ(geteuid(), 0u) << "mounting and chroot need root";
      root = fs::path(roots) / (place.suite + "-x");
      ASSERT_TRUE(fs::exists(root / ".made-by"))
          << "no finished root at " << root << " (scripts/make-x-roots.sh makes it)";
      ASSERT_TRUE(fs::is_regular_file(portable)) << "no portable runner at " << portable;
      runner = portable;
      record = kRootRecord;
      hostRecord_ = root.string() + kRootRecord;
      fs::remove(hostRecord_);
    } else {
      hostRecord_ = record;
    }
    const fs::path project = temp_ / "project", medium = temp_ / kMediumName;
    fs::create_directories(project);
    WriteProject(project, record);
    LayOutMedium(runner, project, medium);
    output_ = (temp_ / "output.txt").string();

    ASSERT_TRUE(x_.Ready()) << x_.Error();
    // Off the hotspot wherever the window appears: nothing lights before
    // the test moves the mouse.
    ASSERT_TRUE(x_.MouseMove(0, 0));
    if (place.suite.empty()) {
      mountPoint_ = medium.string();
      runner_ = x_.Start({"/bin/sh", mountPoint_ + "/autorun.sh"},
                         {{"SDL_AUDIODRIVER", "dummy"}, {"ZELOMAR_OPENER", "false"}}, mountPoint_,
                         output_);
    } else {
      mountPoint_ = kMountPoint;
      runner_ = x_.Start({"/bin/sh", ZELOMAR_SOURCE_DIR "/tests/medium/start-in-root.sh",
                          root.string(), medium.string(), mountPoint_},
                         {}, {}, output_);
    }
    // A runner that cannot start (a library too new for the system) ends.
    guitest::WaitUntil([&] { return x_.WindowVisible(kTitle) || !runner_.Running(); }, 30s);
    auto window = x_.FindWindow(kTitle, 1s);
    ASSERT_TRUE(window) << (runner_.Running() ? "no runner window" : "the runner ended")
                        << "; output:\n"
                        << Output();
    auto client = x_.ClientGeometry(*window);
    ASSERT_TRUE(client);
    client_ = *client;
  }

  std::string Output() { return ReadText(output_); }
  // Waits until the client area shows `expected`; else the last difference.
  std::string WaitForScreen(const std::function<uint32_t(int, int)>& expected) {
    std::string difference;
    guitest::WaitUntil(
        [&] { return (difference = FirstDifference(x_.Screenshot(), client_, expected)).empty(); },
        10s);
    return difference;
  }
  bool MoveTo(int x, int y) { return x_.MouseMove(client_.x + x, client_.y + y); }

  zm::testing::TempDir temp_{"medium"};
  guitest::XSession x_;
  guitest::Process runner_;
  guitest::Rect client_;
  std::string output_, mountPoint_, hostRecord_;
};

TEST_P(MediumTest, AutorunShowsLightsAndLaunchesWithoutExecuteBits) {
  Start();
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(client_.w, kWidth);
  EXPECT_EQ(client_.h, kHeight);
  const std::string menu = WaitForScreen(MenuPixel);
  ASSERT_EQ(menu, "") << "menu 1 is not shown as its picture; output:\n" << Output();

  // Over the picture the menu stays as it is; over the hotspot its
  // rectangle, and only it, shows the highlight picture.
  ASSERT_TRUE(MoveTo(kWidth - 10, kHeight - 10));
  ASSERT_TRUE(MoveTo(kHotspot.x + 5, kHotspot.y + 5));
  const std::string lit = WaitForScreen(
      [](int x, int y) { return InHotspot(x, y) ? LitPixel(x, y) : MenuPixel(x, y); });
  ASSERT_EQ(lit, "") << "the hotspot did not light; output:\n" << Output();

  // A click starts the script through its interpreter, in the medium's
  // folder, with its arguments; then the runner closes.
  ASSERT_TRUE(x_.Click(1));
  ASSERT_TRUE(guitest::WaitUntil([&] { return fs::exists(hostRecord_); }, 15s))
      << "the script left no record; output:\n"
      << Output();
  EXPECT_EQ(ReadText(hostRecord_), mountPoint_ + "\n[alpha]\n[two words]\n");
  const std::optional<int> status = runner_.Wait(15s);
  ASSERT_TRUE(status) << "the runner did not close";
  EXPECT_EQ(*status, 0) << Output();
}

INSTANTIATE_TEST_SUITE_P(Places, MediumTest,
                         ::testing::Values(Place{"ThisSystem", ""}, Place{"Debian11", "bullseye"},
                                           Place{"Debian12", "bookworm"}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
