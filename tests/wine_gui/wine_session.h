#pragma once
// The real-window harness (tests/gui) with Windows programs run by Wine:
// one Wine prefix for all tests (made once, slowly), the Windows build's
// folder, and a session under openbox (Wine's windows get the keyboard
// only from a window manager).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/gui/gui_harness.h"
#include "tests/support/temp_dir.h"

namespace winetest {

using namespace std::chrono_literals;

// Where the Windows programs are: $ZELOMAR_WINDOWS_BUILD, else the build's default.
inline std::string WindowsBuild() {
  const char* dir = std::getenv("ZELOMAR_WINDOWS_BUILD");
  return dir && *dir ? dir : ZELOMAR_WINDOWS_BUILD_DEFAULT;
}

// What Wine needs: the shared prefix, no debug chatter, and no offer to
// install Mono or Gecko.
inline guitest::Env WineEnv(guitest::Env extra = {}) {
  extra.emplace("WINEPREFIX", ZELOMAR_WINE_PREFIX);
  extra.emplace("WINEDEBUG", "-all");
  extra.emplace("WINEDLLOVERRIDES", "mscoree,mshtml=");
  return extra;
}

// Makes the prefix the first time (about half a minute); empty when it is
// ready, else why not.
inline std::string EnsurePrefix() {
  if (std::filesystem::exists(std::string(ZELOMAR_WINE_PREFIX) + "/system.reg")) return {};
  const guitest::CommandResult made =
      guitest::RunCommand({ZELOMAR_WINE, "wineboot", "-i"}, WineEnv({{"DISPLAY", ""}}), 300s);
  // Wine's server writes the registry files only once it has been idle for
  // a few seconds after wineboot ends.
  const auto ready = [] {
    return std::filesystem::exists(std::string(ZELOMAR_WINE_PREFIX) + "/system.reg");
  };
  if (made.status == 0 && guitest::WaitUntil(ready, 120s)) return {};
  return "wineboot could not make the prefix " + std::string(ZELOMAR_WINE_PREFIX) + " (status " +
         std::to_string(made.status) + ")";
}

class WineSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { prefixError_ = EnsurePrefix(); }

  void SetUp() override {
    ASSERT_TRUE(prefixError_.empty()) << prefixError_;
    x_ = std::make_unique<guitest::XSession>(guitest::XSession::Options{.windowManager = true});
    ASSERT_TRUE(x_->Ready()) << x_->Error();
  }

  // Copies a program of the Windows build into the test's folder.
  void CopyProgram(const std::string& relative, const std::string& name) {
    const std::string from = WindowsBuild() + "/" + relative;
    ASSERT_TRUE(std::filesystem::exists(from))
        << from << " is missing: build it with scripts/build.sh windows";
    std::filesystem::copy_file(from, dir_ + "/" + name);
  }

  // Runs a Windows program under Wine on this session's display.
  guitest::Process StartWine(const std::vector<std::string>& argv, const std::string& cwd,
                             const std::string& output, const guitest::Env& env = {}) {
    std::vector<std::string> command{ZELOMAR_WINE};
    command.insert(command.end(), argv.begin(), argv.end());
    return x_->Start(command, WineEnv(env), cwd, output);
  }

  static inline std::string prefixError_;
  zm::testing::TempDir temp_{"wine"};
  const std::string dir_ = temp_.Path().string();
  std::unique_ptr<guitest::XSession> x_;
};

}  // namespace winetest
