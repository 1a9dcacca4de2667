// The window of a dialog without controls (both programs' main windows): it
// shows the dialog's surface pixel for pixel and turns pointer, key and
// window events into the dialog's messages.

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/desktop/peers.h"
#include "platform/desktop/top_window.h"

namespace platform::desktop {

namespace {

// Mouse key-state flags as Windows reports them with pointer messages.
constexpr uint32_t kMkLButton = 0x01;
constexpr uint32_t kMkRButton = 0x02;
constexpr uint32_t kMkShift = 0x04;
constexpr uint32_t kMkControl = 0x08;
constexpr uint32_t kMkMButton = 0x10;

uint32_t PointerFlags() {
  int state = Fl::event_state();
  uint32_t flags = 0;
  if (state & FL_BUTTON1) flags |= kMkLButton;
  if (state & FL_BUTTON3) flags |= kMkRButton;
  if (state & FL_BUTTON2) flags |= kMkMButton;
  if (state & FL_SHIFT) flags |= kMkShift;
  if (state & FL_CTRL) flags |= kMkControl;
  return flags;
}

class SurfaceWindow : public TopWindow {
 public:
  explicit SurfaceWindow(Dialog& dialog) : TopWindow(0, 0, 1, 1), dialog_(&dialog) {
    end();
    box(FL_NO_BOX);
    callback(&SurfaceWindow::CloseBox, this);
  }

  void Detach() { dialog_ = nullptr; }

  void Activated(ActivationState state) override {
    Send({.id = MessageId::kActivate, .value = state, .minimized = dialog_ && dialog_->IsIconic()});
  }
  void Minimized(bool minimized) override {
    Send({.id = MessageId::kMinimize, .value = minimized ? 1 : 0});
  }

  int handle(int event) override {
    switch (event) {
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;  // takes the keyboard
      case FL_ENTER:
      case FL_MOVE:
      case FL_DRAG:
        // The toolkit repeats the pointer as a move after a release or a
        // focus change; the pointer did not move, so that is no move (after a
        // menu change it would light the new menu's hotspot and cut off the
        // menu-change sound).
        if (SamePointer()) return 1;
        if (TakesInput() && Inside())
          Send({.id = MessageId::kMouseMove, .point = Point(), .flags = PointerFlags()});
        NotePointer();
        return 1;
      case FL_LEAVE:
        return 1;
      case FL_PUSH: {
        NotePointer();
        if (!TakesInput()) return 1;
        ActivateByClick();
        int button = Fl::event_button();
        if (button == FL_LEFT_MOUSE)
          Send({.id = MessageId::kLButtonDown, .point = Point(), .flags = PointerFlags()});
        else if (button == FL_RIGHT_MOUSE)
          Send({.id = MessageId::kRButtonDown, .point = Point(), .flags = PointerFlags()});
        return 1;
      }
      case FL_RELEASE: {
        NotePointer();
        // As on Windows without capture, a release outside the client
        // area does not reach the window.
        if (!TakesInput() || !Inside()) return 1;
        int button = Fl::event_button();
        if (button == FL_LEFT_MOUSE)
          Send({.id = MessageId::kLButtonUp, .point = Point(), .flags = PointerFlags()});
        else if (button == FL_RIGHT_MOUSE)
          Send({.id = MessageId::kRButtonUp, .point = Point(), .flags = PointerFlags()});
        return 1;
      }
      case FL_KEYBOARD:
      case FL_SHORTCUT: {
        if (!TakesInput()) return 0;
        int key = Fl::event_key();
        if (key == FL_Enter || key == FL_KP_Enter) {
          Send({.id = MessageId::kKeyEnter});
          return 1;
        }
        if (key == FL_Escape) {
          Send({.id = MessageId::kKeyEscape});
          return 1;
        }
        return 0;
      }
      default:
        return Fl_Window::handle(event);
    }
  }

  void draw() override {
    int cx = 0, cy = 0, cw = 0, ch = 0;
    fl_clip_box(0, 0, w(), h(), cx, cy, cw, ch);
    if (!dialog_) {
      fl_rectf(cx, cy, cw, ch, 192, 192, 192);
      return;
    }
    const zm::Surface& surface = dialog_->GetSurface();
    int x0 = std::max(cx, 0), y0 = std::max(cy, 0);
    int x1 = std::min(cx + cw, static_cast<int>(surface.Width()));
    int y1 = std::min(cy + ch, static_cast<int>(surface.Height()));
    if (x1 > x0 && y1 > y0) {
      // Converts only the damaged part: a hover repaint costs its rectangle.
      int width = x1 - x0, height = y1 - y0;
      rgb_.resize(static_cast<size_t>(width) * height * 3);
      uint8_t* out = rgb_.data();
      for (int y = y0; y < y1; ++y) {
        const zm::Pixel* row = surface.Row(y) + x0;
        for (int x = 0; x < width; ++x) {
          zm::Pixel p = row[x];
          *out++ = static_cast<uint8_t>(p >> 16);
          *out++ = static_cast<uint8_t>(p >> 8);
          *out++ = static_cast<uint8_t>(p);
        }
      }
      fl_draw_image(rgb_.data(), x0, y0, width, height, 3);
    }
    // A window wider or taller than the surface (an empty picture still
    // makes a one-pixel window) shows the dialog face there.
    if (cx + cw > x1 || cy + ch > y1) {
      fl_push_clip(cx, cy, cw, ch);
      if (x1 < cx + cw)
        fl_rectf(std::max(x1, cx), cy, cx + cw - std::max(x1, cx), ch, 192, 192, 192);
      if (y1 < cy + ch)
        fl_rectf(cx, std::max(y1, cy), cw, cy + ch - std::max(y1, cy), 192, 192, 192);
      fl_pop_clip();
    }
  }

