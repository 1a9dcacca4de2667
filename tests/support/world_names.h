#pragma once
// Names as authors in many languages give them, for the tests that hand
// names to the file system: folders with a blank in them, and a word for
// the files (a hotspot's program name ends at its first blank). Each row
// has letters outside the ANSI code page Windows would read narrow text in
// but the first, whose letters are all in Windows-1252; the last row's are
// in no ANSI code page at all.

#include <array>
#include <string>

namespace zm::testing {

struct WorldName {
  const char* script;
  const char* folder;  // with a blank
  const char* word;    // a file's name without its extension, no blank
};

inline constexpr std::array<WorldName, 7> kWorldNames{{
    {"Latin-1", "Menü Café", "Glöckchen"},
    {"Greek", "Μενού Ένα", "Καμπάνα"},
    {"Cyrillic", "Меню Один", "Колокол"},
    {"CJK", "菜单 Menü", "铃声"},
    {"outside the BMP", "🎵 Musik", "Ton🎵"},
    {"mixed", "Меню 菜单 Menü", "Prüfung"},
    {"in no ANSI code page", "Straẞe Ắ", "Ắẞ"},
}};

}  // namespace zm::testing
