// The window of a dialog without controls (both programs' main windows): it
// shows the dialog's surface at the desktop's scale, or scaled down when it
// would not fit on the screen (picture_view.h), and turns pointer, key and
// window events into the dialog's messages, pointer positions in picture
// pixels; shows the dialog's pointer shape.

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <bit>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "base/ansi_text.h"
#include "platform/desktop/key_message.h"
#include "platform/desktop/peers.h"
#include "platform/desktop/top_window.h"
#include "platform/picture_view.h"

namespace platform::desktop {

namespace {

// The toolkit's cursor for each pointer shape, in PointerShape's order.
constexpr Fl_Cursor kCursors[] = {FL_CURSOR_DEFAULT, FL_CURSOR_MOVE, FL_CURSOR_NS,   FL_CURSOR_WE,
                                  FL_CURSOR_NWSE,    FL_CURSOR_NESW, FL_CURSOR_CROSS};
static_assert(std::size(kCursors) == static_cast<size_t>(PointerShape::kCross) + 1);

// Mouse key-state flags as Windows reports them with pointer messages
// (kMkLButton: window_message.h).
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

// True when the screen takes the surface's 0x00RRGGBB pixels as they are
// stored: 24 bits of red, green and blue in 32-bit pixels, in this
// machine's byte order.
bool ScreenTakesSurfacePixels() {
  static const bool takes = [] {
    const Visual* v = fl_visual->visual;
    if (fl_visual->depth != 24 || v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 ||
        v->blue_mask != 0xFF)
      return false;
    if ((ImageByteOrder(fl_display) == LSBFirst) != (std::endian::native == std::endian::little))
      return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(fl_display, &count);
    bool thirtyTwo = false;
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == 24) thirtyTwo = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return thirtyTwo;
  }();
  return takes;
}

// Puts `r` of the surface on the window being drawn straight from the
// surface's memory, with no copy and no conversion.
void PutSurface(const zm::Surface& surface, const zm::Rect& r) {
  XImage* image = XCreateImage(fl_display, fl_visual->visual, 24, ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<zm::Pixel*>(surface.Row(0))),
                               static_cast<unsigned>(surface.Width()),
                               static_cast<unsigned>(surface.Height()), 32, 0);
  if (!image) return;
  XPutImage(fl_display, fl_window, fl_gc, image, static_cast<int>(r.left), static_cast<int>(r.top),
            static_cast<int>(r.left), static_cast<int>(r.top), static_cast<unsigned>(r.Width()),
            static_cast<unsigned>(r.Height()));
  image->data = nullptr;  // the surface's, not the image's
  XDestroyImage(image);
}

class SurfaceWindow : public TopWindow {
 public:
  explicit SurfaceWindow(Dialog& dialog) : TopWindow(0, 0, 1, 1), dialog_(&dialog), view_(0, 0) {
    end();
    box(FL_NO_BOX);
    callback(&SurfaceWindow::CloseBox, this);
  }

  void Detach() { dialog_ = nullptr; }
  void SetCaptured(bool held) { captured_ = held; }
  void SetView(PictureView view) { view_ = std::move(view); }
  const PictureView& View() const { return view_; }
  zm::Point ClientToWindow(zm::Point client) const override { return view_.ToScreen(client); }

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
        if (TakesInput() && (Inside() || captured_))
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
        if (button == FL_LEFT_MOUSE) {
          // As on Windows, the second press of a double-click is its own
          // message, and the third starts a new one: every second press of
          // a run of quick clicks in one place.
          const bool second = Fl::event_clicks() % 2 == 1;
          Send({.id = second ? MessageId::kLButtonDblClk : MessageId::kLButtonDown,
                .point = Point(),
                .flags = PointerFlags()});
        } else if (button == FL_RIGHT_MOUSE) {
          Send({.id = MessageId::kRButtonDown, .point = Point(), .flags = PointerFlags()});
        }
        return 1;
      }
      case FL_RELEASE: {
        NotePointer();
        // As on Windows, a release outside the client area reaches the
        // window only while it holds the pointer. The toolkit hands the
        // window that took the press its drags and release wherever they
        // are (X grabs the pointer for it while a button is down).
        const int button = Fl::event_button();
        if (!TakesInput() || (!Inside() && !(captured_ && button == FL_LEFT_MOUSE))) return 1;
        if (button == FL_LEFT_MOUSE)
          Send({.id = MessageId::kLButtonUp, .point = Point(), .flags = PointerFlags()});
        else if (button == FL_RIGHT_MOUSE)
          Send({.id = MessageId::kRButtonUp, .point = Point(), .flags = PointerFlags()});
        return 1;
      }
      case FL_KEYBOARD:
      case FL_SHORTCUT: {
        if (!TakesInput()) return 0;
        const std::optional<Message> key = KeyDownMessage();
        if (!key) return 0;
        Send(*key);
        return 1;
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
    // Converts only the damaged part: a hover repaint costs its rectangle.
    const int x1 = std::min(cx + cw, static_cast<int>(view_.ScreenWidth()));
    const int y1 = std::min(cy + ch, static_cast<int>(view_.ScreenHeight()));
    const zm::Rect damaged{std::max(cx, 0), std::max(cy, 0), x1, y1};
    const zm::Surface& surface = dialog_->GetSurface();
    if (damaged.IsEmpty()) {
      // nothing of the picture to draw
    } else if (view_.ShowsAsIs(surface) && ScreenTakesSurfacePixels()) {
      PutSurface(surface, damaged);
    } else {
      view_.Render(surface, damaged, rgb_);
      if (!rgb_.empty())
        fl_draw_image(rgb_.data(), damaged.left, damaged.top, static_cast<int>(damaged.Width()),
                      static_cast<int>(damaged.Height()), 3);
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
    self->Send(escape ? KeyDown(kVkEscape) : Message{.id = MessageId::kClose});
  }

  bool Inside() const {
    int x = Fl::event_x(), y = Fl::event_y();
    return x >= 0 && y >= 0 && x < w() && y < h();
  }
  zm::Point Point() const { return view_.ToPicture({Fl::event_x(), Fl::event_y()}); }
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
  PictureView view_;
  std::vector<uint8_t> rgb_;
  std::optional<zm::Point> lastPointer_;
  bool captured_ = false;
};

