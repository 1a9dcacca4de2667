#pragma once
// The label make-medium gives a medium: the project's title, read as the
// runner reads it, in the characters Windows shows for it.

#include <iosfwd>
#include <string>
#include <string_view>

namespace zm::checker {

// The title as UTF-8 on one line: UTF-8 as it is, other text read as
// Windows-1252 as Windows reads it (the code page a Western author's
// editor saves in), control characters (C0, DEL and C1) left out.
std::string TitleAsUtf8(std::string_view title);

// zelocheck --print-title FOLDER: the title of FOLDER's zelomar.ini
// (TitleAsUtf8, a line of its own; an empty line without one); 2 with a
// reason on `err` when the file cannot be read.
int PrintTitle(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace zm::checker
