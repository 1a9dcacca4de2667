// A long run of random messages against the headless runner: pointer moves,
// presses and releases anywhere (also off the window), activations,
// repaints, minimise and restore, over three menus whose hotspots overlap,
// are inverted, empty or off the picture. After every message the window's
// pixels are exactly what a model of the runner's paint order predicts,
// each is the current menu's picture or its highlight picture (or the
// icon, minimised), and highlight pixels lie only inside the menu's
// hotspots; the sounds and launches asked for are the model's. Memory stays
// flat once warmed up.
//
// ZELOMAR_SOAK_MESSAGES sets the length (50,000 by default);
// scripts/soak.sh runs a million.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "platform/headless/headless_system.h"
#include "project/hotspot_action.h"
#include "runner/menu_runner_app.h"
#include "runner/menu_runner_dlg.h"
#include "runner/runner_resources.h"
#include "tests/hardening/memory_use.h"
#include "tests/support/current_dir.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm::testing {
namespace {

using platform::Message;
using platform::MessageId;

constexpr int32_t kWidth = 96, kHeight = 64;
constexpr int32_t kMenus = 3;
constexpr int32_t kMenusWithHighlight = 2;  // menu 3 has none

// Every pixel of every picture differs from every other picture's.
Pixel MenuPixel(int32_t menu, int32_t x, int32_t y) {
  return Rgb(static_cast<uint8_t>(menu * 40), static_cast<uint8_t>(x * 2),
             static_cast<uint8_t>(y * 3));
}
Pixel HighlightPixel(int32_t menu, int32_t x, int32_t y) {
  return Rgb(static_cast<uint8_t>(menu * 40 + 20), static_cast<uint8_t>(255 - x * 2),
             static_cast<uint8_t>(255 - y * 3));
}

struct SoakHotspot {
  Rect rect;
  std::string action;
};

// Overlapping, inverted, empty and off-picture rectangles; a lower number
// wins where they overlap.
const std::vector<std::vector<SoakHotspot>>& Hotspots() {
  static const std::vector<std::vector<SoakHotspot>> menus = {
      {{{4, 4, 40, 30}, "_menu2"},
       {{30, 20, 70, 50}, "probe.sh a \"b c\""},
       {{60, 10, 50, 40}, "_menu3"},
       {{10, 50, 10, 60}, "_menu2"},
       {{80, 40, 130, 90}, ""},
       {{200, 200, 220, 240}, "_menu2"},
       {{20, 20, 30, 28}, "_menu3"},
       {{70, 0, 96, 20}, "_menu41"}},
      {{{0, 0, 48, 32}, "_menu1"},
       {{40, 24, 96, 64}, "_menu3"},
       {{-10, -10, 10, 10}, "readme.txt"},
       {{30, 30, 30, 30}, "_menu1"},
       {{50, 60, 20, 10}, "_menu1"}},
      {{{10, 10, 50, 50}, "_menu1"}, {{0, 0, 96, 64}, "_menu2"}, {{5, 5, 5, 5}, "_menu1"}},
  };
  return menus;
}

// Each menu's two pictures and its hotspots' area, pixel by pixel.
struct Pictures {
  std::vector<Pixel> menu, highlight;
  std::vector<uint8_t> inHotspot;
};

const Pictures& PicturesOf(int32_t menu) {
  static const std::vector<Pictures> all = [] {
    std::vector<Pictures> out(kMenus);
    for (int32_t m = 1; m <= kMenus; ++m) {
      Pictures& p = out[static_cast<size_t>(m - 1)];
      for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
          p.menu.push_back(MenuPixel(m, x, y));
          p.highlight.push_back(HighlightPixel(m, x, y));
          bool inside = false;
          for (const SoakHotspot& s : Hotspots()[static_cast<size_t>(m - 1)])
            inside = inside || s.rect.Contains({x, y});
          p.inHotspot.push_back(inside);
        }
    }
    return out;
  }();
  return all[static_cast<size_t>(menu - 1)];
}

