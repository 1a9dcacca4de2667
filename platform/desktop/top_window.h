#pragma once
// The base of every top-level window the desktop backend shows: it turns the
// X server's focus changes into activation, takes the focus when first shown
// (without a window manager nobody else gives it), and knows whether it may
// take input while modal windows are stacked over it.

#include <FL/Fl_Window.H>

#include <functional>

#include "base/geometry.h"
#include "platform/system_values.h"

namespace platform::desktop {

class TopWindow : public Fl_Window {
 public:
  TopWindow(int x, int y, int w, int h, const char* label = nullptr);
  ~TopWindow() override;

  // True when no modal window of ours stands above this one.
  bool TakesInput() const;
  // Gives this window the keyboard focus on the X server, once it is viewable.
  void TakeFocus();
  // Places the window's client area at (x, y) in screen coordinates.
  void PlaceClient(int x, int y, int w, int h);
  // Where a point of the dialog's client area lies in this window's pixels;
  // they differ where the window shows its dialog scaled.
  virtual zm::Point ClientToWindow(zm::Point client) const { return client; }

  // Called with the new activation state; kClickActive comes from a press on
  // an inactive window, before the press itself.
  virtual void Activated(ActivationState) {}
  // The window manager iconified (true) or restored (false) the window.
  virtual void Minimized(bool) {}

  // Marks this window as activated by the press that is being handled.
  void ActivateByClick();

  // Called by the event hook for the X event behind an FLTK event.
  void OnXEvent(int flEvent);

 protected:
  void flush() override;

 private:
  bool active_ = false;
  bool focusTaken_ = false;
  bool minimized_ = false;
};

// The stack of our running modal windows; the top one gets the input.
// A null entry stands for a toolkit dialog (the file chooser) running modally.
void PushModal(Fl_Window* window);
void PopModal(Fl_Window* window);
Fl_Window* TopModal();

// Gives `window` the keyboard focus when it is viewable; false when not yet.
bool FocusIfViewable(Fl_Window* window);

// Waits for and handles events until `done` is true. Every wait is bounded,
// so a condition changed from outside the event handlers is noticed. While
// `idle` (when given) returns true, the loop only handles what has arrived
// and calls it again instead of waiting.
void RunEventsUntil(const std::function<bool()>& done, const std::function<bool()>& idle = nullptr);

// Screen rectangle of the window the current modal loop runs, for centring.
bool OwnerRect(int& x, int& y, int& w, int& h);

// Installs the event hook that feeds OnXEvent; called once the display is open.
void InstallEventHook();

// Runs `action` once, as soon as one of our windows has been drawn for the
// first time (at once when one has been already).
void AfterFirstDraw(std::function<void()> action);
bool AWindowHasBeenDrawn();

}  // namespace platform::desktop
