#pragma once
// The pointer shapes a window may show over its client area, as the
// system's standard cursors.

namespace platform {

enum class CursorShape {
  kArrow,
  kMove,      // four arrows: a press moves what is under it
  kSizeNS,    // up and down
  kSizeWE,    // left and right
  kSizeNWSE,  // top-left and bottom-right
  kSizeNESW,  // top-right and bottom-left
  kCross,     // cross hair: a press starts something new
};

}  // namespace platform
