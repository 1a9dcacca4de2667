#include "runner/runner_resources.h"

#include <array>

#include "picture/main_window_template.h"

namespace zm::runner {

const platform::DialogTemplate& MenuRunnerDialogTemplate() {
  static const platform::DialogTemplate tmpl = MainWindowTemplate(true);
  return tmpl;
}

namespace {

// One letter per pixel; '.' is transparent.
constexpr std::array<const char*, 32> kIconRows = {
    "................................", "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBWWWWWWWWWWWWWWWWWWWWWWWWBBK.", ".KBBWWWWWWWWWWWWWWWWWWWWWWWWBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBGGGGGGGGGGGGGGGGGGGGBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBYYYYYYYYYYYYYYYYYYYYBBBBK.", ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.",
    ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.", ".KBBBBYOOOOOOOOOOOOOOOOOOKBBBBK.",
    ".KBBBBYKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBGGGGGGGGGGGGGGGGGGGGBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.", ".KBBBBGLLLLLLLLLLLLLLLLLLKBBBBK.",
    ".KBBBBGKKKKKKKKKKKKKKKKKKKBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.", ".KBBBBBBBBBBBBBBBBBBBBBBBBBBBBK.",
    "..KKKKKKKKKKKKKKKKKKKKKKKKKKKK..", "................................",
};

uint32_t ColourOf(char c) {
  switch (c) {
    case 'K':
      return 0x000000;  // outline and button shadows
    case 'B':
      return 0x1f3f8f;  // menu background
    case 'W':
      return 0xffffff;  // title bar
    case 'G':
      return 0xe0e0e0;  // button light edge
    case 'L':
      return 0xa0a0a0;  // button face
    case 'Y':
      return 0xfff0a0;  // lit button light edge
    case 'O':
      return 0xffc020;  // lit button face
    default:
      return 0;
  }
}

platform::IconResource BuildIcon() {
  platform::IconResource icon{.id = IDR_MAINFRAME, .width = 32, .height = 32};
  for (const char* row : kIconRows) {
    for (int x = 0; x < 32; ++x) {
      icon.pixels.push_back(ColourOf(row[x]));
      icon.opaque.push_back(row[x] != '.');
    }
  }
  return icon;
}

}  // namespace

const platform::IconResource& MainFrameIcon() {
  static const platform::IconResource icon = BuildIcon();
  return icon;
}

}  // namespace zm::runner
