#include "app/profile_app.h"

#include <stdexcept>

namespace zm {

ProfileApp& ProfileApp::Current() {
  auto* app = dynamic_cast<ProfileApp*>(&platform::CurrentApp());
  if (app == nullptr) throw std::logic_error("the application object has no profile");
  return *app;
}

std::string ProfileApp::GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& defaultValue) {
  return profile_.ReadValue(section, key, defaultValue);
}

bool ProfileApp::WriteProfileString(const std::string& section,
                                    const std::optional<std::string>& key,
                                    const std::optional<std::string>& value) {
  if (!key) return profile_.DeleteSection(section);
  if (!value) return profile_.WriteValue(section, *key, std::nullopt);
  return profile_.WriteValue(section, *key, std::string_view(*value));
}

}  // namespace zm