void WriteProject(const std::filesystem::path& dir) {
  // The sounds are there, as on a finished medium.
  for (const char* sound : {"over.wav", "select.wav", "change.wav"}) WriteText(dir / sound, "RIFF");
  std::string ini;
  for (int32_t m = 1; m <= kMenus; ++m) {
    WriteBytes(
        dir / ("menu" + std::to_string(m) + ".bmp"),
        MakeBmp24(kWidth, kHeight, [m](int32_t x, int32_t y) { return MenuPixel(m, x, y); }));
    if (m <= kMenusWithHighlight)
      WriteBytes(dir / ("menu" + std::to_string(m) + "h.bmp"),
                 MakeBmp24(kWidth, kHeight,
                           [m](int32_t x, int32_t y) { return HighlightPixel(m, x, y); }));
    const auto& spots = Hotspots()[static_cast<size_t>(m - 1)];
    std::string rects, actions, quits;
    for (size_t h = 0; h < spots.size(); ++h) {
      const Rect& r = spots[h].rect;
      const std::string key = std::to_string(h + 1) + "=";
      rects += key + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "\r\n";
      actions += key + spots[h].action + "\r\n";
      quits += key + (h % 2 == 0 ? "FALSE" : "true") + "\r\n";  // never "TRUE": the runner stays
    }
    const std::string n = std::to_string(m);
    ini += "[Rectangles" + n + "]\r\n" + rects + "[Executable" + n + "]\r\n" + actions +
           "[QuitAfterExecute" + n + "]\r\n" + quits;
  }
  ini +=
      "[PassOverSound]\r\n1=over.wav\r\n[SelectSound]\r\n1=select.wav\r\n"
      "[MenuChangeSound]\r\n1=change.wav\r\n";
  WriteText(dir / "zelomar.ini", ini);
}

// The runner as its paint order says it should draw: which picture each
// pixel comes from, and what it asks of the system.
class RunnerModel {
 public:
  RunnerModel() : pixels_(static_cast<size_t>(kWidth) * kHeight, 0) {}

  // Start-up paints menu 1.
  void Start() { Paint(Client(), false); }

  void Handle(const Message& msg) {
    switch (msg.id) {
      case MessageId::kMouseMove:
        if (activation_ == 0 || hover_.Contains(msg.point)) return;
        Hover(HitTest(msg.point));
        return;
      case MessageId::kLButtonUp:
        if (activation_ == 0) return;
        if (const int32_t h = HitTest(msg.point)) Select(h);
        return;
      case MessageId::kActivate:
        activation_ = msg.value;
        if (activation_ != 0) Repaint(true);
        return;
      case MessageId::kMinimize:
        minimized_ = msg.value != 0;
        Repaint(true);
        return;
      default:
        return;
    }
  }
  // A paint message after `erase` was asked for, or none was.
  void Repaint(bool erase) {
    if (erase) Paint(Client(), false);
    if (minimized_) DrawIcon();
  }

  int32_t Menu() const { return menu_; }
  const std::vector<Pixel>& Pixels() const { return pixels_; }
  // 1 where the icon was drawn last.
  const uint8_t* IconPixels() const { return icon_.data(); }
  std::vector<std::string>& Sounds() { return sounds_; }
  std::vector<std::string>& Launches() { return launches_; }

 private:
  static Rect Client() { return {0, 0, kWidth, kHeight}; }
  const std::vector<SoakHotspot>& Spots() const {
    return Hotspots()[static_cast<size_t>(menu_ - 1)];
  }

  int32_t HitTest(Point p) const {
    for (size_t h = 0; h < Spots().size(); ++h)
      if (Spots()[h].rect.Contains(p)) return static_cast<int32_t>(h + 1);
    return 0;
  }

