// The window of a dialog with controls (the wizard's secondary dialogs):
// toolkit widgets placed from the dialog template, their values mirrored to
// and from the dialog's control state.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "base/ansi_text.h"
#include "base/ascii_case.h"
#include "platform/app.h"
#include "platform/desktop/drop_down_list.h"
#include "platform/desktop/key_message.h"
#include "platform/desktop/peers.h"
#include "platform/desktop/top_window.h"
#include "platform/desktop/typing_limit.h"
#include "platform/dialog_units.h"

namespace platform::desktop {

namespace {

// A group box: an etched frame with its caption on the top edge.
class GroupFrame : public Fl_Widget {
 public:
  GroupFrame(int x, int y, int w, int h, const char* label) : Fl_Widget(x, y, w, h) {
    copy_label(label);
    clear_visible_focus();
  }
  // The caption's top is the widget's top and the frame starts half a text height lower, so the
  // line runs through the middle of the caption. With a text height of 14 the frame starts 7
  // pixels down and is 7 shorter, which keeps its bottom edge in place.
  void draw() override {
    fl_font(labelfont(), labelsize());
    int textHeight = fl_height();
    int top = y() + textHeight / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), FL_BACKGROUND_COLOR);
    if (label() && *label()) {
      int textWidth = static_cast<int>(fl_width(label())) + 4;
      // Clears a gap in the frame line, in the parent's colour, before the caption is drawn: the
      // text starts 2 pixels inside the gap and its width has 4 added, leaving 2 on either side.
      fl_rectf(x() + 6, y(), textWidth, textHeight, parent()->color());
      fl_color(labelcolor());
      fl_draw(label(), x() + 8, y() + textHeight - fl_descent());
    }
  }
};

class ControlWindow;

// Pairs a control of the template with its toolkit widget. The widget is a child of the window,
// which deletes it; this struct does not.
struct ControlWidget {
  ControlTemplate tmpl;
  Fl_Widget* widget = nullptr;
  // Drop-down lists: the entries, owned here because the toolkit keeps pointers.
  std::vector<std::string> items;
  // Holds one entry more than items, the last one zeroed to end the menu. Its text pointers lead
  // into items, so it has to be refilled whenever items changes.
  std::vector<Fl_Menu_Item> menu;
};

// Turns toolkit events into messages for the dialog. It decides nothing itself: Enter, Escape,
// clicks and the close box are passed on, and the dialog answers them.
class ControlWindow : public TopWindow {
 public:
  // The 10 by 10 size is a placeholder until the peer places the window. The font and base units
  // must be set before the AddControl loop, which converts and styles with them, and widgets join
  // the window because they are made between begin and end.
  ControlWindow(Dialog& dialog) : TopWindow(0, 0, 10, 10), dialog_(&dialog) {
    const DialogTemplate& tmpl = dialog.Template();
    font_ = ChooseFont(tmpl.fontName, tmpl.fontPoints);
    auto [baseX, baseY] = CurrentApp().GetSystem().DialogBaseUnits(tmpl.fontName, tmpl.fontPoints);
    baseX_ = baseX;
    baseY_ = baseY;
    begin();
    for (const ControlTemplate& c : tmpl.controls) AddControl(c);
    end();
    callback(&ControlWindow::CloseBox, this);
    set_modal();
  }

  // From here on Send drops its messages, so events that still reach the window cannot touch a
  // dialog that is going away.
  void Detach() { dialog_ = nullptr; }
  // An id of -1 matches nothing, since controls without an id of their own share it. With
  // duplicate ids the first control in template order wins.
  ControlWidget* Find(int32_t id) {
    for (ControlWidget& c : controls_)
      if (c.tmpl.id == id && id != -1) return &c;
    return nullptr;
  }
  std::vector<ControlWidget>& Controls() { return controls_; }

