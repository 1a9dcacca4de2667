#pragma once
// An edit box's typing limit in bytes, as Windows' edit controls count it
// and as the programs' checks and buffers do: the toolkit's own limit
// counts characters, which lets a text of accented letters grow past what
// the dialog then refuses.

#include <FL/Fl_Input.H>

#include <string>

namespace platform::desktop {

struct TypedText {
  std::string text;
  int position = 0;  // the cursor, in bytes
};

// What typing turned `before` into, cut to `limit` bytes: of the text the
// typing put in, as much as fits, never half a UTF-8 character. A change
// that does not grow the text, or one within the limit, stays as it is.
TypedText FitTyping(const std::string& before, const std::string& after, int afterPosition,
                    size_t limit);

class ByteLimitedInput : public Fl_Input {
 public:
  using Fl_Input::Fl_Input;
  // Negative: no limit.
  void SetByteLimit(long limit) { limit_ = limit; }
  int handle(int event) override;

 private:
  long limit_ = -1;
};

}  // namespace platform::desktop
