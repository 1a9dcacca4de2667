// Loading pictures into slots and painting them through the window's own
// drawing context, on the headless backend.

#include "picture/picture_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm {
namespace {

using testing::Bytes;
using testing::MakeBmp8;
using testing::MakeSolidBmp24;
using zm::Pixel;
using zm::Rgb;

class TestApp : public platform::App {
 public:
  bool InitInstance() override { return false; }
};

class TestWindow : public PictureWindow {
 public:
  // Two slots, so 0 and 1 are valid and 2 is the first index outside the table.
  TestWindow() : PictureWindow(Template(), 2) {}
  bool OnInitDialog() override {
    PictureWindow::OnInitDialog();
    // Without this the noted context stays null, and PaintSlotRect turns down every request.
    TakeWindowDC();
    return true;
  }
  std::vector<Rect> traced;

 protected:
  void TracePaintRequest(const platform::DrawingContext*, const Rect& rect) override {
    // PaintSlotRect calls this hook before it checks the context, so requests it turns down are
    // recorded as well.
    traced.push_back(rect);
  }

 private:
  static const platform::DialogTemplate& Template() {
    static const platform::DialogTemplate t{.id = 102, .cx = 40, .cy = 40};
    return t;
  }
};

// A 16-entry table with only entry 0 chosen; the test pictures use index 0 for every pixel.
std::vector<Pixel> Colours(Pixel first) {
  std::vector<Pixel> c(16, 0);
  c[0] = first;
  return c;
}

class PictureWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system must be in place before the dialog opens on it. As members are destroyed in
    // reverse order, the window goes first, then the app, then the system.
    app.SetSystem(sys);
    sys.OpenDialog(window);
  }
  std::string Path(const std::string& name) { return (dir / name).string(); }
  void Write(const std::string& name, const Bytes& b) { testing::WriteBytes(dir / name, b); }

  testing::TempDir dir{"slots"};
  platform::headless::HeadlessSystem sys;
  TestApp app;
  TestWindow window;
};

TEST_F(PictureWindowTest, LoadFillsTheSlotAndBuildsItsPalette) {
  Write("a.bmp", MakeBmp8(4, 4, Colours(Rgb(1, 2, 3)), [](int32_t, int32_t) { return 0; }));
  EXPECT_TRUE(window.LoadPicture(Path("a.bmp"), 1));
  EXPECT_EQ(window.CurrentSlot(), 1);
  ASSERT_TRUE(window.Slot(1)->palette);
  EXPECT_EQ(window.Slot(1)->palette->Entries()[0], (platform::PaletteEntry{1, 2, 3, 0}));

  // A second picture replaces block and palette; a 24-bit one has none.
  Write("b.bmp", MakeSolidBmp24(6, 5, Rgb(9, 9, 9)));
  // RebuildPalette drops the old palette before it tries to make a new one, and MakePalette fails
  // for a picture without a colour table, so the slot ends with none.
  EXPECT_TRUE(window.LoadPicture(Path("b.bmp"), 1));
  EXPECT_EQ(HeaderWidth(*window.Slot(1)->block), 6);
  EXPECT_FALSE(window.Slot(1)->palette);
}

