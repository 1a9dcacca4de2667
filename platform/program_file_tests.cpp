// What starts a program file: ELF headers of every class and byte order,
// and the headers the kernel refuses. The #! line is tested through the
// launch plans (launcher_tests.cpp).
#include "platform/program_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/elf_file.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using zm::testing::MakeElf;

// Each test gets its own fixture, so its own temporary folder; calls to Read within one test reuse
// a single file name there.
class ProgramFileTest : public ::testing::Test {
 protected:
  ProgramFile Read(const std::string& bytes) const {
    const fs::path path = dir_ / "program";
    // The stream is an unnamed temporary, destroyed at the end of this statement, which flushes
    // and closes the file before ReadProgramFile opens it. A named stream could still hold the
    // bytes in its buffer. Truncating keeps a shorter program from ending in the tail of the one
    // before.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return ReadProgramFile(path.string());
  }
  zm::testing::TempDir dir_{"program-file"};
};

TEST_F(ProgramFileTest, ReadsTheLoaderOfEveryClassAndByteOrder) {
  for (int bits : {32, 64}) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(std::to_string(bits) + (bigEndian ? " bits, big-endian" : " bits"));
      const ProgramFile dynamic = Read(MakeElf({bits, bigEndian, "/lib/ld-test.so.1"}));
      EXPECT_EQ(dynamic.kind, ProgramFile::Kind::kElf);
      EXPECT_EQ(dynamic.interpreter, "/lib/ld-test.so.1");
      EXPECT_FALSE(dynamic.damaged);
      // Without a loader the interpreter is empty but the file is not damaged; callers need both
      // fields to tell a static program from a broken one.
      const ProgramFile statically = Read(MakeElf({bits, bigEndian, std::nullopt}));
      EXPECT_EQ(statically.kind, ProgramFile::Kind::kElf);
      EXPECT_EQ(statically.interpreter, "");
      EXPECT_FALSE(statically.damaged);
    }
  }
}

TEST_F(ProgramFileTest, AHeaderTheKernelRefusesIsDamaged) {
  using namespace zm::testing;
  const std::string good = MakeElf({64, false, "/lib/ld-test.so.1"});
  // Overwrites bytes in place and keeps the length, so a case fails for the changed field and not
  // for a shifted layout.
  auto spoiled = [&good](size_t at, std::string with) {
    return good.substr(0, at) + with + good.substr(at + with.size());
  };
  // The single NULs are built as std::string(1, '\0') because a "\0" literal would convert to an
  // empty string and leave the file unspoiled. The file is little-endian, so byte 7 of the table
  // offset is its highest and makes the offset enormous. The loader's name ends the file: 17
  // characters and a NUL, the 18 bytes blanked for the empty name.
  const std::pair<const char*, std::string> cases[] = {
      {"cut in the file header", good.substr(0, 40)},
      {"cut in the program headers", good.substr(0, 100)},
      {"cut in the loader's name", good.substr(0, good.size() - 4)},
      {"class 3", spoiled(4, "\x03")},
      {"byte order 0", spoiled(5, std::string(1, '\0'))},
      {"a relocatable object", spoiled(kElf64TypeAt, "\x01")},
      {"program headers of the wrong size", spoiled(kElf64EntrySizeAt, "\x37")},
      {"no program headers", spoiled(kElf64EntryCountAt, std::string(1, '\0'))},
      {"program headers past the end", spoiled(kElf64TableAt + 7, "\x01")},
      {"a loader name without its NUL", good.substr(0, good.size() - 1) + "x"},
      {"an empty loader name", good.substr(0, good.size() - 18) + std::string(18, '\0')},
      {"just the magic",
       "\x7F"
       "ELF"},
  };
  for (const auto& [name, bytes] : cases) {
    const ProgramFile file = Read(bytes);
    // The magic alone decides the kind, so even a four-byte file stays kElf; damage is reported
    // beside it, and no partial loader name may leak out.
    EXPECT_EQ(file.kind, ProgramFile::Kind::kElf) << name;
    EXPECT_TRUE(file.damaged) << name;
    EXPECT_EQ(file.interpreter, "") << name;
  }
}

TEST_F(ProgramFileTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0755), 0);  // must not wait for a writer
  fs::create_directory(dir_ / "folder");
  for (const char* name : {"pipe", "folder", "missing"})
    EXPECT_EQ(ReadProgramFile((dir_ / name).string()).kind, ProgramFile::Kind::kOther) << name;
  // The counterpart to the loop above: regular files are read, and their first bytes choose the
  // kind.
  EXPECT_EQ(Read("#!/bin/sh\n").kind, ProgramFile::Kind::kScript);
  EXPECT_EQ(Read("text").kind, ProgramFile::Kind::kOther);
}

}  // namespace
}  // namespace platform
