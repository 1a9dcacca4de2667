#pragma once
// The writes an author session makes, drawn at random but the same for a
// seed and an index: a hotspot (its three entries in one update), a menu
// wiped (its three sections removed) or the title and sounds. Each is done
// through the wizard's own profile functions, and applied to an in-memory
// model of the file with the same changes, to say what the file must hold.

#include <cstdint>
#include <random>
#include <string>

#include "app/profile_app.h"
#include "project/config_file.h"
#include "project/ini_document.h"
#include "wizard/wizard_profile.h"

namespace zm::testing {

// An application object with a profile and nothing else, for a process
// that only writes the file.
class ProfileOnlyApp : public ProfileApp {
 public:
  bool InitInstance() override { return false; }
};

struct WizardWrite {
  enum class Kind { kHotspot, kEraseMenu, kSettings };
  Kind kind = Kind::kHotspot;
  wizard::HotspotEntry hotspot{};
  int32_t menu = 0;
  wizard::WizardSettings settings{};
};

inline WizardWrite DrawWrite(uint64_t seed, uint64_t index) {
  std::mt19937_64 random(seed * 0x9E3779B97F4A7C15u + index);
  auto pick = [&random](int32_t low, int32_t high) {
    return static_cast<int32_t>(low + static_cast<int64_t>(random() % (high - low + 1)));
  };
  auto text = [&](int32_t length) {
    std::string t;
    for (int32_t i = 0; i < length; ++i) t += "abc xyz.\\_-0123"[random() % 15];
    return t;
  };
  WizardWrite write;
  const int32_t roll = pick(0, 99);
  if (roll < 70) {
    write.kind = WizardWrite::Kind::kHotspot;
    write.hotspot.menu = pick(1, 5);
    write.hotspot.key = pick(1, 50);
    write.hotspot.rect = {pick(-20, 700), pick(-20, 500), pick(-20, 700), pick(-20, 500)};
    const int32_t action = pick(0, 3);
    write.hotspot.action = action == 0   ? "_menu" + std::to_string(pick(1, 40))
                           : action == 1 ? std::string()
                                         : text(pick(1, action == 2 ? 30 : 400));
    write.hotspot.quitAfterExecute = pick(0, 1) == 1;
  } else if (roll < 80) {
    write.kind = WizardWrite::Kind::kEraseMenu;
    write.menu = pick(1, 5);
  } else {
    write.kind = WizardWrite::Kind::kSettings;
    write.settings = {text(pick(0, 80)), text(pick(0, 40)), text(pick(0, 40)), text(pick(0, 40))};
  }
  return write;
}

// Through the wizard, to the file of the current application object.
inline FileResult Perform(const WizardWrite& write) {
  switch (write.kind) {
    case WizardWrite::Kind::kHotspot:
      return wizard::WriteHotspot(write.hotspot);
    case WizardWrite::Kind::kEraseMenu:
      return wizard::EraseMenu(write.menu);
    case WizardWrite::Kind::kSettings:
      return wizard::WriteSettings(write.settings);
  }
  return FileResult::Failed("no such write");
}

// The same changes, to the model.
inline void ApplyToModel(IniDocument& model, const WizardWrite& write) {
  auto apply = [&model](const auto& changes) {
    for (const ConfigChange& c : changes) {
      if (!c.key)
        model.DeleteSection(c.section);
      else if (!c.value)
        model.DeleteKey(c.section, *c.key);
      else
        model.SetValue(c.section, *c.key, *c.value);
    }
  };
  switch (write.kind) {
    case WizardWrite::Kind::kHotspot:
      apply(wizard::HotspotChanges(write.hotspot));
      break;
    case WizardWrite::Kind::kEraseMenu:
      apply(wizard::EraseMenuChanges(write.menu));
      break;
    case WizardWrite::Kind::kSettings:
      apply(wizard::SettingsChanges(write.settings));
      break;
  }
}

// The model's text once `write` is applied too.
inline std::string TextAfter(const IniDocument& model, const WizardWrite& write) {
  IniDocument after(model.Text());
  ApplyToModel(after, write);
  return after.Text();
}

}  // namespace zm::testing
