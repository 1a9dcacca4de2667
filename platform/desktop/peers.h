#pragma once
// The window peers of the desktop backend (private to this folder).

#include <memory>
#include <string>
#include <utility>

#include "platform/dialog.h"
#include "platform/window_peer.h"

namespace platform::desktop {

class TopWindow;

class DesktopPeer : public WindowPeer {
 public:
  virtual TopWindow* Window() = 0;
};

// A dialog without controls: its client area shows the dialog's surface at
// `screenScale` screen pixels per picture pixel, or scaled down to fit.
std::unique_ptr<DesktopPeer> MakePicturePeer(Dialog& dialog, int screenScale);
// A dialog with controls: toolkit widgets built from its template.
std::unique_ptr<DesktopPeer> MakeControlPeer(Dialog& dialog);

// The toolkit font standing in for a template font, and its pixel size.
struct FontChoice {
  int face = 0;  // an Fl_Font
  int pixels = 11;
};
FontChoice ChooseFont(const std::string& fontName, int points);
// Base units (horizontal, vertical) measured in that font, as Windows
// measures its dialog fonts.
std::pair<int, int> MeasureBaseUnits(const FontChoice& font);

}  // namespace platform::desktop
