#include "platform/desktop/top_window.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::desktop {

namespace {

std::vector<Fl_Window*>& ModalStack() {
  static std::vector<Fl_Window*> stack;
  return stack;
}

struct FirstDraw {
  bool done = false;
  std::vector<std::function<void()>> actions;
};

FirstDraw& TheFirstDraw() {
  static FirstDraw first;
  return first;
}

bool IsIconic(Window xid) {
  Atom wmState = XInternAtom(fl_display, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool iconic = false;
  if (XGetWindowProperty(fl_display, xid, wmState, 0, 1, False, wmState, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    // IconicState is 3.
    iconic = format == 32 && count == 1 && reinterpret_cast<long*>(data)[0] == 3;
  }
  if (data) XFree(data);
  return iconic;
}

int EventHook(int event, Fl_Window* window) {
  if (window && fl_xevent) {
    if (auto* top = dynamic_cast<TopWindow*>(window)) top->OnXEvent(event);
  }
  return Fl::handle_(event, window);
}

}  // namespace

TopWindow::TopWindow(int x, int y, int w, int h, const char* label)
    : Fl_Window(x, y, w, h, label) {}

TopWindow::~TopWindow() {
  PopModal(this);
}

bool TopWindow::TakesInput() const {
  return TopModal() == this;
}

void TopWindow::TakeFocus() {
  if (FocusIfViewable(this)) focusTaken_ = true;
}

bool FocusIfViewable(Fl_Window* window) {
  if (!window || !window->shown()) return false;
  Window xid = fl_xid(window);
  XWindowAttributes attributes;
  if (!xid || !XGetWindowAttributes(fl_display, xid, &attributes)) return false;
  // Setting the focus on a window that is not viewable is an X error.
  if (attributes.map_state != IsViewable) return false;
  XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
  return true;
}

void TopWindow::PlaceClient(int x, int y, int w, int h) {
  // X has no empty windows; an empty client area shows as one pixel.
  w = std::max(w, 1);
  h = std::max(h, 1);
  size_range(w, h, w, h);
  resize(x, y, w, h);
  force_position(1);
}

void TopWindow::ActivateByClick() {
  if (active_) return;
  active_ = true;
  Activated(kClickActive);
  TakeFocus();
}

void TopWindow::OnXEvent(int flEvent) {
  const XEvent& x = *fl_xevent;
  Window xid = fl_xid(this);
  if (!xid) return;
  if (flEvent == FL_FOCUS && x.type == FocusIn && x.xfocus.window == xid) {
    // Grabs (our own popup menus) move the focus only for a moment, and a
    // move to a child window keeps it in this window.
    if (x.xfocus.mode == NotifyGrab || x.xfocus.mode == NotifyUngrab) return;
    if (x.xfocus.detail == NotifyInferior) return;
    focusTaken_ = true;
    if (!active_) {
      active_ = true;
      Activated(kActive);
    }
  } else if (flEvent == FL_UNFOCUS && x.type == FocusOut && x.xfocus.window == xid) {
    if (x.xfocus.mode == NotifyGrab || x.xfocus.mode == NotifyUngrab) return;
    if (x.xfocus.detail == NotifyInferior) return;
    if (active_) {
      active_ = false;
      Activated(kInactive);
    }
  } else if (flEvent == FL_HIDE && x.type == UnmapNotify && x.xunmap.window == xid) {
    if (!minimized_ && IsIconic(xid)) {
      minimized_ = true;
      Minimized(true);
    }
  } else if (flEvent == FL_SHOW && x.type == MapNotify && x.xmap.window == xid) {
    if (minimized_) {
      minimized_ = false;
      Minimized(false);
    }
    if (!focusTaken_ && TakesInput()) TakeFocus();
  }
}

void TopWindow::flush() {
  Fl_Window::flush();
  FirstDraw& first = TheFirstDraw();
  if (!first.done) {
    first.done = true;
    for (const auto& action : std::exchange(first.actions, {})) action();
  }
  // The first exposure proves the window viewable: take the focus then if
  // the map did not already give it.
  if (!focusTaken_ && TakesInput()) TakeFocus();
}

void PushModal(Fl_Window* window) {
  ModalStack().push_back(window);
}

void PopModal(Fl_Window* window) {
  auto& stack = ModalStack();
  auto it = std::find(stack.rbegin(), stack.rend(), window);
  if (it == stack.rend()) return;
  bool wasTop = it == stack.rbegin();
  stack.erase(std::next(it).base());
  // Hand the focus back to the window under it, as a closing dialog does.
  if (wasTop && !stack.empty())
    if (auto* top = dynamic_cast<TopWindow*>(stack.back())) top->TakeFocus();
}

Fl_Window* TopModal() {
  return ModalStack().empty() ? nullptr : ModalStack().back();
}

void RunEventsUntil(const std::function<bool()>& done, const std::function<bool()>& idle) {
  // Idle work starts only after a first look at the events, so that a
  // window just shown is drawn before it.
  bool busy = idle != nullptr;
  while (!done()) {
    Fl::wait(busy ? 0.0 : 0.2);
    if (done()) break;
    busy = idle && idle();
  }
}

bool OwnerRect(int& x, int& y, int& w, int& h) {
  for (auto it = ModalStack().rbegin(); it != ModalStack().rend(); ++it) {
    if (*it && (*it)->shown()) {
      x = (*it)->x();
      y = (*it)->y();
      w = (*it)->w();
      h = (*it)->h();
      return true;
    }
  }
  return false;
}

void InstallEventHook() {
  Fl::event_dispatch(EventHook);
}

bool AWindowHasBeenDrawn() {
  return TheFirstDraw().done;
}

void AfterFirstDraw(std::function<void()> action) {
  FirstDraw& first = TheFirstDraw();
  if (first.done)
    action();
  else
    first.actions.push_back(std::move(action));
}

}  // namespace platform::desktop
