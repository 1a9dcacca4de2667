#include "platform/desktop/drop_down_list.h"

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <vector>

namespace platform::desktop {
namespace {

// The keys a closed list takes as Windows' list does, without a display.
TEST(DropDownList, ArrowsChooseTheNextEntryAndTellTheDialog) {
  DropDownList list(0, 0, 80, 20);
  for (const char* entry : {"menu1", "menu2", "menu3"}) list.add(entry);
  std::vector<int> told;
  list.callback(
      [](Fl_Widget* w, void* data) {
        static_cast<std::vector<int>*>(data)->push_back(static_cast<Fl_Choice*>(w)->value());
      },
      &told);
  list.value(static_cast<const Fl_Menu_Item*>(nullptr));
  auto press = [&](int key, int state = 0) {
    Fl::e_keysym = key;
    Fl::e_state = state;
    return list.handle(FL_KEYBOARD);
  };
  EXPECT_EQ(press(FL_Down), 1);  // none chosen: the first
  EXPECT_EQ(press(FL_Down), 1);
  EXPECT_EQ(press(FL_Down), 1);
  EXPECT_EQ(press(FL_Down), 1);  // the last stays, and the key is used
  EXPECT_EQ(press(FL_Up), 1);
  EXPECT_EQ(press(FL_Home), 1);
  EXPECT_EQ(press(FL_End), 1);
  EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 1, 0, 2}));
  // Alt+Down and other keys are the toolkit's.
  EXPECT_EQ(press(FL_Down, FL_ALT), 0);
  EXPECT_EQ(press('x'), 0);
  Fl::e_state = 0;
  EXPECT_EQ(list.value(), 2);
}

}  // namespace
}  // namespace platform::desktop
