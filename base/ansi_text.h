#pragma once
// Texts are UTF-8 inside the programs, but a zelomar.ini saved by an editor
// on Windows may hold bytes of an ANSI code page instead. Windows shows such
// a text in the user's ANSI code page; so do we, wherever text reaches the
// screen, and the bytes themselves stay as they are.

#include <string>
#include <string_view>

#include "base/utf8_text.h"

namespace zm {

// The code page a text that is not UTF-8 is read in: on Windows the user's
// locale's ANSI code page; elsewhere the number in ZELOMAR_CODEPAGE (as
// Windows numbers them: 1252, 1250, 1251, 932, ...), else 1252.
unsigned AnsiCodePage();

// "Windows-1252" for the pages of that family, "code page 932" for others.
std::string CodePageName(unsigned page);

// Bytes of code page `page` in UTF-8; a byte the page does not map becomes
// U+FFFD. A page the system does not know reads as 1252.
std::string Utf8FromCodePage(std::string_view text, unsigned page);

// The text in UTF-8: as it is when it is UTF-8, else read in AnsiCodePage().
std::string Utf8ForScreen(std::string_view text);

}  // namespace zm
