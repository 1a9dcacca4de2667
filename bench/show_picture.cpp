// The least a program can do to show a picture on X, the baseline of the
// runner's start-up: open the display, make a window of the picture's size,
// put the picture in it. The picture is decoded with our own painter, as the
// runner decodes it. Runs until it is stopped.
//
//   show_picture FILE.bmp

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "dib/dib_file.h"
#include "dib/dib_view.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show_picture FILE.bmp\n");
    return 2;
  }
  zm::PosixFile file;
  if (!file.Open(argv[1])) return 1;
  const std::optional<zm::DibBlock> block = zm::LoadBmpFile(file);
  if (!block) return 1;
  const int32_t width = zm::HeaderWidth(*block);
  const int32_t height = zm::PictureRows(*block);
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return 1;
  zm::Surface surface(width, height);
  zm::StretchDibBits(surface, 0, 0, width, height, 0, 0, zm::DibViewOf(*block));

  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, 0, 0);
  XMapWindow(display, window);
  // The surface's 0x00RRGGBB pixels are what a 24-bit TrueColor screen takes.
  XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(surface.Row(0)),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display, False);
  for (;;) pause();
}