  void Activated(ActivationState state) override {
    Send({.id = MessageId::kActivate, .value = state});
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        // A refused click is reported as used, so no widget below sees it; a refused key is
        // reported as unused.
        if (!TakesInput()) return 1;
        ActivateByClick();
        break;
      case FL_KEYBOARD:
      case FL_SHORTCUT:
        if (!TakesInput()) return 0;
        // Escape is taken before the widgets get it, whereas Enter below goes to the dialog only
        // if the toolkit's own handling has left the event unused.
        if (Fl::event_key() == FL_Escape) {
          Send(KeyDown(kVkEscape));
          return 1;
        }
        break;
      default:
        break;
    }
    int handled = Fl_Window::handle(event);
    if (!handled && (event == FL_SHORTCUT || event == FL_KEYBOARD) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
      Send(KeyDown(kVkReturn));
      return 1;
    }
    return handled;
  }

 private:
  // Horizontal units are quarters of the base width and vertical ones eighths of the base height:
  // with bases 6 and 13, 40 units across are 60 pixels and 8 units down are 13.
  int X(int units) const { return DialogUnitsToPixels(units, baseX_, 4); }
  int Y(int units) const { return DialogUnitsToPixels(units, baseY_, 8); }

  void AddControl(const ControlTemplate& c) {
    int x = X(c.x), y = Y(c.y), w = std::max(1, X(c.cx)), h = std::max(1, Y(c.cy));
    ControlWidget entry;
    entry.tmpl = c;
    Fl_Widget* widget = nullptr;
    switch (c.kind) {
      case ControlKind::kPushButton:
      case ControlKind::kDefPushButton: {
        Fl_Button* button = c.kind == ControlKind::kDefPushButton ? new Fl_Return_Button(x, y, w, h)
                                                                  : new Fl_Button(x, y, w, h);
        button->callback(&ControlWindow::Clicked, this);
        widget = button;
        break;
      }
      case ControlKind::kEdit: {
        auto* input = new ByteLimitedInput(x, y, w, h);
        input->textfont(font_.face);
        input->textsize(font_.pixels);
        // Typing sends the dialog nothing; the text is read from the widget when PullControls
        // runs.
        input->when(FL_WHEN_NEVER);
        widget = input;
        break;
      }
      case ControlKind::kCheckBox:
        widget = new Fl_Check_Button(x, y, w, h);
        break;
      case ControlKind::kLabel: {
        auto* box = new Fl_Box(x, y, w, h);
        box->box(FL_NO_BOX);
        box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
        widget = box;
        break;
      }
      case ControlKind::kGroupBox:
        widget = new GroupFrame(x, y, w, h, c.text.c_str());
        break;
      case ControlKind::kDropDownList: {
        // The template's height is that of the dropped list; the field
        // itself is one line high.
        int field = std::min(h, Y(12) + 2);
        auto* choice = new DropDownList(x, y, w, field);
        choice->textfont(font_.face);
        choice->textsize(font_.pixels);
        choice->callback(&ControlWindow::Chosen, this);
        choice->when(FL_WHEN_CHANGED);
        widget = choice;
        break;
      }
    }
    widget->labelfont(font_.face);
    widget->labelsize(font_.pixels);
    // A group frame has copied its caption already. On an edit box or a list the toolkit would
    // draw a label beside the field, and their content comes from the control state instead.
    if (c.kind != ControlKind::kGroupBox && c.kind != ControlKind::kEdit &&
        c.kind != ControlKind::kDropDownList)
      widget->copy_label(c.text.c_str());
    if (!c.tabStop && c.kind != ControlKind::kLabel && c.kind != ControlKind::kGroupBox)
      widget->clear_visible_focus();
    entry.widget = widget;
    // Entries are added only while the constructor runs, so the pointers Find hands out later stay
    // valid.
    controls_.push_back(std::move(entry));
  }

  int32_t IdOf(Fl_Widget* widget) const {
    for (const ControlWidget& c : controls_)
      if (c.widget == widget) return c.tmpl.id;
    return -1;
  }

  static void Clicked(Fl_Widget* widget, void* data) {
    auto* self = static_cast<ControlWindow*>(data);
    if (!self->TakesInput()) return;
    int32_t id = self->IdOf(widget);
    if (id != -1) self->Send({.id = MessageId::kCommand, .value = id});
  }

  // Reached by a choice with the mouse and by DropDownList's own key handling, which runs the same
  // callback.
  static void Chosen(Fl_Widget* widget, void* data) {
    auto* self = static_cast<ControlWindow*>(data);
    int32_t id = self->IdOf(widget);
    if (id != -1)
      self->Send({.id = MessageId::kControlNotify, .flags = kCbnSelChange, .value = id});
  }

  // The toolkit runs a window's callback both for the close box and for an Escape shortcut nobody
  // used, so the current event tells them apart. The window is not hidden here; the dialog
  // decides.
  static void CloseBox(Fl_Widget*, void* data) {
    auto* self = static_cast<ControlWindow*>(data);
    if (!self->TakesInput()) return;
    bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
    self->Send(escape ? KeyDown(kVkEscape) : Message{.id = MessageId::kClose});
  }

  void Send(const Message& message) {
    if (dialog_) dialog_->Dispatch(message);
  }

  Dialog* dialog_;
  FontChoice font_;
  int baseX_ = 6, baseY_ = 13;
  std::vector<ControlWidget> controls_;
};