 private:
  static void CloseBox(Fl_Widget*, void* data) {
    auto* self = static_cast<SurfaceWindow*>(data);
    if (!self->TakesInput()) return;
    bool escape = Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape;
    self->Send({.id = escape ? MessageId::kKeyEscape : MessageId::kClose});
  }

  bool Inside() const {
    int x = Fl::event_x(), y = Fl::event_y();
    return x >= 0 && y >= 0 && x < w() && y < h();
  }
  static zm::Point Point() { return {Fl::event_x(), Fl::event_y()}; }
  // The last pointer position seen, on the screen (the window may move).
  bool SamePointer() const {
    return lastPointer_ && lastPointer_->x == Fl::event_x_root() &&
           lastPointer_->y == Fl::event_y_root();
  }
  void NotePointer() { lastPointer_ = zm::Point{Fl::event_x_root(), Fl::event_y_root()}; }

  void Send(const Message& message) {
    if (dialog_) dialog_->Dispatch(message);
  }

  Dialog* dialog_;
  std::vector<uint8_t> rgb_;
  std::optional<zm::Point> lastPointer_;
};

class PicturePeer : public DesktopPeer {
 public:
  explicit PicturePeer(Dialog& dialog) : dialog_(dialog), window_(new SurfaceWindow(dialog)) {
    window_->copy_label(dialog.GetWindowText().c_str());
  }
  ~PicturePeer() override {
    // The toolkit may still be inside one of the window's handlers.
    window_->Detach();
    window_->hide();
    Fl::delete_widget(window_);
  }

  TopWindow* Window() override { return window_; }

  void Show() override {
    Place();
    SetIcon();
    window_->show();
  }
  void SetCaption(const std::string& caption) override { window_->copy_label(caption.c_str()); }
  void SetOuterRect(const zm::Rect&) override { Place(); }
  void Present(const zm::Rect& r) override {
    if (!window_->shown() || r.IsEmpty()) return;
    window_->damage(FL_DAMAGE_USER1, r.left, r.top, static_cast<int>(r.Width()),
                    static_cast<int>(r.Height()));
  }
  void ControlChanged(int32_t) override {}
  void PullControls() override {}
  void FocusControl(int32_t) override {}
  void Hide() override { window_->hide(); }

 private:
  void Place() {
    // The client area goes where the frame insets put it; a window manager
    // adds its own decorations outside.
    zm::Rect outer = dialog_.GetWindowRect();
    Dialog::FrameInsets in = Dialog::MainFrameInsets();
    const zm::Surface& surface = dialog_.GetSurface();
    window_->PlaceClient(outer.left + in.left, outer.top + in.top, surface.Width(),
                         surface.Height());
    window_->damage(FL_DAMAGE_ALL);
  }

  void SetIcon() {
    const IconResource* icon = dialog_.Icon();
    if (!icon || icon->width <= 0 || icon->height <= 0) return;
    size_t count = static_cast<size_t>(icon->width) * icon->height;
    if (icon->pixels.size() < count) return;
    iconPixels_.resize(count * 4);
    for (size_t i = 0; i < count; ++i) {
      uint32_t p = icon->pixels[i];
      iconPixels_[i * 4] = static_cast<uint8_t>(p >> 16);
      iconPixels_[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
      iconPixels_[i * 4 + 2] = static_cast<uint8_t>(p);
      iconPixels_[i * 4 + 3] = i < icon->opaque.size() && !icon->opaque[i] ? 0 : 255;
    }
    Fl_RGB_Image image(iconPixels_.data(), icon->width, icon->height, 4);
    window_->icon(&image);  // copies the pixels
  }

  Dialog& dialog_;
  SurfaceWindow* window_;
  std::vector<uint8_t> iconPixels_;
};

}  // namespace

std::unique_ptr<DesktopPeer> MakePicturePeer(Dialog& dialog) {
  return std::make_unique<PicturePeer>(dialog);
}

}  // namespace platform::desktop
