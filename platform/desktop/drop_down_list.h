#pragma once
// A closed drop-down list takes the arrow keys as Windows' does: Up and
// Down choose the entry before or after the chosen one (the first when none
// is), Home and End the first and the last, each telling the dialog as a
// choice with the mouse would; the focus stays. The toolkit's own list
// leaves those keys to the focus moves between controls.

#include <FL/Fl_Choice.H>

namespace platform::desktop {

class DropDownList : public Fl_Choice {
 public:
  using Fl_Choice::Fl_Choice;
  int handle(int event) override;
};

}  // namespace platform::desktop
