#pragma once
// The whole-number scale a desktop asks pictures to be shown at, from the
// settings high-resolution desktops leave for programs. No toolkit here.

#include <optional>
#include <string>

namespace platform {

inline constexpr int kMaxScreenScale = 8;

struct ScaleSettings {
  std::optional<std::string> zelomarScale{};   // ZELOMAR_SCALE: ours, overrides the rest
  std::optional<std::string> gdkScale{};       // GDK_SCALE
  std::optional<std::string> qtScaleFactor{};  // QT_SCALE_FACTOR
  std::optional<std::string> xResources{};     // the X server's resource text (Xft.dpi)
  std::optional<int> monitorDpi{};             // Windows: the dots per inch of the window's monitor
};

struct ScreenScale {
  int scale = 1;
  std::string warning;  // a setting of ours that was not understood, else empty
};

// The first of ZELOMAR_SCALE (a whole number from 1 to 8), GDK_SCALE,
// QT_SCALE_FACTOR, Xft.dpi / 96 and the monitor's dots per inch / 96 that
// is set and a number, rounded half up (a factor of 1.5 or 144 dpi gives 2,
// 2.5 or 240 dpi gives 3) and kept within 1 to 8; 1 when none is. Empty
// values count as not set.
ScreenScale ChooseScreenScale(const ScaleSettings& settings);

// The settings this process's environment holds (the first three); each
// backend adds what its desktop says.
ScaleSettings EnvironmentScaleSettings();

}  // namespace platform
