#include "platform/sound_request.h"

#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"
#include "platform/windows_name.h"

namespace platform {

SoundRequest ResolveSound(const std::string& name) {
  std::error_code ec;
  // The usual case, a file under the name as given, costs one lookup: the
  // pass-over sound is requested on every hotspot entry.
  if (!name.empty() && std::filesystem::is_regular_file(zm::Utf8Path(name), ec))
    return {name, name};
  SoundRequest request{name, ResolveWindowsName(name)};
  if (request.path && !std::filesystem::is_regular_file(zm::Utf8Path(*request.path), ec))
    request.path.reset();
  return request;
}

}  // namespace platform