TEST_F(PictureWindowTest, FailedLoadsAndWhatTheyLeaveInTheSlot) {
  Write("a.bmp", MakeBmp8(4, 4, Colours(Rgb(1, 2, 3)), [](int32_t, int32_t) { return 0; }));
  Write("not.bmp", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::filesystem::create_directory(dir / "dir.bmp");  // opens, but reading fails

  // Missing: the slot keeps picture and palette.
  ASSERT_TRUE(window.LoadPicture(Path("a.bmp"), 0));
  // kNoFile returns before the slot's block is touched.
  EXPECT_FALSE(window.LoadPicture(Path("missing.bmp"), 0));
  EXPECT_FALSE(window.Slot(0)->IsEmpty());
  EXPECT_TRUE(window.Slot(0)->palette);

  // A read error: the slot empties, its palette stays.
  EXPECT_FALSE(window.LoadPicture(Path("dir.bmp"), 0));
  EXPECT_TRUE(window.Slot(0)->IsEmpty());
  EXPECT_TRUE(window.Slot(0)->palette);

  // Not a BMP: the slot empties and loses its palette.
  ASSERT_TRUE(window.LoadPicture(Path("a.bmp"), 0));
  EXPECT_FALSE(window.LoadPicture(Path("not.bmp"), 0));
  EXPECT_TRUE(window.Slot(0)->IsEmpty());
  EXPECT_FALSE(window.Slot(0)->palette);

  // Outside the table nothing is touched.
  EXPECT_FALSE(window.LoadPicture(Path("a.bmp"), 2));
  EXPECT_FALSE(window.LoadPicture(Path("a.bmp"), -1));
}

TEST_F(PictureWindowTest, OnlyTheWindowsOwnContextPaints) {
  Write("a.bmp", MakeSolidBmp24(40, 40, Rgb(200, 0, 0)));
  ASSERT_TRUE(window.LoadPicture(Path("a.bmp"), 0));
  zm::Surface other(40, 40, 0);
  platform::DrawingContext foreign(other, 7, 7, nullptr);
  window.PaintSlotRect({0, 0, 40, 40}, &foreign, 0);
  window.PaintSlotRect({0, 0, 40, 40}, nullptr, 0);
  EXPECT_EQ(other.At(5, 5), 0u);
  // Both requests returned before the picture's size was noted, so the width still has its initial
  // 0.
  EXPECT_EQ(window.PictureWidth(), 0);
  EXPECT_NE(window.GetSurface().At(5, 5), Rgb(200, 0, 0));

  // GetDC must return the very context noted at start-up, since PaintSlotRect compares the
  // pointers as well as the handle.
  window.PaintSlotRect({0, 0, 40, 40}, window.GetDC(), 0);
  EXPECT_EQ(window.GetSurface().At(5, 5), Rgb(200, 0, 0));
  EXPECT_EQ(window.PictureWidth(), 40);
  EXPECT_EQ(window.PictureHeight(), 40);
  EXPECT_EQ(window.traced.size(), 3u);  // every request is traced
}

TEST_F(PictureWindowTest, EmptyOrMissingSlotsPaintNothingAndKeepTheSize) {
  Write("a.bmp", MakeSolidBmp24(30, 20, Rgb(0, 200, 0)));
  ASSERT_TRUE(window.LoadPicture(Path("a.bmp"), 0));
  window.PaintSlotRect({0, 0, 30, 20}, window.GetDC(), 0);
  // The point lies outside the 30 by 20 picture but inside the 40 by 40 rectangles requested next.
  const Pixel before = window.GetSurface().At(35, 35);
  // Slot 1 exists but is empty; the others are outside the table. PaintSlotRect sets the current
  // slot first and returns before it updates the size, so 30 and 20 remain from the first paint.
  for (int32_t slot : {1, 2, -1, 1000}) {
    window.PaintSlotRect({0, 0, 40, 40}, window.GetDC(), slot);
    EXPECT_EQ(window.CurrentSlot(), slot);
  }
  EXPECT_EQ(window.GetSurface().At(35, 35), before);
  EXPECT_EQ(window.PictureWidth(), 30);
  EXPECT_EQ(window.PictureHeight(), 20);
  window.RebuildSlotPalette();  // on slot 1000: nothing to do
  // With no slot there is no palette to select, and SelectSlotPalette returns before the call
  // whose failure would raise a message box.
  window.RealizeSlotPalette(*window.GetDC());
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

TEST_F(PictureWindowTest, TruncatedPicturePaintsWhatItHolds) {
  Bytes file = MakeSolidBmp24(10, 10, Rgb(0, 0, 250));
  // Ten pixels of three bytes make 30, padded to 32 a row, so 96 bytes of pixels remain after the
  // 54 of headers.
  file.resize(54 + 32 * 3);  // three of ten rows (bottom-up: the bottom three)
  Write("cut.bmp", file);
  ASSERT_TRUE(window.LoadPicture(Path("cut.bmp"), 0));
  window.PaintSlotRect({0, 0, 10, 10}, window.GetDC(), 0);
  // Row 9 is the first one stored and so is held; row 0 is the last stored and was cut off. The
  // load still counts as a success.
  EXPECT_EQ(window.GetSurface().At(5, 9), Rgb(0, 0, 250));
  EXPECT_NE(window.GetSurface().At(5, 0), Rgb(0, 0, 250));
}

}  // namespace
}  // namespace zm
