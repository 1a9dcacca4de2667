// The window of a dialog without controls (both programs' main windows): a
// window of the exact client size that shows the dialog's surface as the
// painter made it, at the monitor's whole-number scale or scaled down when
// it would not fit (picture_view.h), and turns pointer, key and window
// messages into the dialog's messages, pointer positions in picture pixels;
// shows the dialog's pointer shape over the client area.

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "base/wide_text.h"
#include "platform/picture_view.h"
#include "platform/screen_scale.h"
#include "platform/win32/peers.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZelomarPictureWindow";
constexpr COLORREF kFace = RGB(192, 192, 192);

// The keys a picture window takes, as the desktop backend's: the named
// ones, letters and digits; the rest stay Windows' (Alt+F4, F10).
bool TakesKey(WPARAM key) {
  switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
      return true;
    default:
      return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  }
}

// The system's cursor for each pointer shape, in PointerShape's order.
const LPCWSTR kCursors[] = {
    reinterpret_cast<LPCWSTR>(IDC_ARROW),    reinterpret_cast<LPCWSTR>(IDC_SIZEALL),
    reinterpret_cast<LPCWSTR>(IDC_SIZENS),   reinterpret_cast<LPCWSTR>(IDC_SIZEWE),
    reinterpret_cast<LPCWSTR>(IDC_SIZENWSE), reinterpret_cast<LPCWSTR>(IDC_SIZENESW),
    reinterpret_cast<LPCWSTR>(IDC_CROSS)};
static_assert(std::size(kCursors) == static_cast<size_t>(PointerShape::kCross) + 1);

uint32_t Modifiers() {
  uint32_t modifiers = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) modifiers |= kKeyShift;
  if (GetKeyState(VK_CONTROL) & 0x8000) modifiers |= kKeyControl;
  if (GetKeyState(VK_MENU) & 0x8000) modifiers |= kKeyAlt;
  return modifiers;
}

// Shows `rows` (0x00RRGGBB, `width` pixels a row, top-down) at (x, y): as
// a DIB of its own, so that its first row is row 0 of the source.
void PutPixels(HDC dc, int x, int y, int width, int height, const void* rows) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                    static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS);
}