  void Paint(const Rect& r, bool highlight) {
    if (highlight && menu_ > kMenusWithHighlight) return;  // an empty slot paints nothing
    for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, kHeight); ++y)
      for (int32_t x = std::max(r.left, 0); x < std::min(r.right, kWidth); ++x) {
        const size_t i = static_cast<size_t>(y) * kWidth + x;
        pixels_[i] = highlight ? HighlightPixel(menu_, x, y) : MenuPixel(menu_, x, y);
        icon_[i] = 0;
      }
  }

  void DrawIcon() {
    const platform::IconResource& icon = runner::MainFrameIcon();
    const int32_t x0 = (kWidth - 32 + 1) / 2, y0 = (kHeight - 32 + 1) / 2;
    for (int32_t y = 0; y < icon.height; ++y)
      for (int32_t x = 0; x < icon.width; ++x) {
        const size_t from = static_cast<size_t>(y) * icon.width + x;
        if (!icon.opaque[from] || x0 + x >= kWidth || y0 + y >= kHeight) continue;
        const size_t i = static_cast<size_t>(y0 + y) * kWidth + (x0 + x);
        pixels_[i] = icon.pixels[from] & 0xFFFFFF;
        icon_[i] = 1;
      }
  }

  void Hover(int32_t h) {
    if (h != 0) {
      const Rect r = Spots()[static_cast<size_t>(h - 1)].rect;
      Paint(r, true);
      if (last_ != r) Paint(last_, false);  // the normal picture wins where they overlap
      sounds_.push_back("over.wav");
      hover_ = r;
      last_ = r;
    } else if (!hover_.IsAllZero()) {
      Paint(last_, false);
      hover_ = {};
    }
  }

  void Select(int32_t h) {
    const HotspotAction action = DecodeAction(Spots()[static_cast<size_t>(h - 1)].action);
    if (action.kind == ActionGoToMenu) {
      sounds_.push_back("change.wav");
      if (action.targetMenu < 1 || action.targetMenu > 40) return;
      menu_ = action.targetMenu;
      Paint(Client(), false);
      hover_ = {};
      last_ = {};
      return;
    }
    sounds_.push_back("select.wav");
    if (action.kind == ActionLaunch) launches_.push_back(action.program);
    Repaint(true);
  }

  std::vector<Pixel> pixels_;
  std::vector<uint8_t> icon_ = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, 0);
  int32_t menu_ = 1;
  Rect hover_{}, last_{};
  int32_t activation_ = 0;
  bool minimized_ = false;
  std::vector<std::string> sounds_, launches_;
};

// One random message, and whether to invalidate before a paint.
struct Step {
  Message msg;
  std::optional<Rect> invalidate;
  bool erase = false;
};

Step RandomStep(std::mt19937& random) {
  auto point = [&random] {
    return Point{static_cast<int32_t>(random() % (kWidth + 40)) - 20,
                 static_cast<int32_t>(random() % (kHeight + 40)) - 20};
  };
  const uint32_t roll = random() % 100;
  Step step;
  if (roll < 55) {
    step.msg = {.id = MessageId::kMouseMove, .point = point()};
  } else if (roll < 62) {
    step.msg = {.id = MessageId::kLButtonDown, .point = point()};
  } else if (roll < 72) {
    step.msg = {.id = MessageId::kLButtonUp, .point = point()};
  } else if (roll < 80) {
    step.msg = {.id = MessageId::kActivate, .value = static_cast<int32_t>(random() % 3)};
  } else if (roll < 92) {
    step.msg = {.id = MessageId::kPaint};
    if (random() % 2 == 0) {
      const Point a = point(), b = point();
      step.invalidate = Rect{a.x, a.y, b.x, b.y};
      step.erase = random() % 2 == 0;
    }
  } else {
    step.msg = {.id = MessageId::kMinimize, .value = static_cast<int32_t>(random() % 2)};
  }
  return step;
}

long SoakMessages() {
  const char* text = std::getenv("ZELOMAR_SOAK_MESSAGES");
  const long n = text != nullptr ? std::atol(text) : 0;
  return n > 0 ? n : 50000;
}

// What memory the soak watches: the peak resident size, or under the
// address sanitizer, whose quarantine keeps freed memory resident, the
// heap in use.
long MemoryFigureKb() {
  return kAddressSanitizer ? HeapBytesInUse() / 1024 : StatusKb("VmHWM");
}