// Links one dialog to its ControlWindow. ControlChanged copies a control's state to its widget,
// and PullControls copies what the user entered back into the state.
class ControlPeer : public DesktopPeer {
 public:
  explicit ControlPeer(Dialog& dialog) : dialog_(dialog), window_(new ControlWindow(dialog)) {
    window_->copy_label(zm::Utf8ForScreen(dialog.GetWindowText()).c_str());
    // Controls with an id take their first values from the dialog's state; those with -1 keep the
    // template's text.
    for (ControlWidget& c : window_->Controls())
      if (c.tmpl.id != -1) ControlChanged(c.tmpl.id);
  }
  // Detaching comes first, so that hiding sends the dialog nothing. The toolkit deletes the window
  // later, from its event loop, so a widget whose callback is still running is not freed under it.
  ~ControlPeer() override {
    window_->Detach();
    window_->hide();
    Fl::delete_widget(window_);
  }

  TopWindow* Window() override { return window_; }

  void Show() override {
    const zm::Surface& surface = dialog_.GetSurface();
    int w = surface.Width(), h = surface.Height();
    // Centred over the window that opens it, as Windows places a
    // dialog over its owner; over the screen when there is none.
    int ox = 0, oy = 0, ow = 0, oh = 0;
    if (!OwnerRect(ox, oy, ow, oh)) Fl::screen_xywh(ox, oy, ow, oh, 0);
    // An owner 800 wide at x 100 and a dialog 300 wide give 100 + 250 = 350.
    window_->PlaceClient(ox + (ow - w) / 2, oy + (oh - h) / 2, w, h);
    window_->show();
  }
  void SetCaption(const std::string& caption) override {
    window_->copy_label(zm::Utf8ForScreen(caption).c_str());
  }
  // The rectangle passed in is ignored: the size follows the dialog's surface, at least 1 pixel
  // each way, and the position stays.
  void SetOuterRect(const zm::Rect&) override {
    const zm::Surface& surface = dialog_.GetSurface();
    window_->size(std::max<int>(1, surface.Width()), std::max<int>(1, surface.Height()));
  }
  void Present(const zm::Rect&) override {}

  void ControlChanged(int32_t id) override {
    ControlWidget* c = window_->Find(id);
    const ControlState* state = dialog_.Control(id);
    if (!c || !state) return;
    switch (c->tmpl.kind) {
      case ControlKind::kEdit: {
        auto* input = static_cast<ByteLimitedInput*>(c->widget);
        // A text longer than the limit is shown whole; the limit only stops
        // typing, as Windows' edit control does. The limit counts bytes; the
        // toolkit's own, in characters, never binds before it.
        int limit = state->textLimit
                        ? static_cast<int>(std::min<size_t>(*state->textLimit, 1 << 30))
                        : (1 << 30);
        const std::string shown = zm::Utf8ForScreen(state->text);
        // With a limit of 5 and a text of 8 bytes the maximum is 8 while the text is set, then 5
        // again; otherwise the toolkit would cut the text.
        input->maximum_size(std::max(limit, static_cast<int>(shown.size())));
        // Setting an equal text again would move the cursor and drop the selection.
        if (shown != input->value()) input->value(shown.c_str(), static_cast<int>(shown.size()));
        input->maximum_size(limit);
        input->SetByteLimit(state->textLimit ? limit : -1);
        break;
      }
      case ControlKind::kCheckBox:
        static_cast<Fl_Check_Button*>(c->widget)->value(state->checked ? 1 : 0);
        break;
      case ControlKind::kDropDownList: {
        auto* choice = static_cast<Fl_Choice*>(c->widget);
        // Replacing the strings invalidates the old menu's text pointers, so the menu is rebuilt
        // and handed to the widget straight after. Three entries make four menu items.
        c->items = state->listItems;
        c->menu.assign(c->items.size() + 1, Fl_Menu_Item{});
        for (size_t i = 0; i < c->items.size(); ++i) {
          c->menu[i].text = c->items[i].c_str();
          c->menu[i].labelfont_ = static_cast<Fl_Font>(font_().face);
          c->menu[i].labelsize_ = static_cast<Fl_Fontsize>(font_().pixels);
        }
        choice->menu(c->menu.data());
        // A selection outside the list, such as -1, leaves the field with no entry chosen.
        if (state->selected >= 0 && static_cast<size_t>(state->selected) < c->items.size())
          choice->value(state->selected);
        else
          choice->value(static_cast<const Fl_Menu_Item*>(nullptr));
        break;
      }
      default:
        c->widget->copy_label(zm::Utf8ForScreen(state->text).c_str());
        break;
    }
  }

