#pragma once
// A request to play a wave file, as both backends take it: the name the
// program gave, unchanged, and the file it resolves to (windows_name.h).
// A name that is empty or names no regular file plays nothing: there is no
// default sound.

#include <optional>
#include <string>

namespace platform {

struct SoundRequest {
  std::string name;
  std::optional<std::string> path;  // none: nothing plays (a sound still playing stops)
  friend bool operator==(const SoundRequest&, const SoundRequest&) = default;
};

SoundRequest ResolveSound(const std::string& name);

}  // namespace platform