TEST(Soak, EveryPixelIsTheModelsAfterEveryMessage) {
  const TempDir project("soak");
  const TempDir elsewhere("soak-cwd");
  const ScopedCurrentDir inElsewhere(elsewhere.Path());
  WriteProject(project.Path());

  platform::headless::HeadlessSystem sys;
  sys.SetModuleFileName((project / "zelomar").string());
  runner::CMenuRunnerApp app;
  app.SetSystem(sys);
  auto dlg = std::make_unique<runner::CMenuRunnerDlg>();
  app.m_pMainWnd = dlg.get();
  sys.OpenDialog(*dlg);
  ASSERT_EQ(dlg->GetClientRect(), (Rect{0, 0, kWidth, kHeight}));
  sys.ForgetEffects();  // the start-up sound

  RunnerModel model;
  model.Start();
  std::mt19937 random(1234);
  const long messages = SoakMessages();
  const long warmUp = std::min(10000L, messages / 2);
  long memoryAfterWarmUp = 0;
  const auto start = std::chrono::steady_clock::now();
  for (long n = 0; n < messages; ++n) {
    const Step step = RandomStep(random);
    if (step.invalidate) dlg->InvalidateRect(&*step.invalidate, step.erase);
    sys.Send(*dlg, step.msg);
    if (step.msg.id == MessageId::kPaint) {
      // An invalidated area that is empty asks for no erase.
      bool erase = false;
      if (step.invalidate && step.erase) {
        const Rect& r = *step.invalidate;
        erase = !Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kWidth),
                      std::min(r.bottom, kHeight)}
                     .IsEmpty();
      }
      model.Repaint(erase);
    } else {
      model.Handle(step.msg);
    }

    const std::vector<Pixel>& got = dlg->GetSurface().Pixels();
    if (got != model.Pixels()) {
      size_t i = 0;
      while (got[i] == model.Pixels()[i]) ++i;
      FAIL() << "message " << n << " (id " << static_cast<int>(step.msg.id) << "): pixel ("
             << i % kWidth << ", " << i / kWidth << ") is " << std::hex << got[i]
             << ", the model says " << model.Pixels()[i];
    }
    // The rules the model keeps, on the window's own pixels.
    // Raw pointers: this runs for every pixel after every message.
    const Pictures& pictures = PicturesOf(model.Menu());
    const Pixel* pixel = got.data();
    const Pixel* menuPixel = pictures.menu.data();
    const Pixel* highlightPixel = pictures.highlight.data();
    const uint8_t* inHotspot = pictures.inHotspot.data();
    const uint8_t* icon = model.IconPixels();
    for (size_t i = 0; i < got.size(); ++i) {
      if (icon[i] || pixel[i] == menuPixel[i]) continue;
      ASSERT_EQ(pixel[i], highlightPixel[i]) << "message " << n << " at pixel " << i;
      ASSERT_TRUE(inHotspot[i]) << "message " << n << ": lit outside the hotspots at " << i % kWidth
                                << "," << i / kWidth;
    }

    std::vector<std::string> sounds;
    for (const auto& s : sys.Sounds()) sounds.push_back(s.name);
    ASSERT_EQ(sounds, model.Sounds()) << "message " << n;
    std::vector<std::string> launches;
    for (const auto& l : sys.Launches()) launches.push_back(l.file);
    ASSERT_EQ(launches, model.Launches()) << "message " << n;
    sys.ForgetEffects();
    model.Sounds().clear();
    model.Launches().clear();

    if (n + 1 == warmUp) memoryAfterWarmUp = MemoryFigureKb();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long memoryAtEnd = MemoryFigureKb();
  std::printf("%ld messages in %.1f s; %s after %ld messages %ld KB, at the end %ld KB\n", messages,
              seconds, kAddressSanitizer ? "heap in use" : "peak resident size", warmUp,
              memoryAfterWarmUp, memoryAtEnd);
  EXPECT_LT(memoryAtEnd - memoryAfterWarmUp, 1024) << "memory grew";
  sys.CloseDialog(*dlg);
}

}  // namespace
}  // namespace zm::testing
