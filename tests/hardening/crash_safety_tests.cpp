// zelomar.ini under the worst that can happen to a writer: killed at any
// moment, a full disk, a read-only medium. The file always holds every
// write that returned, and the write in flight either whole or not at all;
// a write that could not be stored says why.

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/hardening/child_process.h"
#include "tests/hardening/wizard_writes.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"

namespace zm::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uint64_t kSeed = 20240611;

// Besides the edit lock's file, which stays once made.
size_t EntriesIn(const fs::path& dir) {
  size_t count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    count += entry.path().filename() != "zelomar.ini.lock";
  return count;
}

// A child that writes from `first` on until it is killed, telling the
// parent the index of every write that returned.
pid_t StartWriter(const std::string& path, uint64_t first, int& reportFd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ProfileOnlyApp app;
    wizard::UseProjectFile(path);
    for (uint64_t i = first;; ++i) {
      if (!Perform(DrawWrite(kSeed, i))) ::_exit(3);
      if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
    }
  }
  ::close(fds[1]);
  reportFd = fds[0];
  return pid;
}

TEST(KillDuringWrites, TheFileIsTheStateBeforeOrAfterTheWriteInFlight) {
  const TempDir dir("kill");
  const std::string path = (dir / "zelomar.ini").string();
  constexpr int kKills = 300;
  std::mt19937 random(3);
  IniDocument model("");  // what the file must hold
  uint64_t done = 0;      // writes stored
  int inFlightStored = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int reportFd = -1;
    const pid_t writer = StartWriter(path, done, reportFd);
    ASSERT_GT(writer, 0);
    // Every other kill comes once a write has returned, so that the run
    // gets on however slowly the machine starts processes; the others may
    // come at any moment of the writer's life.
    uint64_t index = 0;
    auto stored = [&] {
      ASSERT_EQ(index, done) << "kill " << kill;
      ApplyToModel(model, DrawWrite(kSeed, done++));
    };
    if (kill % 2 == 1 && ::read(reportFd, &index, sizeof index) == sizeof index) stored();
    ::usleep(static_cast<useconds_t>(random() % 20000));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
    while (::read(reportFd, &index, sizeof index) == sizeof index) stored();
    ::close(reportFd);

    const std::string text = ReadText(path);
    if (text == model.Text()) continue;
    const WizardWrite inFlight = DrawWrite(kSeed, done);
    ASSERT_EQ(text, TextAfter(model, inFlight))
        << "kill " << kill << ": neither before nor after write " << done;
    ApplyToModel(model, inFlight);
    ++done;
    ++inFlightStored;
  }
  // The next write clears what the last kill left behind.
  ProfileOnlyApp app;
  wizard::UseProjectFile(path);
  const WizardWrite last = DrawWrite(kSeed, done);
  ASSERT_TRUE(Perform(last));
  ApplyToModel(model, last);
  EXPECT_EQ(ReadText(path), model.Text());
  EXPECT_EQ(EntriesIn(dir.Path()), 1u);
  EXPECT_GE(done, static_cast<uint64_t>(kKills / 2));
  std::printf("%d kills, %llu writes stored, %d of them stored while the kill came\n", kKills,
              static_cast<unsigned long long>(done), inFlightStored);
}

// A child's result: 0 passed, 77 the system does not allow the set-up.
constexpr int kCannotSetUp = 77;

// Mounts a small file system of this child's own at `dir`.
bool MountOwnDisk(const fs::path& dir, const char* options) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", dir.c_str(), "tmpfs", 0, options) == 0;
}

// Writes until well past a full disk: each write is stored whole or
// refused as "the disk is full", and the file is what the model says.
int WriteOntoAFullDisk(const fs::path& folder, int reportFd) {
  const std::string path = (folder / "zelomar.ini").string();
  ProfileOnlyApp app;
  wizard::UseProjectFile(path);
  IniDocument model("");
  int stored = 0, refused = 0;
  for (uint64_t i = 0; i < 400; ++i) {
    const WizardWrite write = DrawWrite(kSeed, i);
    const FileResult result = Perform(write);
    if (result) {
      ApplyToModel(model, write);
      ++stored;
    } else if (result.reason == "the disk is full") {
      ++refused;
    } else {
      WriteReport(reportFd, "write " + std::to_string(i) + ": " + result.reason);
      return 1;
    }
    if (ReadText(path) != model.Text() || EntriesIn(folder) != 1) {
      WriteReport(reportFd, "write " + std::to_string(i) + " left the file or a temporary wrong");
      return 2;
    }
  }
  WriteReport(reportFd,
              std::to_string(stored) + " stored, " + std::to_string(refused) + " refused");
  return stored > 0 && refused > 0 ? 0 : 3;
}

