// zelocheck as an author runs it: fixture projects made here, one per kind
// of finding, each compared line by line with what the program prints.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "tests/support/elf_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/ini_encodings.h"
#include "tests/support/shell_link.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"

namespace zm::checker {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using Lines = std::vector<std::string>;

// Two menus of 64 x 48 with their highlight pictures; menu 1 goes to menu 2
// and has a quit button, menu 2 goes back.
const Lines kBaseIni = {
    "[Rectangles1]",        // 1
    "1=0,0,32,24",          // 2
    "2=32,0,64,24",         // 3
    "[Executable1]",        // 4
    "1=_menu2",             // 5
    "2=",                   // 6
    "[QuitAfterExecute1]",  // 7
    "1=FALSE",              // 8
    "2=TRUE",               // 9
    "[Rectangles2]",        // 10
    "1=0,24,64,48",         // 11
    "[Executable2]",        // 12
    "1=_menu1",             // 13
    "[QuitAfterExecute2]",  // 14
    "1=FALSE",              // 15
    "[General]",            // 16
    "Title=Fixture",        // 17
};

// What one run of the program left behind: its printed lines and its exit status.
struct RunResult {
  Lines lines;
  // Stays -1 when the program could not be started or did not exit normally. No case expects -1,
  // so such a run fails its comparison.
  int status = -1;
};

// Runs the program and gives its output, stderr included, with the folder
// written as P.
RunResult RunZelocheck(const std::string& folder) {
  RunResult result;
  // popen hands the command to a shell. The quotes keep a folder with spaces one argument, and
  // 2>&1 puts stderr into the same pipe, so the "zelocheck: cannot read" messages can be compared
  // as well.
  FILE* pipe = ::popen((std::string(ZELOCHECK_PATH) + " '" + folder + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::string output;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  // The pipe has been read to its end before this, so the program cannot be left blocked on a full
  // pipe while pclose waits for it.
  const int status = ::pclose(pipe);
  // pclose gives a wait status, not an exit code: WEXITSTATUS has a meaning only where WIFEXITED
  // holds.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The folder differs between projects, so the expected lines are written with P. Each pass
  // replaces the first occurrence left and searches again, since one line may name the folder more
  // than once.
  for (size_t at; (at = output.find(folder)) != std::string::npos;)
    output.replace(at, folder.size(), "P");
  // Splits at newlines without keeping them. Empty output gives no lines at all, which is what the
  // clean cases expect, while a blank line in the middle would be kept as an empty string and fail
  // the comparison.
  for (size_t start = 0; start < output.size();) {
    size_t end = output.find('\n', start);
    // A last line without a newline still counts. With end at the size of the output, start
    // becomes one more than that and the loop ends.
    if (end == std::string::npos) end = output.size();
    result.lines.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

// A fixture project in a temporary folder. The constructor makes a project that zelocheck has
// nothing to say about, and a case then changes it through the methods below, so the findings a
// case expects come from its own changes.
class Project {
 public:
  Project() {
    // Menus and highlight pictures share one size, 64x48. Another size for one of them would
    // itself be a finding, about the window or about the highlight.
    for (int n : {1, 2}) {
      Solid("menu" + std::to_string(n) + ".bmp", 64, 48);
      Solid("menu" + std::to_string(n) + "h.bmp", 64, 48);
    }
    Ini(kBaseIni);
  }

  // The path as it is given to the program, and so the text that RunZelocheck replaces by P.
  std::string Folder() const { return dir_.Path().string(); }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

  // Writes a 24-bit picture in one colour, replacing a file of that name. The colour has no
  // bearing on the findings; the cases vary the size.
  void Solid(const std::string& name, int32_t width, int32_t height) {
    testing::WriteBytes(dir_ / name, testing::MakeSolidBmp24(width, height, Rgb(20, 90, 160)));
  }
  // Writes the bytes as they are, NULs included. The default mode has no execute bits, so a script
  // or program meant to be executable must be written with 0755.
  void Write(const std::string& name, const std::string& bytes, fs::perms mode = fs::perms(0644)) {
    testing::WriteBytes(dir_ / name, Bytes(bytes.begin(), bytes.end()));
    // Set after writing, and as an exact mode, so the result does not depend on the umask of the
    // test run.
    fs::permissions(dir_ / name, mode);
  }
  void Remove(const std::string& name) { fs::remove(dir_ / name); }
  // Replaces the whole configuration. An entry becomes one line, so the entry at index i is line i
  // + 1 in the findings.
  void Ini(const Lines& lines) {
    std::string text;
    // Windows line ends, also after the last line.
    for (const std::string& line : lines) text += line + "\r\n";
    Write("zelomar.ini", text);
  }
  // The base file with some of its lines (by number) replaced by others:
  // none to drop a line, more to add some after it.
  void IniEdited(std::vector<std::pair<size_t, Lines>> edits) {
    // Edits start from a copy of the base file, not from what an earlier call wrote, so a second
    // call would drop the first one's changes. The numbers must lie between 1 and 17 and differ
    // from one another: a second edit of a number would hit the first one's replacement.
    Lines lines = kBaseIni;
    // From the last line up, so the numbers keep meaning the base file's.
    std::sort(edits.begin(), edits.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [number, replacement] : edits) {
      const auto at = lines.begin() + static_cast<std::ptrdiff_t>(number - 1);
      lines.insert(lines.erase(at), replacement.begin(), replacement.end());
    }
    Ini(lines);
  }

 private:
  zm::testing::TempDir dir_{"zelocheck"};
};

// A wave file's first chunks with the given format tag and sample size.
std::string WaveHead(uint16_t tag, uint16_t bits) {
  // Builds 48 bytes: a RIFF header, a 16-byte format chunk and a data chunk of 4 bytes. The caller
  // picks the tag and the sample size; the other fields stay fixed at one channel and 22050
  // samples a second.
  std::string w = "RIFF";
  // Writes the value low byte first, as RIFF wants it, whatever the byte order of the machine: 40
  // becomes 28 00 00 00 in hexadecimal.
  auto u32 = [&w](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&w](uint16_t v) {
    w += static_cast<char>(v);
    w += static_cast<char>(v >> 8);
  };
  // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the format chunk and 8 + 4 for
  // the data chunk, 40 in all. A change to the chunks must change this number too.
  u32(40);
  w += "WAVEfmt ";
  u32(16);
  u16(tag);
  u16(1);
  u32(22050);
  // Bytes per second, then the bytes of one sample frame: 22050 and 1, which fit one channel of 8
  // bits. They are not worked out from the bits argument.
  u32(22050);
  u16(1);
  u16(bits);
  w += "data";
  // The data chunk's size, followed by its four bytes of sound, which are zeros.
  u32(4);
  u32(0);
  return w;
}

// Overwrites width bytes at offset at, low byte first as BMP headers store them. The picture is
// taken by value, so the caller's copy stays intact and can be used for several variants. The
// offset plus the width must lie within the picture, as nothing checks it, and width can be at
// most 4.
Bytes WithHeaderField(Bytes bmp, size_t at, uint32_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) bmp[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bmp;
}

// One row of the table: a change to the base project and what the program must then print and
// return.
struct Case {
  const char* name;
  // Runs on a project that already holds the base files, before the program starts.
  std::function<void(Project&)> make;
  // Compared as a whole, so order counts, and so does the closing line with the totals.
  Lines expected;  // the folder written as P
  // 0 where the totals show no errors, even with warnings or notes; 1 with at least one error; 2
  // where the program could not read what it was to check.
  int status;
};

// The warning for a menu that cannot be left by a click, shared by the cases that expect it. It
// goes after "P/menuN.bmp: warning: ".
std::string NoWayOn(int menu) {
  return "menu " + std::to_string(menu) +
         " has no hotspot to click: from there the user can only close the window";
}

// The table of cases. Line numbers in the expected findings are those of the edited file, so a
// change to the base file or to an edit moves them. A project without findings prints nothing,
// while a single note is enough for the line with the totals to appear, as the Windows-1252 title
// shows.
std::vector<Case> Cases() {
  return {
      {"a clean project", [](Project&) {}, {}, 0},
      {"nothing at all",
       [](Project& p) {
         // These are the five files the constructor makes, so the folder is left empty but still
         // readable.
         for (const char* f : {"menu1.bmp", "menu1h.bmp", "menu2.bmp", "menu2h.bmp", "zelomar.ini"})
           p.Remove(f);
       },
       {"P/menu1.bmp: error: missing: the runner has no menu to show",
        "P/zelomar.ini: warning: missing: the runner shows its menus without hotspots, title or "
        "sounds",
        "P: 1 error, 1 warning"},
       1},
      {"a folder that cannot be read",
       [](Project& p) { fs::remove_all(p.Folder()); },
       {"zelocheck: cannot read P: No such file or directory"},
       2},
      {"a gap in the menu pictures",
       [](Project& p) {
         // Both pictures lie behind the same gap at menu3.bmp, and each is reported. Menu 4 is
         // expected before menu 10, the order of the numbers; sorting the names as text would put
         // menu10.bmp first.
         p.Solid("menu4.bmp", 64, 48);
         p.Solid("menu10.bmp", 64, 48);
       },
       {"P/menu4.bmp: error: never shown: menu3.bmp is missing, and the runner looks no further",
        "P/menu10.bmp: error: never shown: menu3.bmp is missing, and the runner looks no further",
        "P: 2 errors, 0 warnings"},
       1},
      {"a gap in the highlight pictures",
       [](Project& p) { p.Solid("menu4h.bmp", 64, 48); },
       {"P/menu4h.bmp: error: never used: menu3h.bmp is missing, and the runner looks no further",
        "P: 1 error, 0 warnings"},
       1},
      {"hotspots without a highlight picture",
       [](Project& p) { p.Remove("menu2h.bmp"); },
       {"P/zelomar.ini:10: warning: menu 2 has hotspots but no highlight picture menu2h.bmp: "
        "nothing lights up under the mouse",
        "P: 0 errors, 1 warning"},
       0},
      {"a highlight picture of another size",
       [](Project& p) { p.Solid("menu2h.bmp", 60, 48); },
       {"P/menu2h.bmp: error: is 60x48, but menu2.bmp is 64x48: hotspots light up with the wrong "
        "pixels",
        "P: 1 error, 0 warnings"},
       1},
      {"a menu larger than the window",
       [](Project& p) {
         // The highlight picture grows along with the menu. Left at 64x48, it would add an error
         // about the two sizes to the warning this case is after.
         p.Solid("menu2.bmp", 80, 48);
         p.Solid("menu2h.bmp", 80, 48);
       },
       {"P/menu2.bmp: warning: is 80x48, but the window keeps the size of menu 1, 64x48",
        "P: 0 errors, 1 warning"},
       0},
      {"a PNG file under a BMP name",
       [](Project& p) { p.Write("menu2.bmp", std::string("\x89PNG\r\n\x1a\n", 8) + "0000000000"); },
       {"P/menu2.bmp: error: a PNG file, not a BMP file; the runner stops looking for menu "
        "pictures here",
        "P/menu2h.bmp: warning: menu 2 has no picture, so this highlight picture is never seen",
        "P/zelomar.ini:5: error: menu 1 hotspot 1: goes to menu 2, which has no picture: the "
        "window keeps showing the one before",
        "P: 2 errors, 1 warning"},
       1},
      {"a picture grown to 2 GB: its trailing bytes are never read",
       [](Project& p) { fs::resize_file(p / "menu2.bmp", uint64_t{2} << 30); },
       {},
       0},
      {"a picture whose pixels would take 2 GB",
       [](Project& p) {
         // The header declares 30000 rows of 90000 bytes, 2,700,000,000 in all, which is more than
         // the file is grown to. The expected count is therefore the file's 2,147,483,648 bytes
         // less the 14-byte file header: 2,147,483,634.
         testing::WriteBytes(p / "menu2.bmp", testing::BmpHeaders(30000, 30000, 24, 0, 0));
         fs::resize_file(p / "menu2.bmp", uint64_t{2} << 30);
       },
       {"P/menu2.bmp: error: too large: its header and pixel data take 2147483634 bytes, more "
        "than the 128 MiB a picture may take; the runner stops looking for menu pictures here",
        "P/menu2h.bmp: warning: menu 2 has no picture, so this highlight picture is never seen",
        "P/zelomar.ini:5: error: menu 1 hotspot 1: goes to menu 2, which has no picture: the "
        "window keeps showing the one before",
        "P: 2 errors, 1 warning"},
       1},
      {"a zelomar.ini over the engine's 64 MB",
       [](Project& p) { fs::resize_file(p / "zelomar.ini", (uint64_t{64} << 20) + 1); },
       {"zelocheck: P/zelomar.ini: it cannot be read: it is larger than 64 MB"},
       2},
      {"pixels the runner cannot paint",
       [](Project& p) {
         // A row takes 64 x 3 = 192 bytes, a multiple of 4 that needs no padding, so the pixels
         // take 192 x 48 = 9216 bytes after 54 bytes of headers.
         const Bytes bmp = testing::MakeSolidBmp24(64, 48, Rgb(1, 2, 3));
         // Offset 30 is the 4-byte compression field. The picture still counts as there: unlike
         // with the PNG file, neither the highlight picture nor the menu change to menu 2 is
         // reported.
         testing::WriteBytes(p / "menu2.bmp", WithHeaderField(bmp, 30, 4, 4));  // JPEG
         // Offset 28 is the 2-byte field for bits per pixel, and 7 is not a depth that BMP knows.
         testing::WriteBytes(p / "menu2h.bmp", WithHeaderField(bmp, 28, 7, 2));
         // The headers stay whole and still declare 9216 bytes of pixels, of which the file keeps
         // 1000.
         testing::WriteBytes(p / "menu1h.bmp", Bytes(bmp.begin(), bmp.begin() + 54 + 1000));
       },
       {"P/menu1h.bmp: error: holds 1000 of the 9216 bytes of pixels its header declares: the "
        "rest is never painted",
        "P/menu2.bmp: error: the runner cannot paint it: its pixels are JPEG-compressed",
        "P/menu2h.bmp: error: the runner cannot paint it: its header says 7 bits per pixel",
        "P: 3 errors, 0 warnings"},
       1},
      {"names that match only ignoring case",
       [](Project& p) { fs::rename(p / "menu2.bmp", p / "MENU2.BMP"); },
       {"P/MENU2.BMP: warning: found only when letter case is ignored: the runner asks for "
        "menu2.bmp",
        "P: 0 errors, 1 warning"},
       0},
      {"names a medium on FAT or Windows cannot hold, or holds as one",
       [](Project& p) {
         // This and the lower-case file below must exist side by side, as must the two spellings
         // in docs, so the case needs a file system that tells letter case apart.
         p.Write("ZELOMAR.EXE", "MZ");
         p.Write("Autorun.inf", "[autorun]\r\nopen=evil.exe\r\n");
         p.Write("zelomar.exe", "MZ");  // a runner left by trying the menu: replaced
         fs::create_directories(p / "docs/.git");
         // The colon is not allowed on FAT or Windows either, yet no finding is expected: what
         // lies inside .git is left out of the check.
         p.Write("docs/.git/a:b", "");
         // Together with the next file this shows that letters outside ASCII are compared without
         // regard to case too.
         p.Write("docs/Menü.txt", "");
         p.Write("docs/MENÜ.TXT", "");
         p.Write("docs/con.txt", "");
         p.Write("docs/what?", "");
         p.Write("docs/notes.", "");
       },
       {"P/Autorun.inf: warning: is the same name to FAT and Windows as the medium's own "
        "autorun.inf: a copy keeps only one of them",
        "P/ZELOMAR.EXE: warning: is the same name to FAT and Windows as the medium's own "
        "zelomar.exe: a copy keeps only one of them",
        "P/docs/MENÜ.TXT: warning: is the same name to FAT and Windows as \"Menü.txt\": a copy "
        "keeps only one of them",
        "P/docs/con.txt: warning: is a device's name on Windows, with any extension: it cannot "
        "name a file there",
        "P/docs/notes.: warning: ends in a dot, which Windows drops from names",
        "P/docs/what?: warning: holds \"?\", which FAT and Windows do not allow in names",
        "P: 0 errors, 6 warnings"},
       0},
      {"sections the runner never reads",
       [](Project& p) {
         p.IniEdited(
             {{17,
               {"Title=Fixture", "[Rectangles4]", "1=0,0,10,10", "[Rectangles41]", "1=0,0,10,10",
                "[Executable01]", "1=_menu1", "[Colors]", "[Rectangles5]"}}});
       },
       {"P/zelomar.ini:18: error: [Rectangles4] is never read: with 2 highlight pictures the "
        "runner reads the hotspots of menus 1 to 3 only",
        "P/zelomar.ini:20: error: [Rectangles41] is never read: there are at most 40 menus",
        "P/zelomar.ini:22: error: [Executable01] is never read: menus are numbered 1 to 40, "
        "without leading zeros",
        "P/zelomar.ini:24: warning: [Colors] is never read: the runner knows no such section",
        "P/zelomar.ini:25: warning: [Rectangles5] is never read: with 2 highlight pictures the "
        "runner reads the hotspots of menus 1 to 3 only",
        "P: 3 errors, 2 warnings"},
       1},
      {"keys the runner never reads",
       [](Project& p) {
         p.IniEdited({{11, {"1=0,24,64,48", "51=0,0,1,1", "x=0,0,1,1", "01=0,0,1,1"}}});
       },
       {"P/zelomar.ini:12: error: key \"51\" is never read: a menu has at most 50 hotspots",
        "P/zelomar.ini:13: error: key \"x\" is never read: hotspots are the keys 1 to 50",
        "P/zelomar.ini:14: error: key \"01\" is never read: hotspots are the keys 1 to 50",
        "P: 3 errors, 0 warnings"},
       1},
      {"a byte-order mark before the first section",
       [](Project& p) {
         p.IniEdited({{1, {"\xEF\xBB\xBF[Rectangles1]"}}});
       },
       {"P/zelomar.ini:1: warning: starts with a UTF-8 byte-order mark: zelomar and zeloset skip "
        "it, but programs reading the file with the Windows profile functions do not see "
        "[Rectangles1]",
        "P: 0 errors, 1 warning"},
       0},
      {"zelomar.ini saved as UTF-16 LE, as Notepad saves \"Unicode\"",
       [](Project& p) {
         std::u16string text;
         // The base lines are plain ASCII, so copying char by char into UTF-16 is right. The title
         // is swapped for one with characters outside ASCII.
         for (const std::string& line : kBaseIni) {
           text += line == "Title=Fixture" ? u"Title=Men\u00fc \u83dc\u5355"
                                           : std::u16string(line.begin(), line.end());
           text += line == "1=0,24,64,48" ? u"\r\n51=0,0,1,1\r\n" : u"\r\n";
         }
         p.Write("zelomar.ini", zm::ini_cases::Utf16LeFile(text));
       },
       {"P/zelomar.ini: note: UTF-16 LE with a byte-order mark (Notepad's \"Unicode\"): zelomar "
        "and zeloset read it and write it back in UTF-16 LE, as Windows does",
        "P/zelomar.ini:12: error: key \"51\" is never read: a menu has at most 50 hotspots",
        "P: 1 error, 0 warnings"},
       1},
      {"zelomar.ini in UTF-16 big-endian",
       [](Project& p) {
         // The byte-order mark FE FF, high byte first.
         std::string text = "\xFE\xFF";
         for (const std::string& line : kBaseIni) {
           // Braces make a string of the two characters listed, a zero byte and c, which is an
           // ASCII character in big-endian order. Since nothing is found in such a file, the menus
           // have no hotspots, and the case expects findings on both pictures as well.
           for (const char c : line + "\r\n") text += std::string{'\0', c};
         }
         p.Write("zelomar.ini", text);
       },
       {"P/menu1.bmp: warning: " + NoWayOn(1),
        "P/menu2.bmp: error: no path of clicks from menu 1 reaches menu 2",
        "P/zelomar.ini: error: starts with FE FF (UTF-16 big-endian), which Windows' profile "
        "functions do not read as text: zelomar, zeloset and Windows find nothing in it; save it "
        "as UTF-16 LE (\"Unicode\") or UTF-8",
        "P: 2 errors, 1 warning"},
       1},
      {"a title in Windows-1252",
       [](Project& p) {
         // The three bytes do not form valid UTF-8 where they stand. In Windows-1252 0x80 is the
         // euro sign, which tells that code page from Latin-1, where it is a control character.
         p.IniEdited({{17, {"Title=Caf\xE9 Men\xFC \x80uro"}}});
       },
       {"P/zelomar.ini:17: note: not UTF-8: read in the ANSI code page Windows-1252, as Windows "
        "reads it: \"Title=Caf\xC3\xA9 Men\xC3\xBC \xE2\x82\xAC"
        "uro\"",
        "P: 0 errors, 0 warnings"},
       0},
      {"duplicated sections and keys",
       [](Project& p) {
         p.IniEdited({{2, {"1=0,0,32,24", "1=0,0,32,24"}},
                      {3, {"2=32,0,64,24", "2=1,1,5,5"}},
                      {17, {"Title=Fixture", "[Rectangles1]", "1=1,1,2,2", "[general]"}}});
       },
       {"P/zelomar.ini:3: warning: key \"1\" appears again: the runner uses the one at line 2, "
        "which holds the same",
        "P/zelomar.ini:5: error: key \"2\" appears again: the runner uses the one at line 4, so "
        "\"1,1,5,5\" is never read",
        "P/zelomar.ini:20: error: [Rectangles1] appears again: the runner reads only the one at "
        "line 1, so what it holds is never read",
        "P/zelomar.ini:22: warning: [general] appears again: the runner reads only the one at "
        "line 18",
        "P: 2 errors, 2 warnings"},
       1},
      {"rectangles that are not four numbers",
       [](Project& p) {
         // A fifth number is dropped and a missing one becomes 0. So "0,24px,64" reads as
         // 0,24,64,0, whose bottom lies above its top: it can never be hit, and menu 2 is left
         // without a way on.
         p.IniEdited({{3, {"2=32, 0,64,24,5"}}, {11, {"1=0,24px,64"}}});
       },
       {"P/menu2.bmp: warning: " + NoWayOn(2),
        "P/zelomar.ini:3: error: menu 1 hotspot 2: rectangle \"32, 0,64,24,5\" is not four "
        "numbers; the runner reads it as 32,0,64,24",
        "P/zelomar.ini:11: error: menu 2 hotspot 1: rectangle \"0,24px,64\" is not four numbers; "
        "the runner reads it as 0,24,64,0",
        "P: 2 errors, 1 warning"},
       1},
      {"inverted and empty rectangles",
       [](Project& p) {
         // The first rectangle has its corners swapped; the second has left equal to right, 10,
         // and so no width. Hotspot 3 has no action either, but since it is never hit that is not
         // reported.
         p.IniEdited({{3, {"2=64,24,32,0", "3=10,10,10,20"}}});
       },
       {"P/zelomar.ini:3: error: menu 1 hotspot 2: rectangle 64,24,32,0 is inverted "
        "(left,top,right,bottom): never hit",
        "P/zelomar.ini:4: error: menu 1 hotspot 3: rectangle 10,10,10,20 is empty: never hit",
        "P: 2 errors, 0 warnings"},
       1},
      {"rectangles outside the picture",
       [](Project& p) {
         // The picture is 64 wide, so a right edge at 70 cuts off part of hotspot 2 and gives a
         // warning, while hotspot 3 at 100,100 has no pixel inside and gives an error.
         p.IniEdited({{3, {"2=32,0,70,24", "3=100,100,120,120"}}});
       },
       {"P/zelomar.ini:3: warning: menu 1 hotspot 2: rectangle 32,0,70,24 reaches outside the "
        "64x48 picture",
        "P/zelomar.ini:4: error: menu 1 hotspot 3: rectangle 100,100,120,120 lies outside the "
        "64x48 picture",
        "P/zelomar.ini:4: warning: menu 1 hotspot 3 has no action and does not quit: a click "
        "only plays the select sound",
        "P: 1 error, 2 warnings"},
       1},
      {"overlapping rectangles",
       [](Project& p) {
         // The lower number wins. Hotspot 3 lies within hotspot 1 (0,0,32,24) and is never hit.
         // Hotspot 4 shares 16 to 32 across with hotspot 1 and 32 to 48 with hotspot 2, and stays
         // free below 24, so it gets one warning for each of them.
         p.IniEdited({{3, {"2=32,0,64,24", "3=0,0,16,12", "4=16,12,48,30"}},
                      {6, {"2=", "3=_menu2", "4=_menu2"}}});
       },
       {"P/zelomar.ini:4: error: menu 1 hotspot 3 lies wholly under hotspot 1, which wins: never "
        "hit",
        "P/zelomar.ini:5: warning: menu 1 hotspot 4 overlaps hotspot 1, which wins where they "
        "overlap",
        "P/zelomar.ini:5: warning: menu 1 hotspot 4 overlaps hotspot 2, which wins where they "
        "overlap",
        "P: 1 error, 2 warnings"},
       1},
      {"an action without a rectangle",
       [](Project& p) {
         p.IniEdited({{6, {"2=", "3=_menu2"}}});
       },
       {"P/zelomar.ini:7: error: menu 1 hotspot 3 has no rectangle: never hit",
        "P: 1 error, 0 warnings"},
       1},
      {"quit flags",
       [](Project& p) {
         p.IniEdited({{8, {"1=true"}}, {9, {"2="}}, {15, {"1=TRUE"}}});
       },
       {"P/zelomar.ini:3: warning: menu 1 hotspot 2 has no action and does not quit: a click "
        "only plays the select sound",
        "P/zelomar.ini:8: error: menu 1 hotspot 1: quit flag \"true\" reads as FALSE: only TRUE, "
        "in capitals, closes the runner",
        "P/zelomar.ini:9: warning: menu 1 hotspot 2: the empty quit flag reads as FALSE",
        "P/zelomar.ini:15: warning: menu 2 hotspot 1: quit flag TRUE has no effect on a menu "
        "change",
        "P: 1 error, 3 warnings"},
       1},
      {"menu changes",
       [](Project& p) {
         p.IniEdited(
             {{3,
               {"2=32,0,64,24", "3=0,24,16,48", "4=16,24,32,48", "5=32,24,48,48", "6=48,24,64,48"}},
              {6, {"2=", "3=_menu0", "4=_menu3", "5=_menu123", "6=_Menu2"}}});
       },
       {"P/zelomar.ini:11: error: menu 1 hotspot 3: goes to menu 0, but menus are numbered 1 to "
        "40: the click only plays the menu-change sound",
        "P/zelomar.ini:12: error: menu 1 hotspot 4: goes to menu 3, which has no picture: the "
        "window keeps showing the one before",
        "P/zelomar.ini:13: error: menu 1 hotspot 5: \"_menu123\" goes to menu 23: the runner "
        "reads only the last two characters",
        "P/zelomar.ini:14: error: menu 1 hotspot 6: \"_Menu2\" does not exist; a menu change is "
        "written _menu, in lower case",
        "P: 4 errors, 0 warnings"},
       1},
      {"a FIFO in a program's place",
       [](Project& p) {
         // Opening a FIFO for reading blocks until something writes to it, and nothing does here.
         // A checker that opened it to look at its contents would hang the test, so finishing
         // without a finding is what counts. ASSERT_EQ leaves this lambda if the FIFO cannot be
         // made, and the test is then marked failed.
         ASSERT_EQ(::mkfifo((p / "pipe.sh").c_str(), 0755), 0);
         p.IniEdited({{13, {"1=pipe.sh"}}});
       },
       {},
       0},
      {"programs and documents",
       [](Project& p) {
         // The length is given because the bytes hold a NUL, at which a plain C string would end.
         p.Write("setup.exe", std::string("MZ\x90\0", 4));
         p.Write("run.sh", "#!/nonexistent/interpreter\n", fs::perms(0755));
         // env is only the go-between: the name looked for is the one after it, and the finding
         // quotes it with its argument.
         p.Write("run-env.sh", "#!/usr/bin/env no-such-interpreter-zz -u\n", fs::perms(0755));
         // Has no execute bit, but names /bin/sh, which is there, so hotspot 5 gives no finding.
         p.Write("tool.sh", "#!/bin/sh\necho\n");
         p.Write("readme.txt", "text");
         p.IniEdited({{11,
                       {"1=0,24,64,48", "2=0,0,8,8", "3=8,0,16,8", "4=16,0,24,8", "5=24,0,32,8",
                        "6=32,0,40,8", "7=40,0,48,8", "8=48,0,56,8"}},
                      {13,
                       {"1=_menu1", "2=setup.exe /s", "3=run.sh", "4=run-env.sh", "5=tool.sh",
                        "6=readme.txt --page 2", "7=missing.exe", "8=sh -c true"}}});
       },
       {"P/zelomar.ini:21: error: menu 2 hotspot 2: \"setup.exe\" is a Windows program: it "
        "cannot run here, and goes to the document opener instead",
        "P/zelomar.ini:22: error: menu 2 hotspot 3: \"run.sh\" cannot run here: its interpreter "
        "\"/nonexistent/interpreter\" is missing",
        "P/zelomar.ini:23: error: menu 2 hotspot 4: \"run-env.sh\" cannot run here: its "
        "interpreter \"no-such-interpreter-zz -u\" is missing",
        "P/zelomar.ini:25: warning: menu 2 hotspot 6: \"readme.txt\" is opened as a document, "
        "which takes no parameters: \"--page 2\" is dropped",
        "P/zelomar.ini:26: error: menu 2 hotspot 7: \"missing.exe\" does not exist",
        "P/zelomar.ini:27: warning: menu 2 hotspot 8: \"sh\" is not in the folder: it starts "
        "only where the system has it",
        "P: 4 errors, 2 warnings"},
       1},
      // A medium for both systems: its Windows runner starts Windows programs.
      {"a Windows program beside the Windows runner",
       [](Project& p) {
         p.Write("setup.exe", std::string("MZ\x90\0", 4));
         // This file turns the error for setup.exe in the case above into a warning.
         p.Write("zelomar.exe", std::string("MZ\x90\0", 4));
         p.IniEdited({{11, {"1=0,24,64,48", "2=0,0,8,8"}}, {13, {"1=_menu1", "2=setup.exe /s"}}});
       },
       {"P/zelomar.ini:15: warning: menu 2 hotspot 2: \"setup.exe\" is a Windows program: it "
        "starts where the medium is opened on Windows; on Linux it goes to the document opener "
        "instead",
        "P: 0 errors, 1 warning"},
       0},
      // Windows runs a batch file through its command interpreter, which
      // would take "& ..." in the parameters as a second command.
      {"batch files with interpreter characters",
       [](Project& p) {
         p.Write("setup.bat", "@echo off\r\n");
         p.Write("tool.cmd", "@echo off\r\n");
         p.IniEdited({{11, {"1=0,24,64,48", "2=0,0,8,8", "3=8,0,16,8", "4=16,0,24,8"}},
                      {13,
                       {"1=_menu1", "2=setup.bat /s & echo hi", "3=TOOL.CMD %PATH%",
                        "4=setup.bat one \"two words\""}}});
       },
       {"P/zelomar.ini:17: error: menu 2 hotspot 2: \"setup.bat\" does not start on Windows: it "
        "is a batch file and its parameters hold '&', which the command interpreter would run "
        "as a command of its own",
        "P/zelomar.ini:18: error: menu 2 hotspot 3: \"TOOL.CMD\" does not start on Windows: it "
        "is a batch file and its parameters hold '%', which the command interpreter would run "
        "as a command of its own",
        "P/zelomar.ini:19: error: menu 2 hotspot 4: \"setup.bat\" is a Windows program: it "
        "cannot run here, and goes to the document opener instead",
        "P: 3 errors, 0 warnings"},
       1},
      // Shortcuts are judged by their targets, links by what the shell may
      // decode them to; a shortcut to a program takes its parameters.
      {"shortcuts and links with interpreter characters",
       [](Project& p) {
         p.Write("run.bat", "@echo off\r\n");
         p.Write("run.lnk", testing::MakeShellLink("Z:\\P\\run.bat"));
         // The target is the command interpreter itself, so the parameters reach it even though no
         // batch file is involved.
         p.Write("shell.lnk", testing::MakeShellLink("C:\\Windows\\system32\\cmd.exe", u"/c"));
         p.Write("setup.lnk", testing::MakeShellLink("Z:\\P\\setup.exe"));
         // %2E is an encoded dot: decoded, the link names run.bat, which the text as written does
         // not show.
         p.Write("page.url", "[InternetShortcut]\r\nURL=file:///Z:/P/run%2Ebat\r\n");
         p.IniEdited({{11,
                       {"1=0,24,64,48", "2=0,0,8,8", "3=8,0,16,8", "4=16,0,24,8", "5=24,0,32,8",
                        "6=32,0,40,8"}},
                      {13,
                       {"1=_menu1", "2=run.lnk & echo pwned>pwned.txt", "3=shell.lnk echo a|b",
                        "4=setup.lnk /quiet & more", "5=page.url a^b",
                        "6=file:///Z:/P/run%2Ebat & echo pwned>pwned.txt"}}});
       },
       {"P/zelomar.ini:19: error: menu 2 hotspot 2: \"run.lnk\" does not start on Windows: it is "
        "a shortcut to \"Z:\\P\\run.bat\", which runs through the command interpreter, and its "
        "parameters hold '&', which the command interpreter would run as a command of its own",
        "P/zelomar.ini:20: error: menu 2 hotspot 3: \"shell.lnk\" does not start on Windows: it "
        "is a shortcut to \"C:\\Windows\\system32\\cmd.exe\", which runs through the command "
        "interpreter, and its parameters hold '|', which the command interpreter would run as a "
        "command of its own",
        "P/zelomar.ini:22: error: menu 2 hotspot 5: \"page.url\" does not start on Windows: it "
        "is a shortcut to \"file:///Z:/P/run%2Ebat\", a link the shell decodes and may hand to "
        "the command interpreter, and its parameters hold '^', which the command interpreter "
        "would run as a command of its own",
        "P/zelomar.ini:23: error: menu 2 hotspot 6: \"file:///Z:/P/run%2Ebat\" does not start on "
        "Windows: it is a link, which the shell decodes and may hand to the command interpreter, "
        "and its parameters hold '&', which the command interpreter would run as a command of "
        "its own",
        "P: 4 errors, 0 warnings"},
       1},
      // As on a medium mounted without execute bits: scripts and programs run
      // through the interpreter or loader they name, which must be here.
      {"programs without execute bits",
       [](Project& p) {
         p.Write("run.sh", "#!/nonexistent/sh -e\n");
         // A #! line that names nothing, for hotspot 10.
         p.Write("bare.sh", "#!\n");
         // Without an argument the carriage return sticks to the name, so "/bin/sh\r" is looked
         // for and the script cannot run.
         p.Write("crlf.sh", "#!/bin/sh\r\necho\r\n");
         // Here the carriage return ends up on "-e" instead. The interpreter is found, which is
         // why this is a warning and the file above an error.
         p.Write("crlf-arg.sh", "#!/bin/sh -e\r\n", fs::perms(0755));
         // The same bytes twice, apart only in the execute bits: this copy is reported, the
         // executable one on the next line is not.
         p.Write("static", testing::MakeElf({}));
         p.Write("static-x", testing::MakeElf({}), fs::perms(0755));
         p.Write("old", testing::MakeElf({32, false, "/nonexistent/ld.so.1"}));
         // The literal is split because E is a hexadecimal digit and would otherwise be read as
         // part of the \x7F escape.
         p.Write("damaged",
                 "\x7F"
                 "ELF\x02\x01 junk");
         // A real program without execute bits, which can still start through its dynamic loader.
         // No finding is expected for hotspot 9, so the case relies on /bin/true being dynamically
         // linked on the machine that runs the tests.
         fs::copy_file("/bin/true", p / "true");
         fs::permissions(p / "true", fs::perms(0444));
         p.IniEdited({{11,
                       {"1=0,24,64,48", "2=0,0,8,8", "3=8,0,16,8", "4=16,0,24,8", "5=24,0,32,8",
                        "6=32,0,40,8", "7=40,0,48,8", "8=48,0,56,8", "9=56,0,64,8", "10=0,8,8,16"}},
                      {13,
                       {"1=_menu1", "2=run.sh", "3=crlf.sh", "4=crlf-arg.sh", "5=static",
                        "6=static-x", "7=old", "8=damaged", "9=true /x", "10=bare.sh"}}});
       },
       {"P/zelomar.ini:23: error: menu 2 hotspot 2: \"run.sh\" cannot run here: its interpreter "
        "\"/nonexistent/sh\" is missing",
        "P/zelomar.ini:24: error: menu 2 hotspot 3: \"crlf.sh\" cannot run: its #! line ends in "
        "a carriage return (a Windows line end), which the system takes as part of the "
        "interpreter's name",
        "P/zelomar.ini:25: warning: menu 2 hotspot 4: \"crlf-arg.sh\" has a Windows line end on "
        "its #! line: its interpreter gets a carriage return at the end of its argument",
        "P/zelomar.ini:26: error: menu 2 hotspot 5: \"static\" cannot run: it is not marked "
        "executable, and a statically linked program cannot be started through a dynamic "
        "loader instead",
        "P/zelomar.ini:28: error: menu 2 hotspot 7: \"old\" cannot run here: its dynamic loader "
        "\"/nonexistent/ld.so.1\" is missing",
        "P/zelomar.ini:29: error: menu 2 hotspot 8: \"damaged\" cannot run: the system refuses "
        "its damaged ELF header",
        "P/zelomar.ini:31: error: menu 2 hotspot 10: \"bare.sh\" cannot run here: its "
        "interpreter is not named",
        "P: 6 errors, 1 warning"},
       1},
      {"a menu no click reaches",
       [](Project& p) {
         // Menu 3 has no hotspots either, but as no click leads there, the one finding expected is
         // that it cannot be reached.
         p.Solid("menu3.bmp", 64, 48);
         p.Solid("menu3h.bmp", 64, 48);
       },
       {"P/menu3.bmp: error: no path of clicks from menu 1 reaches menu 3",
        "P: 1 error, 0 warnings"},
       1},
      {"a menu with no way on",
       [](Project& p) {
         p.Solid("menu3.bmp", 64, 48);
         p.Solid("menu3h.bmp", 64, 48);
         // Menu 2 now leads to menu 3 instead of back to menu 1. Menu 3 can be reached but not
         // left, so this time the warning about the way on is expected.
         p.IniEdited({{13, {"1=_menu3"}}});
       },
       {"P/menu3.bmp: warning: " + NoWayOn(3), "P: 0 errors, 1 warning"},
       0},
      {"sounds",
       [](Project& p) {
         // No setting names this file: the runner looks for it by its fixed name, so the finding
         // carries the file's own path and no line.
         p.Write("startup.wav", "not a wave");
         p.Write("bad.wav", "hello");
         // Tag 0x55 is 85 in decimal, the number the finding prints.
         p.Write("mp3.wav", WaveHead(0x55, 0));
         p.IniEdited({{17,
                       {"Title=Fixture", "[PassOverSound]", "1=nothere.wav", "[SelectSound]",
                        "1=bad.wav", "[MenuChangeSound]", "1=mp3.wav"}}});
       },
       {"P/startup.wav: error: cannot be played at start-up: it is not a WAV file",
        "P/zelomar.ini:19: error: sound \"nothere.wav\" does not exist",
        "P/zelomar.ini:21: error: sound \"bad.wav\" cannot be played: it is not a WAV file",
        "P/zelomar.ini:23: error: sound \"mp3.wav\" cannot be played: its sound is encoded as "
        "format 85 (MP3), which the runner cannot decode",
        "P: 4 errors, 0 warnings"},
       1},
      {"settings",
       [](Project& p) {
         p.IniEdited({{17,
                       {"Title=Change this to the wording you want in the title bar", "[Debug]",
                        "Logging=TRUE"}}});
       },
       {"P/zelomar.ini:17: warning: the title is still the wizard's placeholder",
        "P/zelomar.ini:19: error: the debug log is on: the runner writes autodbg.txt into its "
        "own folder, and ends at once where it cannot, as on a read-only medium",
        "P: 1 error, 1 warning"},
       1},
      {"lines never read",
       [](Project& p) {
         p.IniEdited({{1, {"stray=1", "[Rectangles1]"}},
                      {17, {"Title=Fixture", "Titel=Other", "no equals sign"}}});
       },
       {"P/zelomar.ini:1: warning: key \"stray\" stands before any [section]: never read",
        "P/zelomar.ini:19: warning: key \"Titel\" is never read: in [General] the runner reads "
        "only Title",
        "P/zelomar.ini:20: warning: neither a [section] nor key=value: never read",
        "P: 0 errors, 3 warnings"},
       0},
      {"the configuration named in capitals",
       [](Project& p) { fs::rename(p / "zelomar.ini", p / "ZELOMAR.INI"); },
       {"P/menu1.bmp: warning: " + NoWayOn(1),
        "P/menu2.bmp: error: no path of clicks from menu 1 reaches menu 2",
        "P/zelomar.ini: error: missing: the runner reads it by this name exactly, and "
        "ZELOMAR.INI differs in letter case",
        "P: 2 errors, 1 warning"},
       1},
  };
}

// Runs the whole table. The checks are EXPECT, not ASSERT, so one failing case does not hide the
// ones after it, and the name printed with a failure tells which case it was.
TEST(Zelocheck, ReportsEachKindOfFinding) {
  for (const Case& c : Cases()) {
    // A new project for each case, so files left by one are not seen by the next.
    Project project;
    c.make(project);
    const RunResult run = RunZelocheck(project.Folder());
    EXPECT_EQ(run.lines, c.expected) << c.name;
    EXPECT_EQ(run.status, c.status) << c.name;
  }
}

// The demo project must give no output at all, not even a note, as well as status 0. It is checked
// where it lies, not in a copy.
TEST(Zelocheck, TheDemoProjectIsClean) {
  const RunResult run = RunZelocheck(DEMO_DIR);
  EXPECT_EQ(run.lines, Lines{});
  EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace zm::checker
