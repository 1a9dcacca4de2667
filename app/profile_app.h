#pragma once
// The application object both programs derive from: a platform application
// whose profile is the project's zelomar.ini.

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
  ConfigFile& Profile() { return profile_; }

 private:
  ConfigFile profile_;
};

}  // namespace zm
