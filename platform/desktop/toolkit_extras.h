#pragma once
// What the toolkit sets up with the display that a program may go without.
// FLTK opens an input method unasked (the locale's Compose tables, a
// connection to the input-method server, a font set for its preedit window:
// milliseconds and round trips to the X server before the first window) and
// asks for the XFIXES extension, which serves only clipboard-change
// notices, and loads libXrandr, only to hear that the screen changed size. A
// program that takes no typed text goes without the first; no program here
// watches the clipboard, and each sizes its windows when it makes them. The
// link routes the toolkit's calls through toolkit_extras.cpp (--wrap in
// CMakeLists.txt).

namespace platform::desktop {

// What a program takes from the keyboard: typed text (an input method for
// compose sequences and other scripts), or keys alone.
enum class Keyboard { kText, kKeysOnly };

// For the display opened next.
void SetKeyboard(Keyboard keyboard);

}  // namespace platform::desktop