TEST(FullDisk, WritesAreStoredWholeOrRefusedAndTheFileStaysWhole) {
  const TempDir dir("full-disk");
  struct Disk {
    const char* name;
    std::function<bool(const fs::path& folder)> fill;  // false: not here
  };
  const Disk disks[] = {
      {"a small tmpfs", [](const fs::path& folder) { return MountOwnDisk(folder, "size=8k"); }},
      {"the file size limit",
       [](const fs::path&) {
         std::signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{4096, 4096};
         return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
       }},
  };
  for (const Disk& disk : disks) {
    SCOPED_TRACE(disk.name);
    const fs::path folder = dir / disk.name;
    fs::create_directory(folder);
    const ChildRun run = RunInChild(
        [&](int reportFd) {
          if (!disk.fill(folder)) return kCannotSetUp;
          return WriteOntoAFullDisk(folder, reportFd);
        },
        120s);
    if (run.exitCode == kCannotSetUp) {
      std::printf("%s: not available here\n", disk.name);
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << run.report;
    std::printf("%s: %s\n", disk.name, run.report.c_str());
  }
}

TEST(ReadOnlyMedium, WritesFailWithTheReasonAndTheFileStaysWhole) {
  const TempDir dir("read-only");
  const std::string kText = "[General]\r\nTitle=On the disc\r\n";
  struct Medium {
    const char* name;
    const char* reason;
    std::function<bool(const fs::path& folder)> make;  // false: not here
  };
  const Medium media[] = {
      {"a medium mounted read-only", "the medium is read-only",
       [&](const fs::path& folder) {
         if (!MountOwnDisk(folder, "size=64k")) return false;
         WriteText(folder / "zelomar.ini", kText);
         return ::mount("tmpfs", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
       }},
      {"a folder this user may not write",
       "its folder is not writable, so the file cannot be replaced safely",
       [&](const fs::path& folder) {
         WriteText(folder / "zelomar.ini", kText);
         // Everyone may write the file, no one but its owner the folder.
         return ::chmod((folder / "zelomar.ini").c_str(), 0666) == 0 &&
                ::chmod(folder.c_str(), 0755) == 0 &&
                (::geteuid() != 0 ||
                 (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)) &&
                ::access(folder.c_str(), W_OK) != 0;
       }},
  };
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  for (const Medium& medium : media) {
    SCOPED_TRACE(medium.name);
    const fs::path folder = dir / medium.name;
    fs::create_directory(folder);
    const ChildRun run = RunInChild(
        [&](int reportFd) {
          if (!medium.make(folder)) return kCannotSetUp;
          ProfileOnlyApp app;
          wizard::UseProjectFile((folder / "zelomar.ini").string());
          const IniDocument model(kText);
          for (uint64_t i = 0; i < 20; ++i) {
            const WizardWrite write = DrawWrite(kSeed, i);
            // Removing what is not there changes nothing and succeeds.
            const bool changes = TextAfter(model, write) != kText;
            const FileResult result = Perform(write);
            if (changes ? result || result.reason != medium.reason : !result) {
              WriteReport(reportFd, "write " + std::to_string(i) + ": \"" + result.reason + "\"");
              return 1;
            }
          }
          return ReadText(folder / "zelomar.ini") == kText && EntriesIn(folder) == 1 ? 0 : 2;
        },
        60s);
    if (run.exitCode == kCannotSetUp) {
      std::printf("%s: not available here\n", medium.name);
      continue;
    }
    EXPECT_EQ(run.exitCode, 0) << run.report;
  }
}

}  // namespace
}  // namespace zm::testing
