/*
 * Checks that PosixFile::Open refuses a folder, a FIFO and a device, each with its own error
 * number, and returns at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "dib/dib_file.h"
#include "tests/support/temp_dir.h"

namespace zm {
namespace {

TEST(PosixFile, OpensRegularFilesOnlyAndNeverWaits) {
  const testing::TempDir dir("dib_file_tests");
  const std::string fifo = dir / "menu1.bmp";
  // Nobody ever writes to this FIFO, so a blocking open for reading would hang the test here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    std::string path;
    int error;
  };
  for (const Case& c : {Case{"/", EISDIR}, Case{fifo, ENODEV}, Case{"/dev/null", ENODEV}}) {
    PosixFile file;
    int error = 0;
    EXPECT_FALSE(file.Open(c.path, &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
}

}  // namespace
}  // namespace zm