HICON MakeIcon(const IconResource& icon) {
  if (icon.width <= 0 || icon.height <= 0 || icon.width > 256 || icon.height > 256) return nullptr;
  const size_t count = static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height);
  if (icon.pixels.size() < count) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = icon.width;
  header.bV5Height = -icon.height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour || !bits) return nullptr;
  auto* out = static_cast<uint32_t*>(bits);
  // The mask: one bit a pixel, rows padded to 16 bits; a set bit is clear.
  const size_t maskRow = static_cast<size_t>((icon.width + 15) / 16 * 2);
  std::vector<uint8_t> mask(maskRow * static_cast<size_t>(icon.height), 0);
  for (size_t i = 0; i < count; ++i) {
    const bool opaque = i >= icon.opaque.size() || icon.opaque[i];
    out[i] = (icon.pixels[i] & 0x00FFFFFF) | (opaque ? 0xFF000000u : 0);
    if (!opaque) {
      const size_t x = i % static_cast<size_t>(icon.width), y = i / static_cast<size_t>(icon.width);
      mask[y * maskRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  HBITMAP monochrome = CreateBitmap(icon.width, icon.height, 1, 1, mask.data());
  ICONINFO info{TRUE, 0, 0, monochrome, colour};
  HICON result = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(monochrome);
  return result;
}

class PicturePeer final : public Win32Peer {
 public:
  explicit PicturePeer(Dialog& dialog) : dialog_(&dialog), view_(0, 0) {
    RegisterClassOnce();
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (dialog.Template().systemMenu) style_ |= WS_SYSMENU;
    if (dialog.Template().minimizeBox) style_ |= WS_MINIMIZEBOX;
    window_ = CreateWindowExW(0, kClassName, zm::WideFromUtf8(dialog.GetWindowText()).c_str(),
                              style_, CW_USEDEFAULT, CW_USEDEFAULT, 1, 1, TopModal(), nullptr,
                              GetModuleHandleW(nullptr), this);
  }
  ~PicturePeer() override {
    if (window_) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    if (icon_) DestroyIcon(icon_);
  }

  HWND Window() const override { return window_; }
  POINT ClientToScreenPixels(zm::Point client) const override {
    const zm::Point at = view_.ToScreen(client);
    POINT p{static_cast<LONG>(at.x), static_cast<LONG>(at.y)};
    ClientToScreen(window_, &p);
    return p;
  }

  void Show() override {
    if (!window_) return;
    ChooseScale(static_cast<int>(GetDpiForWindow(window_)));
    Place();
    SetIcon();
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    UpdateWindow(window_);
  }
  void SetCaption(const std::string& caption) override {
    if (window_) SetWindowTextW(window_, zm::WideFromUtf8(caption).c_str());
  }
  void SetOuterRect(const zm::Rect&) override {
    if (window_) Place();
  }
  void Present(const zm::Rect& r) override {
    if (!window_ || r.IsEmpty() || !IsWindowVisible(window_)) return;
    const zm::Rect s = view_.ToScreen(r);
    RECT area{static_cast<LONG>(s.left), static_cast<LONG>(s.top), static_cast<LONG>(s.right),
              static_cast<LONG>(s.bottom)};
    InvalidateRect(window_, &area, FALSE);
  }
  void ControlChanged(int32_t) override {}
  void PullControls() override {}
  void FocusControl(int32_t) override {}
  void SetPointerShape(PointerShape shape) override {
    cursor_ = shape;
    // Windows asks again only when the pointer moves: a pointer over the
    // client area now takes the new shape at once.
    POINT at{};
    if (window_ && GetCursorPos(&at) && WindowFromPoint(at) == window_ &&
        SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLIENT)
      ShowPointerShape();
  }
  void SetCapture(bool held) override {
    if (!window_) return;
    // Windows sends a captured window the moves and the release wherever
    // the pointer is, in client coordinates.
    if (held) {
      ::SetCapture(window_);
    } else if (::GetCapture() == window_) {
      ::ReleaseCapture();
    }
  }
  void Hide() override {
    if (window_) ShowWindow(window_, SW_HIDE);
  }

 private:
  static void RegisterClassOnce() {
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      // Double-clicks come as their own message, as a dialog's do.
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &PicturePeer::Procedure;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
      wc.lpszClassName = kClassName;
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<PicturePeer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->window_ == nullptr) self->window_ = window;
    if (self) {
      if (std::optional<LRESULT> handled = self->Handle(message, w, l)) return *handled;
    }
    return DefWindowProcW(window, message, w, l);
  }

  std::optional<LRESULT> Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_PAINT:
        Paint();
        return 0;
      case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel
      case WM_MOUSEMOVE: {
        // Windows repeats the pointer as a move when a window appears or
        // changes under it; the pointer did not move, so that is no move
        // (after a menu change it would light the new menu's hotspot).
        POINT screen{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(window_, &screen);
        if (lastPointer_ && lastPointer_->x == screen.x && lastPointer_->y == screen.y) return 0;
        lastPointer_ = screen;
        Send({.id = MessageId::kMouseMove, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      }
      case WM_LBUTTONDOWN:
        Send({.id = MessageId::kLButtonDown, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      case WM_LBUTTONUP:
        Send({.id = MessageId::kLButtonUp, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      case WM_LBUTTONDBLCLK:
        Send({.id = MessageId::kLButtonDblClk, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:  // a press like any other: the release brings the menu
        Send({.id = MessageId::kRButtonDown, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      case WM_RBUTTONUP:
        // The dialog follows the release with its context menu itself, so
        // Windows' WM_CONTEXTMENU for it must not come too.
        Send({.id = MessageId::kRButtonUp, .point = Point(l), .flags = PointerFlags(w)});
        return 0;
      case WM_CONTEXTMENU:
        return 0;
      case WM_SETCURSOR:
        // The frame's shapes stay Windows'.
        if (reinterpret_cast<HWND>(w) != window_ || LOWORD(l) != HTCLIENT) return std::nullopt;
        ShowPointerShape();
        return TRUE;
      case WM_KEYDOWN:
        if (!TakesKey(w)) return std::nullopt;
        Send({.id = MessageId::kKeyDown, .flags = Modifiers(), .value = static_cast<int32_t>(w)});
        return 0;
      case WM_SYSKEYDOWN:
        // Alt+Enter comes to the window, as on the desktop backend; every
        // other Alt key stays Windows' (Alt+F4, Alt+Space).
        if (w != VK_RETURN) return std::nullopt;
        Send({.id = MessageId::kKeyDown, .flags = Modifiers(), .value = static_cast<int32_t>(w)});
        return 0;
      case WM_SYSCHAR:
        // Its character, which Windows would answer with a beep.
        if (w != '\r') return std::nullopt;
        return 0;
      case WM_ACTIVATE:
        // WA_INACTIVE, WA_ACTIVE and WA_CLICKACTIVE are our states' numbers.
        Send({.id = MessageId::kActivate,
              .value = static_cast<int32_t>(LOWORD(w)),
              .minimized = HIWORD(w) != 0});
        return std::nullopt;  // Windows gives the window the keyboard
      case WM_SIZE:
        if (w == SIZE_MINIMIZED && !minimized_) {
          minimized_ = true;
          Send({.id = MessageId::kMinimize, .value = 1});
        } else if ((w == SIZE_RESTORED || w == SIZE_MAXIMIZED) && minimized_) {
          minimized_ = false;
          Send({.id = MessageId::kMinimize, .value = 0});
        }
        return 0;
      case WM_DPICHANGED:
        ChooseScale(HIWORD(w));
        Place();
        return 0;
      case WM_CLOSE:
        Send({.id = MessageId::kClose});
        return 0;
      default:
        return std::nullopt;
    }
  }

  void ShowPointerShape() const {
    SetCursor(LoadCursorW(nullptr, kCursors[static_cast<size_t>(cursor_)]));
  }

  static uint32_t PointerFlags(WPARAM w) {
    // MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL and MK_MBUTTON are the
    // flags the dialog takes.
    return static_cast<uint32_t>(w) & 0x1F;
  }
  zm::Point Point(LPARAM l) const { return view_.ToPicture({GET_X_LPARAM(l), GET_Y_LPARAM(l)}); }

  void Send(const Message& message) {
    if (dialog_) dialog_->Dispatch(message);
  }

  void ChooseScale(int dpi) {
    ScaleSettings settings = EnvironmentScaleSettings();
    settings.monitorDpi = dpi;
    scale_ = ChooseScreenScale(settings).scale;
  }

  // Puts the client area where the dialog's frame insets place it, at the
  // view's size, moved back onto the monitor's work area where it sticks out.
  void Place() {
    const zm::Rect outer = dialog_->GetWindowRect();
    const Dialog::FrameInsets in = Dialog::MainFrameInsets();
    const zm::Surface& surface = dialog_->GetSurface();
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style_, FALSE, 0);
    POINT at{static_cast<LONG>(outer.left + in.left), static_cast<LONG>(outer.top + in.top)};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const LONG roomW = (work.right - work.left) - (frame.right - frame.left);
    const LONG roomH = (work.bottom - work.top) - (frame.bottom - frame.top);
    view_ = PictureView::Fit(surface.Width(), surface.Height(), scale_, roomW, roomH);
    // Windows has no empty client area to speak of; an empty picture shows
    // as one pixel, as on the desktop.
    const LONG w = std::max<LONG>(view_.ScreenWidth(), 1),
               h = std::max<LONG>(view_.ScreenHeight(), 1);
    at.x = std::max(std::min(at.x, work.right - frame.right - w), work.left - frame.left);
    at.y = std::max(std::min(at.y, work.bottom - frame.bottom - h), work.top - frame.top);
    RECT r{at.x, at.y, at.x + w, at.y + h};
    AdjustWindowRectEx(&r, style_, FALSE, 0);
    SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // A frame that wraps its caption makes the client area smaller than
    // asked; grow the window by the difference.
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right != w || client.bottom != h) {
      SetWindowPos(window_, nullptr, 0, 0, r.right - r.left + (w - client.right),
                   r.bottom - r.top + (h - client.bottom),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    InvalidateRect(window_, nullptr, FALSE);
  }

  void Paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    NoteFirstPaint();
    const RECT& p = ps.rcPaint;
    if (!dialog_) {
      FillFace(dc, p);
      EndPaint(window_, &ps);
      return;
    }
    const zm::Surface& surface = dialog_->GetSurface();
    const zm::Rect damaged{std::max<int32_t>(p.left, 0), std::max<int32_t>(p.top, 0),
                           std::min<int32_t>(p.right, view_.ScreenWidth()),
                           std::min<int32_t>(p.bottom, view_.ScreenHeight())};
    if (!damaged.IsEmpty()) {
      const int w = static_cast<int>(damaged.Width()), h = static_cast<int>(damaged.Height());
      if (view_.ShowsAsIs(surface)) {
        // Straight from the surface: its 0x00RRGGBB pixels are a 32-bit
        // DIB's. The stripe's rows, the full surface width.
        PutPixels(dc, 0, damaged.top, surface.Width(), h, surface.Row(damaged.top));
      } else {
        view_.Render(surface, damaged, rgb_);
        bgrx_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (size_t i = 0; i < bgrx_.size(); ++i)
          bgrx_[i] =
              (uint32_t{rgb_[i * 3]} << 16) | (uint32_t{rgb_[i * 3 + 1]} << 8) | rgb_[i * 3 + 2];
        PutPixels(dc, damaged.left, damaged.top, w, h, bgrx_.data());
      }
    }
    // A window larger than the surface (an empty picture still makes a
    // one-pixel window) shows the dialog face there.
    if (p.right > view_.ScreenWidth())
      FillFace(dc, {std::max<LONG>(p.left, view_.ScreenWidth()), p.top, p.right, p.bottom});
    if (p.bottom > view_.ScreenHeight())
      FillFace(dc, {p.left, std::max<LONG>(p.top, view_.ScreenHeight()), p.right, p.bottom});
    EndPaint(window_, &ps);
  }

  static void FillFace(HDC dc, const RECT& r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    HBRUSH brush = CreateSolidBrush(kFace);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }

  void SetIcon() {
    const IconResource* icon = dialog_->Icon();
    if (!icon || icon_) return;
    icon_ = MakeIcon(*icon);
    if (!icon_) return;
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }

  Dialog* dialog_;
  HWND window_ = nullptr;
  DWORD style_ = 0;
  int scale_ = 1;
  PictureView view_;
  bool minimized_ = false;
  PointerShape cursor_ = PointerShape::kArrow;
  std::optional<POINT> lastPointer_;
  std::vector<uint8_t> rgb_;
  std::vector<uint32_t> bgrx_;
  HICON icon_ = nullptr;
};

}  // namespace

std::unique_ptr<Win32Peer> MakePicturePeer(Dialog& dialog) {
  return std::make_unique<PicturePeer>(dialog);
}

}  // namespace platform::win32
