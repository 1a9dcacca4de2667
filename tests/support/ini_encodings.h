#pragma once
// Edits of files in the encodings Windows editors save, with the bytes
// Windows' profile functions leave: the engine's tests check the engine
// against them on every system, and under Wine the same table is run
// through WritePrivateProfileStringW itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zm::ini_cases {

// UTF-16 LE bytes of a text given as UTF-16 code units, without a mark.
inline std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (const char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// The same after the byte-order mark, as Notepad saves "Unicode".
inline std::string Utf16LeFile(std::u16string_view text) {
  return "\xFF\xFE" + Utf16Le(text);
}

// One call of the profile functions' writer: a value, a null value (the
// key's line goes) or a null key (the section goes). Names and values are
// UTF-8.
struct EncodedWrite {
  std::string section;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

struct EncodedEditCase {
  const char* name;
  std::string before;
  std::vector<EncodedWrite> writes;
  std::string after;
  // Wine reads FE FF as UTF-16 big-endian; Windows reads it as bytes.
  bool wineDiffers = false;
};

inline const std::string kMenu = "Men\xC3\xBC";                 // Menü
inline const std::string kCaidan = "\xE8\x8F\x9C\xE5\x8D\x95";  // 菜单
inline const std::string kNote = "\xF0\x9F\x8E\xB5";            // 🎵, outside the BMP

inline std::vector<EncodedEditCase> EncodedEditCases() {
  const std::u16string f = u"[General]\r\nTitle=Men\u00fc\r\n[Rectangles1]\r\n1=1,2,3,4\r\n";
  return {
      {"Utf16NewKey",
       Utf16LeFile(f),
       {{"Rectangles1", "2", "5,6,7,8"}},
       Utf16LeFile(f + u"2=5,6,7,8\r\n")},
      {"Utf16ChangedKeyKeepsTheFilesSpelling",
       Utf16LeFile(f),
       {{"general", "TITLE", kCaidan}},
       Utf16LeFile(u"[General]\r\nTitle=\u83dc\u5355\r\n[Rectangles1]\r\n1=1,2,3,4\r\n")},
      {"Utf16DeleteKey",
       Utf16LeFile(f),
       {{"Rectangles1", "1", std::nullopt}},
       Utf16LeFile(u"[General]\r\nTitle=Men\u00fc\r\n[Rectangles1]\r\n")},
      {"Utf16DeleteSection",
       Utf16LeFile(f),
       {{"General", std::nullopt, std::nullopt}},
       Utf16LeFile(u"[Rectangles1]\r\n1=1,2,3,4\r\n")},
      {"Utf16NewSectionsInEveryScript",
       Utf16LeFile(f),
       {{"PassOverSound", "1",
         "Gl\xC3\xB6"
         "ckchen.wav"},
        {kCaidan, kMenu, kNote},
        {"SelectSound", "1", kNote + ".wav"}},
       Utf16LeFile(f + u"[PassOverSound]\r\n1=Gl\u00f6ckchen.wav\r\n[\u83dc\u5355]\r\n"
                       u"Men\u00fc=\U0001F3B5\r\n[SelectSound]\r\n1=\U0001F3B5.wav\r\n")},
      {"Utf16MarkAloneGetsItsFirstSection",
       "\xFF\xFE",
       {{"General", "Title", kMenu}},
       Utf16LeFile(u"[General]\r\nTitle=Men\u00fc\r\n")},
      {"Utf16LastLineWithoutLineEnd",
       Utf16LeFile(u"[General]\r\nTitle=a"),
       {{"S", "k", "v"}},
       Utf16LeFile(u"[General]\r\nTitle=a\r\n[S]\r\nk=v\r\n")},
      // A lone surrogate is no character, but Windows keeps it as it was.
      {"Utf16LoneSurrogatesStay",
       Utf16LeFile(u"[S]\r\nk=a\xD800x\xDC00\r\n"),
       {{"S", "j", "w"}},
       Utf16LeFile(u"[S]\r\nk=a\xD800x\xDC00\r\nj=w\r\n")},
      // An odd last byte reads as a unit whose high byte is 0.
      {"Utf16OddLastByte",
       Utf16LeFile(u"[S]\r\nk=v") + "A",
       {{"S", "j", "w"}},
       Utf16LeFile(u"[S]\r\nk=vA\r\nj=w\r\n")},
      {"AnsiFileKeepsItsBytes",
       "[General]\r\nTitle=Caf\xE9 Men\xFC \x80uro\r\n",
       {{"S", "k", "v"}},
       "[General]\r\nTitle=Caf\xE9 Men\xFC \x80uro\r\n[S]\r\nk=v\r\n"},
      // Windows takes FE FF for bytes: nothing in the file is found, and a
      // write appends bytes.
      {"Utf16BigEndianIsBytes",
       std::string("\xFE\xFF\0\r\0\n", 6),
       {{"S", "k", "v"}},
       std::string("\xFE\xFF\0\r\0\n[S]\r\nk=v\r\n", 16),
       true},
  };
}

}  // namespace zm::ini_cases
