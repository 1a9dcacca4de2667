#pragma once
// The application object both programs derive from: a platform application
// whose profile (what GetProfileString and WriteProfileString read and
// write) is the project's zelomar.ini.

#include <optional>
#include <string>

#include "platform/app.h"
#include "project/config_file.h"

namespace zm {

class ProfileApp : public platform::App {
 public:
  // The running application object. Throws std::logic_error when the
  // running one is not a ProfileApp: a programming error.
  static ProfileApp& Current();

  void SetProfilePath(const std::string& path) { profile_.SetPath(path); }
  const std::string& ProfilePath() const { return profile_.Path(); }
  ConfigFile& Profile() { return profile_; }

  // The stored value, or the default when the file, section or key is absent.
  std::string GetProfileString(const std::string& section, const std::string& key,
                               const std::string& defaultValue = "");
  // A null key removes the section, a null value the key.
  bool WriteProfileString(const std::string& section, const std::optional<std::string>& key,
                          const std::optional<std::string>& value);

 private:
  ConfigFile profile_;
};

}  // namespace zm
