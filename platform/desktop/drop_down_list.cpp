/*
 * Turns unmodified Up, Down, Home and End into an entry index, selects that entry and runs the
 * callback, and leaves other events to Fl_Choice.
 */
#include "platform/desktop/drop_down_list.h"

#include <FL/Fl.H>

namespace platform::desktop {

int DropDownList::handle(int event) {
  if (event != FL_KEYBOARD || (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) != 0)
    return Fl_Choice::handle(event);
  const int count = size() - 1;  // without the menu's end mark
  const int now = mvalue() ? value() : -1;
  int wanted = 0;
  switch (Fl::event_key()) {
    case FL_Up:
      wanted = now < 0 ? 0 : now - 1;
      break;
    case FL_Down:
      wanted = now < 0 ? 0 : now + 1;
      break;
    case FL_Home:
      wanted = 0;
      break;
    case FL_End:
      wanted = count - 1;
      break;
    default:
      return Fl_Choice::handle(event);
  }
  // With the last of three entries chosen, Down wants index 3, so nothing changes.
  if (wanted >= 0 && wanted < count && wanted != now) {
    value(wanted);
    do_callback();
  }
  return 1;
}

}  // namespace platform::desktop
