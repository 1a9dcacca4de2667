#include "project/edit_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "project/config_file.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace zm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Another program holding an flock on `path` until it is done: it lets go
// after `holdFor`, or never (stopped, as a writer stopped in a debugger or
// by Ctrl+Z) when holdFor is zero.
class LockHolder {
 public:
  LockHolder(const fs::path& path, std::chrono::milliseconds holdFor) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a folder, or a lock file
      if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (::write(fds[1], "x", 1) != 1) ::_exit(1);
      if (holdFor.count() == 0) ::raise(SIGSTOP);
      ::usleep(static_cast<useconds_t>(holdFor.count() * 1000));
      ::_exit(0);
    }
    ::close(fds[1]);
    char c = 0;
    locked_ = pid_ > 0 && ::read(fds[0], &c, 1) == 1;
    ::close(fds[0]);
  }
  ~LockHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  bool locked_ = false;
};

class EditLockTest : public ::testing::Test {
 protected:
  void TearDown() override { ::chmod(dir_.Path().c_str(), 0700); }

  testing::TempDir dir_{"edit-lock"};
  std::string path_ = (dir_ / "zelomar.ini").string();
};

TEST_F(EditLockTest, AWriterWaitsABoundedTimeForAnotherAndSaysWhatItWaitsFor) {
  struct Case {
    const char* name;
    std::chrono::milliseconds holdFor;  // 0: a writer stopped while it holds the lock
    const char* reason;                 // of the edit, "" when it succeeds
  };
  const Case cases[] = {
      {"a writer that finishes", 600ms, ""},
      {"a writer that is stopped", 0ms,
       "another program has held its lock file zelomar.ini.lock for 5 seconds without "
       "finishing its change"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteText(path_, "[S]\r\nk=v\r\n");
    const LockHolder holder(path_ + ".lock", c.holdFor);
    ASSERT_TRUE(holder.Locked());
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    const FileResult result = ConfigFile(path_).Apply(std::vector<ConfigChange>{{"S", "k", "w"}});
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(testing::ReadText(path_), *c.reason ? "[S]\r\nk=v\r\n" : "[S]\r\nk=w\r\n");
    EXPECT_NE(said.find(path_ +
                        ": waiting up to 5 seconds for another program to finish "
                        "changing it (it holds " +
                        path_ + ".lock)"),
              std::string::npos)
        << said;
    EXPECT_GE(waited, c.holdFor.count() ? c.holdFor : kEditLockWait);
  }
}

TEST_F(EditLockTest, DeletingTheFileTakesTheSameLock) {
  testing::WriteText(path_, "[S]\r\nk=v\r\n");
  const LockHolder holder(path_ + ".lock", 0ms);
  ASSERT_TRUE(holder.Locked());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ConfigFile(path_).DeleteFile().reason,
            "another program has held its lock file zelomar.ini.lock for 5 seconds without "
            "finishing its change");
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::exists(path_));
}

// A lock on the folder, as another user or an older writer may hold, is
// not the edit lock: it never holds an edit up.
TEST_F(EditLockTest, ALockOnTheFolderDoesNotHoldAnEditUp) {
  testing::WriteText(path_, "[S]\r\nk=v\r\n");
  const LockHolder holder(dir_.Path(), 0ms);
  ASSERT_TRUE(holder.Locked());
  EXPECT_EQ(testing::InChild([&] {
              ::alarm(20);  // a hang fails the test instead of stopping it
              return ConfigFile(path_).WriteValue("S", "k", "w") ? 0 : 1;
            }),
            0);
  EXPECT_EQ(testing::ReadText(path_), "[S]\r\nk=w\r\n");
}

// A folder its user may write but not list: its lock file still locks,
// so two writers there lose nothing.
TEST_F(EditLockTest, TwoWritersInAFolderTheyMayWriteButNotListLoseNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  ASSERT_EQ(::chown(dir_.Path().c_str(), testing::kNobody, testing::kNobody), 0);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0300), 0);
  constexpr int kKeys = 60;
  std::vector<pid_t> writers;
  for (const char* section : {"A", "B"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!testing::BecomeNobody()) ::_exit(2);
      ConfigFile config(path_);
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) ok &= config.WriteValue(section, std::to_string(k), "v");
      ::_exit(ok ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ConfigFile config(path_);
  int found = 0;
  for (const char* section : {"A", "B"})
    for (int k = 0; k < kKeys; ++k)
      found += config.ReadValue(section, std::to_string(k), "") == "v";
  EXPECT_EQ(found, 2 * kKeys);
}

