#include "platform/batch_file.h"

#include "base/ascii_case.h"

namespace platform {

bool IsBatchFile(std::string_view file) {
  if (file.size() < 4) return false;
  const std::string_view end = file.substr(file.size() - 4);
  return zm::EqualsIgnoringCase(end, ".bat") || zm::EqualsIgnoringCase(end, ".cmd");
}

std::optional<char> FirstInterpreterCharacter(std::string_view parameters) {
  const size_t at = parameters.find_first_of("&|<>^%");
  if (at == std::string_view::npos) return std::nullopt;
  return parameters[at];
}

std::optional<char> BatchRefusal(std::string_view file,
                                 std::optional<std::string_view> parameters) {
  if (!parameters || !IsBatchFile(file)) return std::nullopt;
  return FirstInterpreterCharacter(*parameters);
}

}  // namespace platform
