#include "platform/sound_request.h"

#include <filesystem>
#include <system_error>

#include "platform/windows_name.h"

namespace platform {

SoundRequest ResolveSound(const std::string& name) {
  SoundRequest request{name, ResolveWindowsName(name)};
  std::error_code ec;
  if (request.path && !std::filesystem::is_regular_file(*request.path, ec)) request.path.reset();
  return request;
}

}  // namespace platform
