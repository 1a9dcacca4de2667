// The names a medium holds, and the label it gets, as make-medium asks
// zelocheck about them.
#include "checker/medium_names.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "checker/command_line.h"
#include "checker/medium_label.h"

namespace zm::checker {
namespace {

// Each case pairs a name with a part of the message it must give. Near misses such as
// "CONSOLE.txt" and "COM10" stand beside the device names, and 255 units beside 256, to hold both
// sides of the limit.
TEST(MediumNames, WhatFatAndWindowsCannotHold) {
  struct Case {
    std::string name;
    std::string problem;  // a part of it; empty: none
  };
  const Case cases[] = {
      {"menu1.bmp", ""},
      {"Menü 菜单 🎵.txt", ""},
      {".hidden", ""},
      {"CONSOLE.txt", ""},
      {"COM10", ""},
      {"a:b", "holds \":\""},
      {"why?", "holds \"?\""},
      {"x*y", "holds \"*\""},
      {"say \"hi\"", "holds \"\"\""},
      {"a<b>c", "holds \"<\""},
      {"a|b", "holds \"|\""},
      {"back\\slash", "holds \"\\\""},
      {"line\n", "the control character U+000A"},
      {"tab\there", "the control character U+0009"},
      {"readme.", "ends in a dot"},
      {"readme ", "ends in a blank"},
      {"CON", "a device's name"},
      {"con.txt", "a device's name"},
      {"Nul.tar.gz", "a device's name"},
      {"PRN", "a device's name"},
      {"aux .txt", "a device's name"},
      {"com1", "a device's name"},
      {"LPT9.log", "a device's name"},
      {"COM\xC2\xB9", "a device's name"},
      {std::string(255, 'a'), ""},
      {std::string(256, 'a'), "is 256 UTF-16 units long"},
      {std::string(192, 'a') +
           [] {
             // 192 letters and 32 notes of two units give 192 + 64 = 256 units, but 224 characters
             // and 192 + 128 = 320 bytes, so the case fails if bytes or characters are counted.
             std::string notes;
             for (int i = 0; i < 32; ++i) notes += "\xF0\x9F\x8E\xB5";  // two units each
             return notes;
           }(),
       "is 256 UTF-16 units long"},
      {"caf\xE9.txt", "is not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = MediumNameProblem(c.name);
    // The empty case needs its own comparison: find("") returns 0 on any text, so the other branch
    // would pass whatever the problem.
    if (c.problem.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

TEST(MediumNames, LetterCaseIsFoldedAsFatAndNtfsFoldIt) {
  // The pairs reach separate branches of the folding: ÿ has its capital outside Latin-1, final ς
  // shares the capital of σ, and ё lies 0x50 above Ё.
  const std::pair<std::string, std::string> same[] = {
      {"ZELOMAR.EXE", "zelomar.exe"}, {"Menü", "MENÜ"}, {"ÿ", "Ÿ"},       {"Łódź", "ŁÓDŹ"},
      {"Ωμέγα όλοι", "ΩΜΈΓΑ ΌΛΟΙ"},   {"σς", "ΣΣ"},     {"меню", "МЕНЮ"}, {"ёж", "ЁЖ"},
      {"ｍｅｎｕ", "ＭＥＮＵ"}};
  for (const auto& [a, b] : same) EXPECT_EQ(MediumNameKey(a), MediumNameKey(b)) << a << " " << b;
  // Pairs that must stay two names: ß is left unchanged, ÷ and × lie 0x20 apart as a letter and
  // its capital would, and e with a combining accent is not composed into é.
  const std::pair<std::string, std::string> different[] = {
      {"straße", "STRASSE"}, {"a÷b", "a×b"}, {"菜单", "菜單"}, {"e\xCC\x81", "\xC3\xA9"}};
  for (const auto& [a, b] : different)
    EXPECT_NE(MediumNameKey(a), MediumNameKey(b)) << a << " " << b;
}

TEST(MediumNames, NamesOneFolderHoldsTwiceAreNamedAgainstTheFirst) {
  // The runner's four files come first, so "ZELOMAR.EXE" is reported and not "zelomar.exe".
  // "docs/a.txt" gives nothing, as its folder is spelled otherwise than "Docs", while "docs/A.TXT"
  // meets it in one folder; the second "art/menu1.bmp" is a repeated path and is skipped.
  const std::vector<std::string> paths = {
      "zelomar",  "autorun.sh",  "zelomar.exe",   "autorun.inf",  "ZELOMAR.EXE", "Autorun.inf",
      "Docs",     "Docs/a.txt",  "docs",          "docs/a.txt",   "docs/A.TXT",  "Menü.txt",
      "MENÜ.TXT", "art/CON.bmp", "art/menu1.bmp", "art/menu1.bmp"};
  std::vector<std::string> got;
  for (const MediumNameFinding& f : FindMediumNameProblems(paths))
    got.push_back(f.path + ": " + f.message);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "ZELOMAR.EXE: is the same name to FAT and Windows as the medium's own "
                     "zelomar.exe: a copy keeps only one of them",
                     "Autorun.inf: is the same name to FAT and Windows as the medium's own "
                     "autorun.inf: a copy keeps only one of them",
                     "docs: is the same name to FAT and Windows as \"Docs\": a copy keeps only "
                     "one of them",
                     "docs/A.TXT: is the same name to FAT and Windows as \"a.txt\": a copy "
                     "keeps only one of them",
                     "MENÜ.TXT: is the same name to FAT and Windows as \"Menü.txt\": a copy "
                     "keeps only one of them",
                     "art/CON.bmp: is a device's name on Windows, with any extension: it cannot "
                     "name a file there"}));

  // The length is given because the text holds NULs, at which a plain C string would end: 8 + 8 +
  // 3 = 19 bytes with the NUL after each name.
  std::istringstream in(std::string("zelomar\0ZELOMAR\0ok\0", 19));
  std::ostringstream out;
  EXPECT_EQ(CheckMediumNameList(in, out), 1);
  EXPECT_EQ(out.str(),
            "ZELOMAR: is the same name to FAT and Windows as the medium's own zelomar: a copy "
            "keeps only one of them\n");
  // "a" and "b/a" share a name but not a folder, so the status is 0.
  std::istringstream clean(std::string("a\0b/a\0", 6));
  EXPECT_EQ(CheckMediumNameList(clean, out), 0);
}

TEST(MediumLabel, TheTitleAsWindowsShowsIt) {
  // The literal with \x7F is split before "c", because a hex escape takes in every hex digit that
  // follows and c is one. In the last case 0xA0 stays, as it lies just past the C1 range.
  const std::pair<std::string, std::string> cases[] = {
      {"Tiny", "Tiny"},
      {"Menü 菜单 🎵", "Menü 菜单 🎵"},
      {"Men\x81", "Men"},                 // undefined in Windows-1252: a C1 control
      {"Men\xFC \x80 \x9F", "Menü € Ÿ"},  // as an ANSI editor saved it
      {"a\tb\x7F"
       "c\xC2\x85",
       "abc"},                         // controls, also C1 ones in UTF-8
      {"\xED\xA0\x80", "í\xC2\xA0€"},  // a surrogate is not UTF-8: read as 1252
  };
  for (const auto& [title, label] : cases) EXPECT_EQ(TitleAsUtf8(title), label) << title;
}

TEST(MediumLabel, CommandLineAsksOneQuestionAtATime) {
  // A lone "-" is taken as the folder and not as an option.
  const std::vector<std::string_view> title = {"--print-title", "-"};
  EXPECT_TRUE(ParseCommandLine(title).printTitle);
  EXPECT_EQ(ParseCommandLine(title).folder, "-");
  const std::vector<std::string_view> names = {"--medium-names"};
  EXPECT_TRUE(ParseCommandLine(names).mediumNames);
  EXPECT_EQ(ParseCommandLine(names).error, "");
  const std::vector<std::string_view> both = {"--medium-names", "menus"};
  EXPECT_EQ(ParseCommandLine(both).error, "--medium-names takes no folder or other option");
  const std::vector<std::string_view> none = {"--print-title"};
  EXPECT_EQ(ParseCommandLine(none).error, "no project folder given");
}

}  // namespace
}  // namespace zm::checker
