// Typing into an edit box stops at its limit in bytes, never in the middle
// of a UTF-8 character; what does not grow the text is never refused.
#include "platform/desktop/typing_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::desktop {
namespace {

std::string Times(int n, const std::string& piece) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(TypingLimit, TypedTextIsCutToTheLimitInBytesAtAWholeCharacter) {
  const std::string e = "\xC3\xA9";  // é, two bytes
  struct Case {
    const char* name;
    std::string before, after;
    int position;
    size_t limit;
    std::string text;
    int fittedPosition;
  };
  const Case cases[] = {
      {"the 41st é does not fit 80 bytes", Times(40, e), Times(41, e), 82, 80, Times(40, e), 80},
      {"a pasted run of é is cut before the one that would split", "x", "x" + Times(45, e), 91, 80,
       "x" + Times(39, e), 79},
      {"ASCII fills to the byte", Times(79, "a"), Times(81, "a"), 81, 80, Times(80, "a"), 80},
      {"typed in the middle", "ab", "a" + e + e + "b", 5, 4, "a" + e + "b", 3},
      {"within the limit: as typed", "a", "a" + e, 3, 80, "a" + e, 3},
      {"a three-byte letter that would cross the limit", Times(79, "a"),
       Times(79, "a") + "\xE2\x82\xAC", 82, 80, Times(79, "a"), 79},
      {"a stored text over the limit takes no more", Times(90, "a"), Times(91, "a"), 91, 80,
       Times(90, "a"), 90},
      {"shortening a text over the limit is never refused", Times(90, "a"), Times(89, "a"), 89, 80,
       Times(89, "a"), 89},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TypedText fitted = FitTyping(c.before, c.after, c.position, c.limit);
    EXPECT_EQ(fitted.text, c.text);
    EXPECT_EQ(fitted.position, c.fittedPosition);
  }
}

}  // namespace
}  // namespace platform::desktop
