// Loaded into a program with LD_PRELOAD by the desktop start-up benchmark:
// notes when the program's first whole picture has reached the X server.
// Every XPutImage goes through here; once the pixels put add up to
// ZELOMAR_BENCH_PICTURE_PIXELS, the hook waits for the server to have them
// (XSync) and writes the monotonic clock, in nanoseconds, to the file
// ZELOMAR_BENCH_PAINT_STAMP.

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

using PutImage = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);

uint64_t g_pixels = 0;
bool g_stamped = false;

void Stamp() {
  const char* path = std::getenv("ZELOMAR_BENCH_PAINT_STAMP");
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (path == nullptr) return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%llu\n",
                 static_cast<unsigned long long>(now.tv_sec) * 1000000000ull +
                     static_cast<unsigned long long>(now.tv_nsec));
    std::fclose(f);
  }
}

}  // namespace

extern "C" int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX,
                         int srcY, int destX, int destY, unsigned width, unsigned height) {
  static const auto real = reinterpret_cast<PutImage>(dlsym(RTLD_NEXT, "XPutImage"));
  const int result = real(display, drawable, gc, image, srcX, srcY, destX, destY, width, height);
  if (!g_stamped) {
    g_pixels += uint64_t{width} * height;
    const char* want = std::getenv("ZELOMAR_BENCH_PICTURE_PIXELS");
    if (want != nullptr && g_pixels >= std::strtoull(want, nullptr, 10)) {
      g_stamped = true;
      XSync(display, False);
      Stamp();
    }
  }
  return result;
}
