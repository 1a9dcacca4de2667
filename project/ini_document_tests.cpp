/*
 * Tests the initialization-file engine from the outside: text goes in through the constructor, and
 * reads, the line outline or the edited text are compared with exact expected strings. Most checks
 * are tables of cases run through one parameterized test each, for reads, edits in place and edits
 * of encoded files; single tests cover cuts, large tables, line numbers and refusals. Edit cases
 * run their writes in order on one document, so a later write works on what the earlier ones left.
 * The last test checks the name hash, which has to agree with the engine's case-insensitive
 * comparison.
 */
#include "project/ini_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "project/name_hash.h"
#include "tests/support/ini_encodings.h"

namespace zm {
namespace {

// The name3 line has no '=', so it is no entry and a read of name3 returns the default. section2
// is empty and checks that a read does not fall back to section1.
const std::string kF =
    "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";

// Replaces each CRLF pair by `end` and copies every other byte, so a lone CR or LF stays. With
// "\n", "a\r\nb" becomes "a\nb".
std::string WithLineEnds(std::string text, const std::string& end) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // At the last byte compare sees one character, which cannot equal the pair, so there is no
    // read past the end.
    if (text.compare(i, 2, "\r\n") == 0) {
      out += end;
      // Steps over the LF of the pair; the loop's own increment steps over the CR.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

struct ReadCase {
  std::string file;
  std::string section;
  std::string key;
  std::string defaultValue;
  // Counts the terminator as the profile functions do: 4 leaves room for three bytes, and 0 gives
  // an empty result.
  size_t bufferSize;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. The file is printed through PrintToString to show line ends as escapes in a failure
// message.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.file) << " G(" << c.section << ", " << c.key << ")";
}

// The parameterized tests run as Vectors/IniReadTest, so the plain tests below can use the same
// suite name without a clash.
class IniReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsAsTheProfileFunctionsDo) {
  const ReadCase& c = GetParam();
  // The document is a temporary; Get returns a string of its own, so the result does not point
  // into text that is gone.
  EXPECT_EQ(IniDocument(c.file).Get(c.section, c.key, c.defaultValue, c.bufferSize), c.expected);
}

// Pins the reading rules one input at a time. One pair of matching quotes comes off and the blanks
// inside stay, while a lone or mismatched quote is part of the value. A header's name ends at the
// first ']' or at the line's end, so "[a]b]" is section "a". An entry before any header or under a
// later copy of a section is not found. Tabs around names are dropped from the file's side but not
// from the caller's, so "\tS" finds nothing.
std::vector<ReadCase> ReadCases() {
  std::vector<ReadCase> cases = {
      {kF, "section1", "name1", "def", 4096, "val1"},
      {kF, "section1", "NaMe1", "def", 4096, "val1"},
      {kF, "SECTION1", "name1", "def", 4096, "val1"},
      {kF, "section1", "name2", "def", 4096, "val2"},
      {kF, "section1", "name3", "def", 4096, "def"},
      {kF, "section1", "name4", "def", 4096, "a"},
      {kF, "section1", "name1", "def", 4, "val"},
      {kF, "section1", "nokey", "default  ", 4096, "default"},
      {kF, "section2", "name1", "", 4096, ""},
      {kF, "nosection", "name1", "d", 4096, "d"},
      {"", "section1", "name1", " d ", 4096, " d"},
      {"[S]\r\nk=  \"  v  \"  \r\n", "S", "k", "", 4096, "  v  "},
      {"[S]\r\nk='\"v\"'\r\n", "S", "k", "", 4096, "\"v\""},
      {"[S]\r\nk=\"v'\r\n", "S", "k", "", 4096, "\"v'"},
      {"[S]\r\nk=\"\r\n", "S", "k", "", 4096, "\""},
      {"[S]\r\n\tk\t=\tv\t\r\n", "S", "k", "", 4096, "v"},
      {"[S]\r\n\tk\t=\tv\t\r\n", " S ", " k ", "", 4096, "v"},
      {"[S]\r\n\tk\t=\tv\t\r\n", "\tS", "k", "d", 4096, "d"},
      {" \t[ S ]\r\nk=v\r\n", "S", "k", "", 4096, "v"},
      {"[S]\r\nk=v1\r\nk=v2\r\n", "S", "k", "", 4096, "v1"},
      {"[S]\r\nk=v1\r\n[s]\r\nk=v2\r\nk2=w\r\n", "S", "k2", "d", 4096, "d"},
      {"[S]\r\n ;k=v\r\nk2=;x\r\n", "S", ";k", "d", 4096, "d"},
      {"[S]\r\n ;k=v\r\nk2=;x\r\n", "S", "k2", "d", 4096, ";x"},
      {"[S]\r\nk=v # not a comment\r\n", "S", "k", "", 4096, "v # not a comment"},
      {"[S]\r\nk=a=b\r\n", "S", "k", "", 4096, "a=b"},
      {"[S]\r\nk=\r\n", "S", "k", "d", 4096, ""},
      {"[S]\r\n=v\r\n", "S", "", "d", 4096, "v"},
      {"[S]k=v\r\n", "S", "k", "d", 4096, "d"},
      {"[S   \r\nk=v\r\n", "S", "k", "d", 4096, "v"},
      {"S]\r\nk=v\r\n", "S", "k", "d", 4096, "d"},
      {"k=v\r\n[S]\r\n", "S", "k", "d", 4096, "d"},
      {"[a]b]\r\nk=v\r\n", "a", "k", "d", 4096, "v"},
      {"[a]b]\r\nk=v\r\n", "a]b", "k", "d", 4096, "d"},
      {"[]\r\nk=v\r\n", "", "k", "d", 4096, "v"},
      // A UTF-8 byte-order mark is not part of the first line.
      {"\xEF\xBB\xBF[S]\r\nk=v\r\n[T]\r\nk2=w\r\n", "S", "k", "d", 4096, "v"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\nk=v\r\n", "S", "k", "d", 4096, "d"},  // one only
      {"\xEF\xBB[S]\r\nk=v\r\n", "S", "k", "d", 4096, "d"},
      {"\xEF\xBB\xBF[S]\r\nk=v\r\n[T]\r\nk2=w\r\n", "T", "k2", "d", 4096, "w"},
      {"[S]\r\n\r\n\r\nk=v", "S", "k", "", 4096, "v"},
      {"[S]\r\r\n\nk=v\r", "S", "k", "", 4096, "v"},
      {"[S]\r\nk=v\r\n", "S", "k", "", 0, ""},
  };
  // F with LF-only and CR-only line ends reads the same.
  for (const char* end : {"\n", "\r"}) {
    // The buffer of 4 and the quoted value are repeated because a line end taken into a value
    // would show there first.
    std::string f = WithLineEnds(kF, end);
    cases.push_back({f, "section1", "name1", "d", 4096, "val1"});
    cases.push_back({f, "section1", "NaMe1", "d", 4096, "val1"});
    cases.push_back({f, "section1", "name2", "d", 4096, "val2"});
    cases.push_back({f, "section1", "name4", "d", 4096, "a"});
    cases.push_back({f, "section1", "name1", "d", 4, "val"});
    cases.push_back({f, "section1", "nokey", "default  ", 4096, "default"});
  }
  return cases;
}

// Without a name generator the cases are named by index, so a case inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Vectors, IniReadTest, testing::ValuesIn(ReadCases()));

TEST(IniReadTest, CutsLongValuesTo4095Bytes) {
  std::string value(5000, 'x');
  // Index 4094 is the 4095th byte, the last one a 4096-byte buffer keeps. The 'y' there shows that
  // the cut falls exactly behind it.
  value[4094] = 'y';
  IniDocument doc("[S]\r\nk=" + value + "\r\n");
  std::string read = doc.Get("S", "k", "");
  ASSERT_EQ(read.size(), 4095u);
  EXPECT_EQ(read.back(), 'y');
  EXPECT_EQ(doc.Get("S", "k", "", 4097).size(), 4096u);
  // FindValue does not go through a buffer, so all 5000 bytes come back.
  EXPECT_EQ(doc.FindValue("S", "k")->size(), 5000u);
  // A default is cut like a value: 4100 bytes become 4095.
  EXPECT_EQ(IniDocument("").Get("S", "k", std::string(4100, 'd')).size(), 4095u);
}

// Section s gets s % 70 keys, from none to 69, so look-ups run in empty, small and large sections.
// Key k holds s * k, which tells sections apart for k above 0: key 4 of Sec75 is 300.
TEST(IniReadTest, ManySectionsAndKeysAreAllFound) {
  std::string text;
  for (int s = 0; s < 300; ++s) {
    text += "[Sec" + std::to_string(s) + "]\n";
    for (int k = 0; k < s % 70; ++k) text += std::to_string(k) + "=" + std::to_string(s * k) + "\n";
  }
  IniDocument doc(text);
  for (int s = 0; s < 300; ++s) {
    int32_t section = doc.FindSection("SEC" + std::to_string(s));
    ASSERT_GE(section, 0) << s;
    // Going up to 71 asks each section for at least two keys it lacks, as none has more than 69.
    for (int k = 0; k < 72; ++k) {
      auto value = doc.FindValue(section, std::to_string(k));
      if (k < s % 70) {
        // An empty optional compares unequal to any string, so a missing key fails here too.
        ASSERT_EQ(value, std::to_string(s * k)) << s << " " << k;
      } else {
        ASSERT_FALSE(value) << s << " " << k;
      }
    }
  }
  EXPECT_EQ(doc.FindSection("Sec300"), -1);
}

TEST(IniOutlineTest, NumbersLinesAndSaysWhichCopyIsRead) {
  // Three kinds of line end; a blank line still counts.
  IniDocument doc("; note\r\nstray=1\r\n[A]\r\nk=1\r\nK=2\r\n\r\nno entry\n[ a ]\nk=3\r[B]\nx=\n");
  struct Expected {
    IniLine::Kind kind;
    int32_t number;
    std::string name, value;
    int32_t section, sectionLine, readLine;
  };
  using K = IniLine::Kind;
  const std::vector<Expected> expected = {
      {K::kComment, 1, "", "", -1, 0, 0},   {K::kEntry, 2, "stray", "1", -1, 0, 0},
      {K::kHeader, 3, "A", "", 0, 3, 3},    {K::kEntry, 4, "k", "1", 0, 3, 4},
      {K::kEntry, 5, "K", "2", 0, 3, 4},    {K::kOther, 7, "", "", 0, 3, 0},
      {K::kHeader, 8, "a", "", 1, 8, 3},    {K::kEntry, 9, "k", "3", 1, 8, 0},
      {K::kHeader, 10, "B", "", 2, 10, 10}, {K::kEntry, 11, "x", "", 2, 10, 11},
  };
  // The names and values are views into doc, which therefore has to outlive the lines.
  const std::vector<IniLine> lines = doc.Outline();
  // Has to stop the test on a mismatch, because the loop indexes both vectors with one counter.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const IniLine& got = lines[i];
    const Expected& want = expected[i];
    EXPECT_EQ(got.kind, want.kind) << i;
    EXPECT_EQ(got.number, want.number) << i;
    EXPECT_EQ(got.name, want.name) << i;
    EXPECT_EQ(got.value, want.value) << i;
    EXPECT_EQ(got.section, want.section) << i;
    EXPECT_EQ(got.sectionLine, want.sectionLine) << i;
    EXPECT_EQ(got.readLine, want.readLine) << i;
  }
  EXPECT_EQ(lines[5].text, "no entry");
}

// One write step: a null key deletes the section, a null value the key.
struct Write {
  std::string section;
  // Empty is not null: {"S", "z", ""} writes "z=", and {"", null, null} deletes the section whose
  // name is empty.
  std::optional<std::string> key;
  std::optional<std::string> value;
  IniEdit expected = IniEdit::kChanged;
};

struct WriteCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  std::string name;
  std::string before;
  std::vector<Write> writes;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class IniWriteTest : public testing::TestWithParam<WriteCase> {};

// Compares the whole text after the last write, so a change to a line that no write named also
// fails.
TEST_P(IniWriteTest, EditsInPlace) {
  const WriteCase& c = GetParam();
  IniDocument doc(c.before);
  for (const Write& w : c.writes) {
    // The key is tested first because a section delete has both fields null; testing the value
    // first would dereference a null key.
    IniEdit result = !w.key     ? doc.DeleteSection(w.section)
                     : !w.value ? doc.DeleteKey(w.section, *w.key)
                                : doc.SetValue(w.section, *w.key, *w.value);
    EXPECT_EQ(result, w.expected) << w.section << "/" << w.key.value_or("(null)");
  }
  EXPECT_EQ(doc.Text(), c.after);
}

// Serves both ways: as the result of five writes into an empty file and as the start of the delete
// cases.
const std::string kThreeApps =
    "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
    "[App3]\r\nkey5=string5\r\n";

// Pins where each edit lands. Keys z, b, y, a written to a section holding b and a leave the order
// b, a, z, y: existing keys are rewritten in place and new ones follow the last entry. A new key
// goes before a trailing comment. Lines written end in CRLF even in an LF or CR file, while the
// others keep their ends, and an unended last line gets its end before anything is added after it.
std::vector<WriteCase> WriteCases() {
  using E = IniEdit;
  // Fits both optional fields of Write, so a row reads as section, key, value.
  const auto null = std::nullopt;
  // In the two cases of a mark inside the file, the deleted "[" line is all that keeps the mark
  // from the first bytes. An empty line is left in its place; without it the next parse would take
  // the mark as the file's encoding. The name "  " matches that header because it trims to an
  // empty one.
  return {
      {"EmptyFile", "", {{"App", "key", "string"}}, "[App]\r\nkey=string\r\n"},
      {"SectionsAndKeysInWriteOrder",
       "",
       {{"App1", "key1", "string1"},
        {"App1", "key2", "string2"},
        {"App1", "key3", "string3"},
        {"App2", "key4", "string4"},
        {"App3", "key5", "string5"}},
       kThreeApps},
      {"DeleteKeyTwice",
       kThreeApps,
       {{"App1", "key2", null}, {"app1", "KEY2", null, E::kUnchanged}},
       "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
       "[App3]\r\nkey5=string5\r\n"},
      {"DeleteSections",
       kThreeApps,
       {{"App1", null, null}, {"App2", null, null}, {"App2", null, null, E::kUnchanged}},
       "[App3]\r\nkey5=string5\r\n"},
      {"NewKeysAfterLastEntry",
       "[S]\r\nb=value\r\na=value\r\n",
       {{"S", "z", ""}, {"S", "b", ""}, {"S", "y", ""}, {"S", "a", ""}},
       "[S]\r\nb=\r\na=\r\nz=\r\ny=\r\n"},
      {"RewriteKeepsFileSpellingAndEndsLine",
       "[Sec]\r\nKey=v",
       {{"SEC", "KEY", "w"}},
       "[Sec]\r\nKey=w\r\n"},
      {"DeleteSectionKeepsComments",
       ";c0\r\n[S]\r\n;c1\r\n[T]\r\n;c2\r\n",
       {{"S", null, null}, {"T", null, null}},
       ";c0\r\n;c1\r\n;c2\r\n"},
      {"TrimsSectionName", "", {{" sec ", "k", "v"}}, "[sec]\r\nk=v\r\n"},
      {"TrimsKey", "", {{"S", " key ", "v"}}, "[S]\r\nkey=v\r\n"},
      {"ValueAsGiven", "", {{"S", "k", " v "}}, "[S]\r\nk= v \r\n"},
      {"NewSectionAfterUnendedLastLine",
       "[A]\r\nx=1",
       {{"B", "k", "v"}},
       "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"NewKeyAfterUnendedHeader", "[A]", {{"A", "k", "v"}}, "[A]\r\nk=v\r\n"},
      {"NewKeyBeforeTrailingComment",
       "[A]\r\nx=1\r\n;note\r\n[B]\r\n",
       {{"A", "k", "v"}},
       "[A]\r\nx=1\r\nk=v\r\n;note\r\n[B]\r\n"},
      {"LfFileKeepsItsOtherLines",
       "[A]\n;c\nx=1\n\n[B]\ny=2\n",
       {{"a", "X", "9"}, {"B", "z", "3"}},
       "[A]\n;c\nx=9\r\n\n[B]\ny=2\nz=3\r\n"},
      {"CrFileKeepsItsOtherLines",
       "[A]\rx=1\ry=2\r",
       {{"A", "x", null}, {"A", "w", "0"}},
       "[A]\ry=2\rw=0\r\n"},
      {"FirstCopiesAreEdited",
       "[S]\r\nk=1\r\nk=2\r\n[s]\r\nk=3\r\n",
       {{"S", "k", "x"}, {"S", "new", "n"}},
       "[S]\r\nk=x\r\nk=2\r\nnew=n\r\n[s]\r\nk=3\r\n"},
      {"DeleteEveryCopyOfSection",
       "[S]\r\na=1\r\n[T]\r\nt=1\r\n[ s ]\r\n;kept\r\nb=2\r\n[S]\r\n",
       {{"S", null, null}},
       "[T]\r\nt=1\r\n;kept\r\n"},
      {"DeleteKeyOfEmptySectionKeepsHeader", "[S]\r\nk=v\r\n", {{"S", "k", null}}, "[S]\r\n"},
      {"DeleteAbsent",
       "[S]\r\nk=v\r\n",
       {{"T", "k", null, E::kUnchanged},
        {"S", "q", null, E::kUnchanged},
        {"T", null, null, E::kUnchanged}},
       "[S]\r\nk=v\r\n"},
      {"ByteOrderMarkIsSkippedAndKept",
       "\xEF\xBB\xBF[S]\r\nk=v\r\n[T]\r\nt=1\r\n",
       {{"S", "k", "w"}, {"T", null, null}, {"U", "u", "1"}},
       "\xEF\xBB\xBF[S]\r\nk=w\r\n[U]\r\nu=1\r\n"},
      {"ByteOrderMarkAloneGetsNoEmptyLine",
       "\xEF\xBB\xBF",
       {{"S", "k", "v"}},
       "\xEF\xBB\xBF[S]\r\nk=v\r\n"},
      {"ByteOrderMarkOfTheFirstSectionDeleted",
       "\xEF\xBB\xBF[S]\r\nk=v\r\n",
       {{"S", null, null}},
       "\xEF\xBB\xBF"},
      // Found by fuzzing: the mark inside the file must not become the file's own.
      {"ByteOrderMarkInsideTheFileStaysALineOfItsOwn",
       "[\r\xEF\xBB\xBF[S\r[S\r=",
       {{"  ", null, null}},
       "\r\n\xEF\xBB\xBF[S\r[S\r="},
      {"UnicodeMarkInsideAPlainFileStaysALineOfItsOwn",
       "[\r\n\xFF\xFE[S]\r\n[T]\r\nk=v\r\n",
       {{"", null, null}},
       "\r\n\xFF\xFE[S]\r\n[T]\r\nk=v\r\n"},
      {"RefusesLineBreaksAndBrokenNames",
       "[S]\r\nk=v\r\n",
       {{"S", "k", "a\r\n[X]\r\nb=c", E::kRefused},
        {"S", "k", "a\nb", E::kRefused},
        {"S", "k", "a\rb", E::kRefused},
        {"S\r\n", "k", "v", E::kRefused},
        {"S]x", "k", "v", E::kRefused},
        {"S", "k\n", "v", E::kRefused},
        {"S", "k=j", "v", E::kRefused},
        {"S", ";k", "v", E::kRefused},
        {"S", "[k", "v", E::kRefused},
        // The file's names lose their tabs when read, the caller's do not.
        {"S", "\t[General]", "v", E::kRefused},
        {"S", " \tk", "v", E::kRefused},
        {"S", "k\t", "v", E::kRefused},
        {"\tS", "k", "v", E::kRefused},
        {"S\t", "k", "v", E::kRefused}},
       "[S]\r\nk=v\r\n"},
      {"TabsInsideNamesStay",
       "",
       {{"a\tb", "k\tl", "v"}, {"a\tb", "k\tl", "w"}},
       "[a\tb]\r\nk\tl=w\r\n"},
  };
}

INSTANTIATE_TEST_SUITE_P(Vectors, IniWriteTest, testing::ValuesIn(WriteCases()),
                         [](const testing::TestParamInfo<WriteCase>& info) {
                           return info.param.name;
                         });

// Reads use another letter case than the writes. The second write creates its section, and its
// value holds ';', '#' and '=', which have no meaning after the first '='.
TEST(IniWriteTest, WrittenValuesReadBack) {
  IniDocument doc("[S]\r\nk=old\r\n");
  doc.SetValue("S", "k", "new");
  doc.SetValue("T", "Title", "My menu; #1 = best");
  EXPECT_EQ(doc.Get("s", "K", ""), "new");
  EXPECT_EQ(doc.Get("t", "title", ""), "My menu; #1 = best");
}

class IniEncodingTest : public testing::TestWithParam<ini_cases::EncodedEditCase> {};

// Compares the file's bytes rather than Text(), so the byte-order mark and the encoding of each
// written line count too.
TEST_P(IniEncodingTest, LeavesWhatTheProfileFunctionsLeave) {
  const ini_cases::EncodedEditCase& c = GetParam();
  IniDocument doc(c.before);
  for (const ini_cases::EncodedWrite& w : c.writes) {
    const IniEdit edit = !w.key     ? doc.DeleteSection(w.section)
                         : !w.value ? doc.DeleteKey(w.section, *w.key)
                                    : doc.SetValue(w.section, *w.key, *w.value);
    // Every write in these cases has to change the text; a refused one ends the test, as the
    // comparison below would then mean little.
    ASSERT_EQ(edit, IniEdit::kChanged);
  }
  // The printed forms are compared so that a failure shows marks and NULs as escapes.
  EXPECT_EQ(testing::PrintToString(doc.Bytes()), testing::PrintToString(c.after));
  // Comes last because it moves the bytes out and leaves the document empty.
  EXPECT_EQ(std::move(doc).TakeBytes(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Vectors, IniEncodingTest, testing::ValuesIn(ini_cases::EncodedEditCases()),
                         [](const testing::TestParamInfo<ini_cases::EncodedEditCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(IniEncodingTest, Utf16FileReadsInUtf8AndByLine) {
  const IniDocument doc(ini_cases::Utf16LeFile(
      u"[General]\r\nTitle = \"Men\u00fc \U0001F3B5\"\r\n\r\n[\u83dc\u5355]\r\nk=v\r\n"));
  // The mark is gone from the text, so the encoding is what remembers to write it back.
  EXPECT_EQ(doc.Encoding(), IniEncoding::kUtf16Le);
  EXPECT_EQ(doc.Get("GENERAL", "title", "d"), ini_cases::kMenu + " " + ini_cases::kNote);
  EXPECT_EQ(doc.Get(ini_cases::kCaidan, "K", "d"), "v");
  const std::vector<IniLine> lines = doc.Outline();
  ASSERT_EQ(lines.size(), 4u);
  // The blank third line is counted but not listed, so the third listed line is number 4.
  EXPECT_EQ(lines[2].number, 4);
  EXPECT_EQ(lines[2].name, ini_cases::kCaidan);
  // Bytes not read as UTF-16 are taken as they are, marks and NULs included.
  const IniDocument bigEndian(std::string("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0v\0\r\0\n", 22));
  // The length 22 is given because the literal holds NULs: two bytes of mark and ten characters of
  // two bytes each. Without it the string would end at the first NUL.
  EXPECT_EQ(bigEndian.Encoding(), IniEncoding::kUtf16Be);
  // The header's '[' comes after the mark and a NUL, so that line is no header and the default
  // comes back.
  EXPECT_EQ(bigEndian.Get("S", "k", "d"), "d");
  EXPECT_EQ(DetectIniEncoding("\xEF\xBB\xBF[S]"), IniEncoding::kUtf8Mark);
  EXPECT_EQ(DetectIniEncoding("[S]\r\nk=Caf\xE9"), IniEncoding::kPlain);
  // One byte is too short for the two-byte UTF-16 LE mark.
  EXPECT_EQ(DetectIniEncoding("\xFF"), IniEncoding::kPlain);
}

TEST(IniEncodingTest, Utf16FileRefusesTextsItCannotHold) {
  const std::string before = ini_cases::Utf16LeFile(u"[S]\r\nk=v\r\n");
  IniDocument doc(before);
  // The value, the section name and the key are each tried with bytes that are not UTF-8: E9 and
  // C3 begin sequences that do not follow, and FF occurs in none.
  EXPECT_EQ(doc.SetValue("S", "k", "Caf\xE9"), IniEdit::kRefused);
  EXPECT_EQ(doc.SetValue("S\xFF", "k", "v"), IniEdit::kRefused);
  EXPECT_EQ(doc.SetValue("S", "\xC3", "v"), IniEdit::kRefused);
  // Two halves of a pair would read back as the one character.
  EXPECT_EQ(doc.SetValue("S", "k", "\xED\xA0\xBC\xED\xBE\xB5"), IniEdit::kRefused);
  // The halves just refused are D83C and DFB5, which UTF-16 joins into U+1F3B5. None of the four
  // refusals may leave a trace in the bytes.
  EXPECT_EQ(doc.Bytes(), before);
  // A plain file takes any bytes, as the ANSI functions do.
  IniDocument plain("[S]\r\n");
  EXPECT_EQ(plain.SetValue("S", "k", "Caf\xE9"), IniEdit::kChanged);
}

// The table hash folds exactly the letters the engine's comparison folds,
// at every place within and across its 8-byte steps.
TEST(NameHash, EqualNamesHashAlikeAndOthersApart) {
  for (int c = 0; c < 256; ++c) {
    // The loop counts in int because a char counter could not reach 256; bytes from 128 up may be
    // negative as char.
    const char byte = static_cast<char>(c);
    const bool capital = c >= 'A' && c <= 'Z';
    const bool letter = capital || (c >= 'a' && c <= 'z');
    const char folded = capital ? static_cast<char>(c + 32) : byte;
    // Seventeen places cover two full 8-byte steps and a tail of one byte.
    for (size_t at = 0; at < 17; ++at) {
      std::string name(17, 'q');
      name[at] = byte;
      std::string same = name;
      same[at] = folded;
      ASSERT_EQ(HashNameIgnoreCase(name), HashNameIgnoreCase(same)) << c << " at " << at;
      // Bit 0x20 separates the two cases of a letter, but it also separates '@' from '`' and '['
      // from '{'. A hash that set this bit without checking for a letter would make those names
      // equal, while the comparison keeps them apart.
      if (!letter) {
        std::string other = name;
        other[at] = static_cast<char>(c ^ 0x20);
        EXPECT_NE(HashNameIgnoreCase(name), HashNameIgnoreCase(other)) << c << " at " << at;
      }
    }
  }
  // The secret decides: one name under two keys.
  EXPECT_NE(HashNameIgnoreCase("Rectangles1", {1, 2}), HashNameIgnoreCase("Rectangles1", {1, 3}));
}

}  // namespace
}  // namespace zm