  void PullControls() override {
    for (ControlWidget& c : window_->Controls()) {
      ControlState* state = dialog_.Control(c.tmpl.id);
      if (!state) continue;
      switch (c.tmpl.kind) {
        case ControlKind::kEdit: {
          // A text in an ANSI code page, left as it was, keeps its bytes.
          const char* value = static_cast<Fl_Input*>(c.widget)->value();
          if (value != zm::Utf8ForScreen(state->text)) state->text = value;
          break;
        }
        case ControlKind::kCheckBox:
          state->checked = static_cast<Fl_Check_Button*>(c.widget)->value() != 0;
          break;
        case ControlKind::kDropDownList: {
          auto* choice = static_cast<Fl_Choice*>(c.widget);
          // Null when nothing is chosen; the state then gets -1 and an empty text, otherwise the
          // entry's index and its label.
          const Fl_Menu_Item* item = choice->mvalue();
          state->selected = item ? choice->value() : -1;
          state->text = item && item->label() ? item->label() : "";
          break;
        }
        default:
          break;
      }
    }
  }

  // As Windows' dialog manager does, an edit box given the focus so (at
  // the dialog's start) has its whole text selected: typing replaces it.
  void FocusControl(int32_t id) override {
    ControlWidget* c = window_->Find(id);
    if (!c) return;
    c->widget->take_focus();
    if (c->tmpl.kind == ControlKind::kEdit) {
      auto* input = static_cast<Fl_Input*>(c->widget);
      // Puts the cursor at the end and the mark at 0, which selects everything between them.
      input->position(input->size(), 0);
    }
  }
  void Hide() override { window_->hide(); }

 private:
  // Gives the same face and size as the window's own font, since both come from ChooseFont with
  // the same template values.
  FontChoice font_() const {
    return ChooseFont(dialog_.Template().fontName, dialog_.Template().fontPoints);
  }

  Dialog& dialog_;
  ControlWindow* window_;
};

}  // namespace

// Matches part of the name in any case, so "Courier New" gives FL_COURIER, and a name with neither
// word, even an empty one, gives FL_HELVETICA. Size is rounded: 8 points give 804 / 72 = 11
// pixels. Zero or negative points count as 1 and end at the lower bound of 6.
FontChoice ChooseFont(const std::string& fontName, int points) {
  const std::string lower = zm::AsciiLower(fontName);
  FontChoice choice;
  choice.face = lower.find("times") != std::string::npos     ? FL_TIMES
                : lower.find("courier") != std::string::npos ? FL_COURIER
                                                             : FL_HELVETICA;
  // Points at 96 dots per inch.
  choice.pixels = std::clamp((std::max(points, 1) * 96 + 36) / 72, 6, 200);
  return choice;
}

// The font must be selected first, because fl_width and fl_height measure the current one.
std::pair<int, int> MeasureBaseUnits(const FontChoice& font) {
  fl_font(static_cast<Fl_Font>(font.face), static_cast<Fl_Fontsize>(font.pixels));
  // Windows' way: the average width of the 52 letters, rounded, and
  // the font's height.
  double width = fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Dividing by 26 gives twice the average, so adding 1 and halving rounds it: a width of 338
  // gives 13, then 14 / 2 = 7, for an average of 6.5.
  int x = static_cast<int>((width / 26.0 + 1.0) / 2.0);
  return {std::max(x, 1), std::max(fl_height(), 1)};
}

std::unique_ptr<DesktopPeer> MakeControlPeer(Dialog& dialog) {
  return std::make_unique<ControlPeer>(dialog);
}

}  // namespace platform::desktop
