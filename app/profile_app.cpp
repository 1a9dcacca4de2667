/*
 * Finds the running application through the platform and narrows it by a checked cast.
 */
#include "app/profile_app.h"

#include <stdexcept>

namespace zm {

ProfileApp& ProfileApp::Current() {
  auto* app = dynamic_cast<ProfileApp*>(&platform::CurrentApp());
  if (app == nullptr) throw std::logic_error("the application object has no profile");
  return *app;
}

}  // namespace zm
