#pragma once
// The pointer shapes a window may show over its client area, as the
// system's standard cursors. (Not "CursorShape": X's headers take that word
// for a macro.)

namespace platform {

enum class PointerShape {
  kArrow,
  kMove,      // four arrows: a press moves what is under it
  kSizeNS,    // up and down
  kSizeWE,    // left and right
  kSizeNWSE,  // top-left and bottom-right
  kSizeNESW,  // top-right and bottom-left
  kCross,     // cross hair: a press starts something new
};

}  // namespace platform