// The lock file is open for writing (an exclusive flock on NFS needs it),
// and its lock still keeps out a second open file, in this process or
// another.
TEST_F(EditLockTest, TheLockFileIsOpenForWritingAndItsLockExcludesASecondWriter) {
  const std::string lockPath = EditLockPathFor(path_);
  const auto noop = [] {};
  auto first = std::make_unique<LockFileHandle>();
  ASSERT_EQ(first->Open(lockPath).outcome, LockFileHandle::Outcome::kTaken);
  ASSERT_EQ(first->Lock(100ms, 50ms, noop).outcome, LockFileHandle::Outcome::kTaken);
  int modes = 0, opened = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path(), ec) != fs::path(lockPath)) continue;
    ++opened;
    modes = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFL) & O_ACCMODE;
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(modes, O_RDWR);

  LockFileHandle second;
  ASSERT_EQ(second.Open(lockPath).outcome, LockFileHandle::Outcome::kTaken);
  EXPECT_EQ(second.Lock(100ms, 50ms, noop).outcome, LockFileHandle::Outcome::kBusy);
  EXPECT_EQ(testing::InChild([&] {
              LockFileHandle other;
              return other.Open(lockPath).outcome == LockFileHandle::Outcome::kTaken &&
                             other.Lock(100ms, 50ms, [] {}).outcome ==
                                 LockFileHandle::Outcome::kBusy
                         ? 0
                         : 1;
            }),
            0);
  first.reset();
  EXPECT_EQ(second.Lock(1000ms, 500ms, noop).outcome, LockFileHandle::Outcome::kTaken);
}

// A lock file another user made, which this one may only read, still locks.
TEST_F(EditLockTest, ALockFileThisUserMayOnlyReadStillLocks) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  const std::string lockPath = EditLockPathFor(path_);
  testing::WriteText(path_, "[S]\r\nk=v\r\n");
  testing::WriteText(lockPath, "");
  ASSERT_EQ(::chmod(lockPath.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);
  EXPECT_EQ(testing::InChild([&] {
              if (!testing::BecomeNobody()) return 2;
              LockFileHandle handle;
              return handle.Open(lockPath).outcome == LockFileHandle::Outcome::kTaken &&
                             handle.Lock(100ms, 50ms, [] {}).outcome ==
                                 LockFileHandle::Outcome::kTaken
                         ? 0
                         : 1;
            }),
            0);
}

// Whatever stands in the lock file's place, no edit waits on it or goes
// ahead without the lock.
TEST_F(EditLockTest, ALockFileThatIsNoFileRefusesTheChange) {
  struct Case {
    const char* name;
    void (*make)(const std::string& lockPath);
    const char* why;
  };
  const Case cases[] = {
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       "it is not a regular file"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "Is a directory"},
      {"a symbolic link", [](const std::string& p) { fs::create_symlink("elsewhere", p); },
       "it is a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteText(path_, "[S]\r\nk=v\r\n");
    fs::remove_all(path_ + ".lock");
    c.make(path_ + ".lock");
    const std::string reason =
        std::string("its lock file zelomar.ini.lock cannot be made or opened: ") + c.why;
    EXPECT_EQ(testing::InChild([&] {
                ::alarm(20);  // a hang fails the test instead of stopping it
                ConfigFile config(path_);
                return config.Apply(std::vector<ConfigChange>{{"S", "k", "w"}}).reason == reason &&
                               config.DeleteFile().reason == reason
                           ? 0
                           : 1;
              }),
              0);
    EXPECT_EQ(testing::ReadText(path_), "[S]\r\nk=v\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
  }
}

TEST(EditLockPath, IsTheFileNameWithLockAppended) {
  EXPECT_EQ(EditLockPathFor("/media/cd/zelomar.ini"), "/media/cd/zelomar.ini.lock");
  EXPECT_EQ(EditLockPathFor("project.ini"), "project.ini.lock");
}

}  // namespace
}  // namespace zm
