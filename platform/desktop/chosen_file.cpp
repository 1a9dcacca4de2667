#include "platform/desktop/chosen_file.h"

#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"

namespace platform::desktop {

std::string ChosenFilePath(const std::string& chosen, const std::string& defaultExtension) {
  std::string path = chosen;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!defaultExtension.empty() && name.find('.') == std::string::npos)
    path += "." + defaultExtension;
  // Absolute without resolving links: the caller changes the current
  // directory to the file's folder and then opens it by this name.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(zm::Utf8Path(path), error);
  return error ? path : zm::Utf8Name(absolute);
}

}  // namespace platform::desktop
