/*
 * Turns textual desktop settings into one whole-number scale. ChooseScreenScale tries the sources
 * in order of priority, passing each text through Number, which turns anything unusable into "not
 * set" so that the next source gets its turn. Apart from the program's own setting, which must be
 * exact, factors go through Rounded.
 */
#include "platform/screen_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

std::optional<double> Number(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  while (*end == ' ' || *end == '\t') ++end;
  // Text without a number leaves strtod at 0, which the last test rejects; "2x" fails on the
  // leftover x, and "inf" or "nan" on the finiteness test.
  if (*end != '\0' || !std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

int Rounded(double factor) {
  // Clamping comes before the cast because converting a double too large for int is undefined. A
  // factor of 0.2 gives 1, and 20 gives 8.
  return static_cast<int>(std::clamp(std::floor(factor + 0.5), 1.0, double{kMaxScreenScale}));
}

// The value of "Xft.dpi:" in resource text, one resource a line.
std::optional<std::string> XftDpi(const std::optional<std::string>& resources) {
  if (!resources) return std::nullopt;
  std::istringstream lines(*resources);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    std::erase_if(name, [](char c) { return c == ' ' || c == '\t'; });
    if (name != "Xft.dpi") continue;
    const size_t value = line.find_first_not_of(" \t", colon + 1);
    // The first match ends the search even when its value is blank; Number then treats the empty
    // text as not set.
    return value == std::string::npos ? std::string() : line.substr(value);
  }
  return std::nullopt;
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

}  // namespace

ScreenScale ChooseScreenScale(const ScaleSettings& settings) {
  ScreenScale result;
  if (settings.zelomarScale && !settings.zelomarScale->empty()) {
    const std::optional<double> own = Number(settings.zelomarScale);
    // "2.0" passes, while "1.5" and "9" do not. Number has already ruled out zero and below, so a
    // whole value here is at least 1.
    if (own && *own == std::floor(*own) && *own <= kMaxScreenScale) {
      result.scale = static_cast<int>(*own);
      return result;
    }
    // There is no return here: the warning is kept while the remaining sources still choose the
    // scale.
    result.warning = "ZELOMAR_SCALE=" + *settings.zelomarScale +
                     " is not a whole number from 1 to " + std::to_string(kMaxScreenScale) +
                     "; ignored";
  }
  for (const auto& factor : {settings.gdkScale, settings.qtScaleFactor}) {
    if (const std::optional<double> value = Number(factor)) {
      result.scale = Rounded(*value);
      return result;
    }
  }
  // A usable Xft.dpi settles the matter even when it gives 1; the monitor is asked only when there
  // is none.
  if (const std::optional<double> dpi = Number(XftDpi(settings.xResources)))
    result.scale = Rounded(*dpi / 96);
  else if (settings.monitorDpi && *settings.monitorDpi > 0)
    result.scale = Rounded(*settings.monitorDpi / 96.0);
  return result;
}

ScaleSettings EnvironmentScaleSettings() {
  return {.zelomarScale = Environment("ZELOMAR_SCALE"),
          .gdkScale = Environment("GDK_SCALE"),
          .qtScaleFactor = Environment("QT_SCALE_FACTOR")};
}

}  // namespace platform