class PicturePeer : public DesktopPeer {
 public:
  PicturePeer(Dialog& dialog, int screenScale)
      : dialog_(dialog), screenScale_(screenScale), window_(new SurfaceWindow(dialog)) {
    window_->copy_label(zm::Utf8ForScreen(dialog.GetWindowText()).c_str());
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
    // Making the first cursor reads the cursor theme and asks the X server
    // about two extensions: the first picture does not wait for that (once
    // a window has been drawn, this runs at once).
    AfterFirstDraw([this, alive = std::weak_ptr<bool>(alive_)] {
      if (!alive.expired()) ShowCursor();
    });
  }
  // The toolkit hands the title to the window manager as UTF-8; a title in
  // an ANSI code page is shown as Windows shows it.
  void SetCaption(const std::string& caption) override {
    window_->copy_label(zm::Utf8ForScreen(caption).c_str());
  }
  void SetOuterRect(const zm::Rect&) override { Place(); }
  void Present(const zm::Rect& r) override {
    if (!window_->shown() || r.IsEmpty()) return;
    const zm::Rect s = window_->View().ToScreen(r);
    window_->damage(FL_DAMAGE_USER1, s.left, s.top, static_cast<int>(s.Width()),
                    static_cast<int>(s.Height()));
  }
  void ControlChanged(int32_t) override {}
  void PullControls() override {}
  void FocusControl(int32_t) override {}
  void SetPointerShape(PointerShape shape) override {
    cursor_ = shape;
    ShowCursor();
  }
  void SetCapture(bool held) override { window_->SetCaptured(held); }
  void Hide() override {
    window_->SetCaptured(false);
    window_->hide();
  }

 private:
  void Place() {
    // The client area goes where the frame insets put it; a window manager
    // adds its own decorations outside. A window that would stick out of
    // the screen's work area moves back in.
    const zm::Rect outer = dialog_.GetWindowRect();
    const Dialog::FrameInsets in = Dialog::MainFrameInsets();
    const zm::Surface& surface = dialog_.GetSurface();
    int x = outer.left + in.left, y = outer.top + in.top;
    int areaX = 0, areaY = 0, areaW = 0, areaH = 0;
    Fl::screen_work_area(areaX, areaY, areaW, areaH, x, y);
    PictureView view = PictureView::Fit(surface.Width(), surface.Height(), screenScale_,
                                        areaW - in.left - in.right, areaH - in.top - in.bottom);
    x = std::max(std::min(x, areaX + areaW - in.right - view.ScreenWidth()), areaX + in.left);
    y = std::max(std::min(y, areaY + areaH - in.bottom - view.ScreenHeight()), areaY + in.top);
    window_->PlaceClient(x, y, view.ScreenWidth(), view.ScreenHeight());
    window_->SetView(std::move(view));
    window_->damage(FL_DAMAGE_ALL);
  }

  void ShowCursor() {
    // The toolkit keeps a cursor only for a window on the screen.
    if (window_->shown()) window_->cursor(kCursors[static_cast<size_t>(cursor_)]);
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
  int screenScale_;
  SurfaceWindow* window_;
  PointerShape cursor_ = PointerShape::kArrow;
  std::vector<uint8_t> iconPixels_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for later calls
};

}  // namespace

std::unique_ptr<DesktopPeer> MakePicturePeer(Dialog& dialog, int screenScale) {
  return std::make_unique<PicturePeer>(dialog, screenScale);
}

}  // namespace platform::desktop
