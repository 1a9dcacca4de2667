#pragma once
// The window peers of the Windows backend and what they share (private to
// this folder).

#include <functional>
#include <memory>
#include <string>

#include "platform/dialog.h"
#include "platform/win32/windows_api.h"
#include "platform/window_peer.h"

namespace platform::win32 {

class Win32Peer : public WindowPeer {
 public:
  virtual HWND Window() const = 0;
  // A real Windows dialog, whose keyboard goes through IsDialogMessageW.
  virtual bool IsDialogWindow() const { return false; }
  // Where a point of the dialog's client area is on the screen.
  virtual POINT ClientToScreenPixels(zm::Point client) const = 0;
};

// A dialog without controls: its client area shows the dialog's surface at
// the monitor's scale, or scaled down to fit.
std::unique_ptr<Win32Peer> MakePicturePeer(Dialog& dialog);
// A dialog with controls: a Windows dialog built from its template.
std::unique_ptr<Win32Peer> MakeControlPeer(Dialog& dialog);

// The windows of the running modal loops; the top one owns new windows.
void PushModal(HWND window);
void PopModal(HWND window);
HWND TopModal();

// Set once any of our windows has been painted: idle work waits for it.
void NoteFirstPaint();
bool AWindowHasBeenPainted();

}  // namespace platform::win32
