// The window of a dialog with controls (the wizard's secondary dialogs): a
// real Windows dialog built from the dialog's template at run time, laid
// out by Windows in the template's font; its controls' values mirrored to
// and from the dialog's control state. The keyboard goes through
// IsDialogMessageW (Tab, arrows, Space, Return, Escape) in the modal loop.

#include <algorithm>
#include <optional>
#include <vector>

#include "base/wide_text.h"
#include "platform/win32/dialog_bytes.h"
#include "platform/win32/peers.h"

namespace platform::win32 {

namespace {

std::wstring ItemText(HWND item) {
  const int length = GetWindowTextLengthW(item);
  std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
  const int got = GetWindowTextW(item, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

class ControlPeer final : public Win32Peer {
 public:
  explicit ControlPeer(Dialog& dialog) : dialog_(&dialog) {
    const std::vector<uint16_t> bytes = DialogTemplateBytes(dialog.Template());
    window_ = CreateDialogIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), TopModal(),
        &ControlPeer::Procedure, reinterpret_cast<LPARAM>(this));
  }
  ~ControlPeer() override {
    if (window_) {
      SetWindowLongPtrW(window_, DWLP_USER, 0);
      DestroyWindow(window_);
    }
  }

  HWND Window() const override { return window_; }
  bool IsDialogWindow() const override { return true; }
  POINT ClientToScreenPixels(zm::Point client) const override {
    POINT p{static_cast<LONG>(client.x), static_cast<LONG>(client.y)};
    ClientToScreen(window_, &p);
    return p;
  }

  void Show() override {
    if (!window_) return;
    for (const auto& [id, state] : dialog_->Controls()) ControlChanged(id);
    Centre();
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    if (pendingFocus_) FocusControl(*pendingFocus_);
    NoteFirstPaint();
  }
  void SetCaption(const std::string& caption) override {
    if (window_) SetWindowTextW(window_, zm::WideFromUtf8(caption).c_str());
  }
  void SetOuterRect(const zm::Rect&) override {}
  void Present(const zm::Rect&) override {}

  void ControlChanged(int32_t id) override {
    const ControlState* state = dialog_->Control(id);
    HWND item = window_ ? GetDlgItem(window_, id) : nullptr;
    if (!state || !item) return;
    switch (state->tmpl.kind) {
      case ControlKind::kEdit:
        // A text longer than the limit is shown whole; the limit only stops
        // typing.
        SendMessageW(item, EM_LIMITTEXT,
                     state->textLimit ? std::min<size_t>(*state->textLimit, 0x7FFFFFFE) : 0, 0);
        if (const std::wstring shown = zm::WideFromUtf8(state->text); ItemText(item) != shown)
          SetWindowTextW(item, shown.c_str());
        break;
      case ControlKind::kCheckBox:
        SendMessageW(item, BM_SETCHECK, state->checked ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
      case ControlKind::kDropDownList:
        SendMessageW(item, CB_RESETCONTENT, 0, 0);
        // Inserted at the end, entries keep their order whatever the sort style.
        for (const std::string& entry : state->listItems)
          SendMessageW(item, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(zm::WideFromUtf8(entry).c_str()));
        SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(state->selected), 0);
        break;
      default:
        SetWindowTextW(item, zm::WideFromUtf8(state->text).c_str());
        break;
    }
  }

  void PullControls() override {
    if (!window_) return;
    for (const ControlTemplate& c : dialog_->Template().controls) {
      ControlState* state = dialog_->Control(c.id);
      HWND item = GetDlgItem(window_, c.id);
      if (!state || !item) continue;
      switch (c.kind) {
        case ControlKind::kEdit: {
          // A text in an ANSI code page, left as it was, keeps its bytes.
          const std::wstring text = ItemText(item);
          if (text != zm::WideFromUtf8(state->text)) state->text = zm::Utf8FromWide(text);
          break;
        }
        case ControlKind::kCheckBox:
          state->checked = SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
          break;
        case ControlKind::kDropDownList: {
          const LRESULT chosen = SendMessageW(item, CB_GETCURSEL, 0, 0);
          state->selected = chosen == CB_ERR ? -1 : static_cast<int32_t>(chosen);
          state->text.clear();
          if (chosen != CB_ERR) {
            const LRESULT length =
                SendMessageW(item, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
            if (length != CB_ERR) {
              std::wstring text(static_cast<size_t>(length) + 1, L'\0');
              SendMessageW(item, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                           reinterpret_cast<LPARAM>(text.data()));
              text.resize(static_cast<size_t>(length));
              state->text = zm::Utf8FromWide(text);
            }
          }
          break;
        }
        default:
          break;
      }
    }
  }

  void FocusControl(int32_t id) override {
    HWND item = window_ ? GetDlgItem(window_, id) : nullptr;
    if (!item) return;
    if (!IsWindowVisible(window_)) {
      pendingFocus_ = id;
      return;
    }
    pendingFocus_.reset();
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
  }
  void Hide() override {
    if (window_) ShowWindow(window_, SW_HIDE);
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
      SetWindowLongPtrW(window, DWLP_USER, l);
      return FALSE;  // the dialog chooses the focus itself
    }
    auto* self = reinterpret_cast<ControlPeer*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!self || !self->dialog_) return FALSE;
    switch (message) {
      case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        const UINT code = HIWORD(w);
        if (code == CBN_SELCHANGE) {
          self->Send({.id = MessageId::kControlNotify, .flags = kCbnSelChange, .value = id});
          return TRUE;
        }
        // Push buttons, and Return and Escape (IDOK, IDCANCEL, or the default
        // button's id) as IsDialogMessageW sends them; check boxes keep their
        // clicks to themselves.
        if (code == BN_CLICKED && self->IsCommand(id)) {
          self->Send({.id = MessageId::kCommand, .value = id});
          return TRUE;
        }
        return FALSE;
      }
      case WM_ACTIVATE:
        self->Send({.id = MessageId::kActivate, .value = static_cast<int32_t>(LOWORD(w))});
        return FALSE;
      case WM_CLOSE:
        self->Send({.id = MessageId::kClose});
        return TRUE;
      default:
        return FALSE;
    }
  }

  bool IsCommand(int32_t id) const {
    if (id == IDOK || id == IDCANCEL) return true;
    for (const ControlTemplate& c : dialog_->Template().controls)
      if (c.id == id)
        return c.kind == ControlKind::kPushButton || c.kind == ControlKind::kDefPushButton;
    return false;
  }

  void Send(const Message& message) {
    if (dialog_) dialog_->Dispatch(message);
  }

  // Centred over the window that opens it, as Windows places a dialog
  // over its owner; over the work area when there is none.
  void Centre() {
    RECT own{}, self{};
    GetWindowRect(window_, &self);
    HWND owner = GetWindow(window_, GW_OWNER);
    if (!owner || !GetWindowRect(owner, &own)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &own, 0);
    const LONG w = self.right - self.left, h = self.bottom - self.top;
    SetWindowPos(window_, nullptr, own.left + (own.right - own.left - w) / 2,
                 own.top + (own.bottom - own.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  Dialog* dialog_;
  HWND window_ = nullptr;
  std::optional<int32_t> pendingFocus_;
};

}  // namespace

std::unique_ptr<Win32Peer> MakeControlPeer(Dialog& dialog) {
  return std::make_unique<ControlPeer>(dialog);
}

}  // namespace platform::win32
