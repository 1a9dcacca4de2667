// A file system without locks (flock fails with ENOLCK, as on some network
// mounts): this program's own flock stands in for the system's, so every
// lock the product code tries fails the way such a mount makes it fail.

#include <sys/file.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "project/config_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}

namespace zm {
namespace {

TEST(FileSystemWithoutLocks, ChangesAreRefusedNeverMadeUnlocked) {
  const testing::TempDir dir("no-locks");
  const std::string path = (dir / "zelomar.ini").string();
  testing::WriteText(path, "[S]\r\nk=v\r\n");
  ConfigFile config(path);
  const std::string reason =
      "its file system cannot lock files, so another program's changes could be lost";
  EXPECT_EQ(config.Apply(std::vector<ConfigChange>{{"S", "k", "w"}}).reason, reason);
  EXPECT_EQ(config.DeleteFile().reason, reason);
  EXPECT_EQ(testing::ReadText(path), "[S]\r\nk=v\r\n");
  EXPECT_EQ(config.ReadValue("S", "k", ""), "v");  // reads need no lock
}

}  // namespace
}  // namespace zm
