// Message boxes: a small modal window of our own, so that it looks the same
// with or without a window manager and needs nothing beyond the toolkit.

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "platform/desktop/modal_helpers.h"
#include "platform/desktop/top_window.h"

namespace platform::desktop {

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kTextFont = FL_HELVETICA;
constexpr int kTextSize = 12;

// The exclamation icon: a yellow warning triangle with a black mark.
class ExclamationIcon : public Fl_Widget {
 public:
  ExclamationIcon(int x, int y) : Fl_Widget(x, y, kIconSize, kIconSize) { clear_visible_focus(); }
  void draw() override {
    int x0 = x(), y0 = y();
    fl_color(fl_rgb_color(255, 216, 0));
    fl_polygon(x0 + 16, y0 + 1, x0 + 31, y0 + 29, x0 + 1, y0 + 29);
    fl_color(FL_BLACK);
    fl_loop(x0 + 16, y0 + 1, x0 + 31, y0 + 29, x0 + 1, y0 + 29);
    // The mark is centred under the tip at x 16: a bar on rows 10 to 20 and a dot on rows 23 to
    // 25.
    fl_rectf(x0 + 15, y0 + 10, 3, 11);
    fl_rectf(x0 + 15, y0 + 23, 3, 3);
  }
};

class TextBox : public Fl_Widget {
 public:
  TextBox(int x, int y, int w, int h, const std::string& text)
      : Fl_Widget(x, y, w, h), text_(text) {
    clear_visible_focus();
  }
  void draw() override {
    fl_font(kTextFont, kTextSize);
    fl_color(FL_FOREGROUND_COLOR);
    // No symbol or shortcut processing: the text is shown as it stands.
    fl_draw(text_.c_str(), x(), y(), w(), h(),
            FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP | FL_ALIGN_INSIDE, nullptr, 0);
  }

 private:
  std::string text_;
};

// Sizes itself around the text, then collects the answer in result_, which RunMessageBox polls
// through Result(). Clicks, keys and the close callback only store an answer; hiding the window is
// left to RunMessageBox.
class MessageBoxWindow : public TopWindow {
 public:
  MessageBoxWindow(const std::string& text, const std::string& caption, bool yesNo)
      : TopWindow(0, 0, 100, 100), yesNo_(yesNo) {
    copy_label(caption.c_str());
    // Measuring uses the current font, so this must match the one TextBox::draw selects, or the
    // text would not fit the size worked out here.
    fl_font(kTextFont, kTextSize);
    int textW = 360, textH = 0;
    fl_measure(text.c_str(), textW, textH, 0);
    // Wrap long lines at 360 pixels: measure again with wrapping.
    if (textW > 360) {
      textW = 360;
      textH = 0;
      fl_measure(text.c_str(), textW, textH, 0);
      textW = std::min(textW, 360);
    }
    // Empty text measures as nothing; keep it one pixel wide and one line high.
    textW = std::max(textW, 1);
    textH = std::max(textH, fl_height());
    int buttons = yesNo ? 2 : 1;
    int buttonsW = buttons * kButtonWidth + (buttons - 1) * 8;
    int contentW = kIconSize + kMargin + textW;
    // With Yes and No and text 100 wide, the content takes 32 + 12 + 100 = 144 and the buttons 2 *
    // 75 + 8 = 158, so the window is 158 + 24 = 182 wide.
    int width = std::max(contentW, buttonsW) + 2 * kMargin;
    int bodyH = std::max(kIconSize, textH);
    int height = kMargin + bodyH + kMargin + kButtonHeight + kMargin;
    // Resizing a toolkit group also resizes its children, so the size is set before they are
    // added.
    size(width, height);
    begin();
    new ExclamationIcon(kMargin, kMargin);
    // Text lower than the icon is centred beside it: 14 high, it starts (32 - 14) / 2 = 9 below
    // the margin.
    new TextBox(kMargin + kIconSize + kMargin, kMargin + std::max(0, (kIconSize - textH) / 2),
                textW, textH + 4, text);
    int bx = (width - buttonsW) / 2, by = height - kMargin - kButtonHeight;
    if (yesNo) {
      AddButton(new Fl_Return_Button(bx, by, kButtonWidth, kButtonHeight, "&Yes"), kIdYes);
      AddButton(new Fl_Button(bx + kButtonWidth + 8, by, kButtonWidth, kButtonHeight, "&No"),
                kIdNo);
    } else {
      AddButton(new Fl_Return_Button(bx, by, kButtonWidth, kButtonHeight, "OK"), kIdOk);
    }
    end();
    callback(&MessageBoxWindow::CloseBox, this);
    set_modal();
  }

  int32_t Result() const { return result_; }

  int handle(int event) override {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
      int key = Fl::event_key();
      if (yesNo_ && (key == 'y' || key == 'n')) {
        result_ = key == 'y' ? kIdYes : kIdNo;
        return 1;
      }
    }
    if (event == FL_PUSH) ActivateByClick();
    return Fl_Window::handle(event);
  }

 private:
  void AddButton(Fl_Button* button, int32_t result) {
    button->labelfont(kTextFont);
    button->labelsize(kTextSize);
    button->callback(&MessageBoxWindow::Clicked, this);
    button->argument(0);
    // argument() and user_data() write the same slot, so this must come last: Clicked needs the
    // window pointer, not the 0.
    button->user_data(this);
    results_.push_back({button, result});
  }

  static void Clicked(Fl_Widget* widget, void* data) {
    auto* self = static_cast<MessageBoxWindow*>(data);
    for (auto& [button, result] : self->results_)
      if (button == widget) self->result_ = result;
  }

  // Setting a callback replaces the toolkit's default of hiding the window, so a Yes/No box stays
  // open here.
  static void CloseBox(Fl_Widget*, void* data) {
    // Escape and the close box answer OK; a Yes/No box has no such answer.
    auto* self = static_cast<MessageBoxWindow*>(data);
    if (!self->yesNo_) self->result_ = kIdOk;
  }

  bool yesNo_;
  // 0 means unanswered and keeps RunMessageBox waiting, so no answer id may be 0.
  int32_t result_ = 0;
  std::vector<std::pair<Fl_Widget*, int32_t>> results_;
};

}  // namespace

int32_t RunMessageBox(const std::string& text, const std::string& caption, uint32_t type) {
  bool yesNo = (type & kMbTypeMask) == kMbYesNo;
  MessageBoxWindow window(text, caption, yesNo);
  int ox = 0, oy = 0, ow = 0, oh = 0;
  if (!OwnerRect(ox, oy, ow, oh)) Fl::screen_xywh(ox, oy, ow, oh, 0);
  window.PlaceClient(ox + (ow - window.w()) / 2, oy + (oh - window.h()) / 2, window.w(),
                     window.h());
  PushModal(&window);
  window.show();
  RunEventsUntil([&] { return window.Result() != 0 || !window.shown(); });
  window.hide();
  PopModal(&window);
  int32_t result = window.Result();
  // Still 0 when the window left the screen without an answer: a Yes/No box then counts as No, the
  // other as OK.
  if (result == 0) result = yesNo ? kIdNo : kIdOk;
  return result;
}

}  // namespace platform::desktop
