/*
 * Runs the ini file's reads, edits, restores and deletions against real files in a temporary
 * folder and compares the bytes on disk. Reads come from a cached parse while writes start from
 * the disk, so several tests change the file behind the object's back and then look at both.
 * Failures are provoked for real, through permissions, a size limit, links and special files, and
 * the old file must survive them. Where the user matters, the write runs in a child process that
 * gives up root, and a test skips itself when the user or the file system does not suit it.
 */
#include "project/config_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "project/edit_lock.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

using testing::BecomeNobody;
using testing::InChild;
using testing::kNobody;

// The ini file does not exist when a test begins; a test that needs one stores it first.
class ConfigFileTest : public ::testing::Test {
 protected:
  // Some tests take write permission from the folder; it is given back so
  // the folder can be removed.
  void TearDown() override { ::chmod(dir_.Path().c_str(), 0700); }

  std::string Contents() const { return testing::ReadText(path_); }
  // Writes past any ConfigFile, and so also plays the part of another program: an object that has
  // already read the file keeps serving its old parse afterwards.
  void Store(const std::string& bytes) const { testing::WriteText(path_, bytes); }
  // Besides the edit lock's file, which stays once made.
  size_t EntriesInDir() const {
    // After a write the tests expect 1, the ini file itself. A temporary copy left behind would
    // make it 2.
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path()))
      count += entry.path().filename() != "zelomar.ini.lock";
    return count;
  }

  // Must stay above path_: members are initialised in the order of declaration, and path_ is built
  // from this one.
  testing::TempDir dir_{"config-file"};
  std::string path_ = (dir_ / "zelomar.ini").string();
};

TEST_F(ConfigFileTest, AbsentFileReadsDefaultsAndFirstWriteCreatesIt) {
  ConfigFile config(path_);
  EXPECT_EQ(config.ReadValue("General", "Title", "Change this  "), "Change this");
  EXPECT_FALSE(fs::exists(path_));
  // Deleting what is not there succeeds and creates nothing.
  EXPECT_TRUE(config.DeleteSection("Rectangles1"));
  EXPECT_TRUE(config.DeleteKey("General", "Title"));
  // Both deletions end as unchanged edits, so `changed` stays false and no file is put in place.
  EXPECT_FALSE(fs::exists(path_));

  EXPECT_TRUE(config.WriteValue("App", "key", "string"));
  EXPECT_EQ(Contents(), "[App]\r\nkey=string\r\n");
  // Lookups ignore letter case, while the file keeps the spelling of the write that made the
  // entry.
  EXPECT_EQ(config.ReadValue("app", "KEY", ""), "string");
  EXPECT_EQ(EntriesInDir(), 1u);  // no temporary file left behind
}

TEST_F(ConfigFileTest, AnUpdateTellsTheBytesAroundItAndRestoreTakesItBackOnlyOverThem) {
  ConfigFile config(path_);
  const ConfigChange first[] = {{"App", "key", "one"}};
  FileUpdate created;
  ASSERT_TRUE(config.Apply(first, created));
  EXPECT_EQ(created.before, std::nullopt);  // there was no file
  EXPECT_EQ(created.after, "[App]\r\nkey=one\r\n");

  const ConfigChange second[] = {{"App", "key", "two"}};
  FileUpdate changed;
  ASSERT_TRUE(config.Apply(second, changed));
  EXPECT_EQ(changed.before, created.after);

  // Another program's change since is never overwritten.
  Store("[App]\r\nkey=theirs\r\n");
  // The restore expects the bytes with "two" and finds "theirs", so it refuses before anything is
  // replaced.
  const FileResult refused = config.Restore(changed.after, changed.before);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "the file was changed by another program since");
  EXPECT_EQ(Contents(), "[App]\r\nkey=theirs\r\n");

  // With the expected bytes back, the same restore goes through. The older update can then be
  // undone in its turn; its `before` is nullopt, which deletes the file instead of leaving an
  // empty one.
  Store(*changed.after);
  ASSERT_TRUE(config.Restore(changed.after, changed.before));
  EXPECT_EQ(config.ReadValue("App", "key", ""), "one");
  ASSERT_TRUE(config.Restore(created.after, created.before));
  EXPECT_FALSE(fs::exists(path_));
  // Swapping the two states redoes the step. An absent file reads as no bytes, which is what an
  // expected nullopt is compared as, so the file is created again.
  ASSERT_TRUE(config.Restore(std::nullopt, created.after));
  EXPECT_EQ(Contents(), "[App]\r\nkey=one\r\n");
}

TEST_F(ConfigFileTest, WritesKeepEveryOtherByte) {
  // Bare line feeds, blanks around the '=', quotes and a last line without an end give the write
  // plenty to disturb.
  Store("; hand notes\n[General]\nTitle = \"My CD\" \n\n[Debug]\nLogging=TRUE");
  ConfigFile config(path_);
  EXPECT_EQ(config.ReadValue("general", "title", ""), "My CD");
  EXPECT_TRUE(config.WriteValue("General", "Title", "Other"));
  EXPECT_TRUE(config.WriteValue("PassOverSound", "1", "chimes.wav"));
  // The Title line alone is rewritten, with "\r\n", while its neighbours keep "\n". The last line
  // had no end and gets one, as the new section's header would otherwise be glued to "TRUE".
  EXPECT_EQ(Contents(),
            "; hand notes\n[General]\nTitle=Other\r\n\n[Debug]\nLogging=TRUE\r\n"
            "[PassOverSound]\r\n1=chimes.wav\r\n");
  EXPECT_EQ(config.ReadValue("General", "Title", ""), "Other");
  EXPECT_EQ(config.ReadValue("Debug", "Logging", ""), "TRUE");
}

TEST_F(ConfigFileTest, ReadsComeFromOneParseUntilReloadOrOwnWrite) {
  Store("[S]\r\nk=one\r\n");
  ConfigFile config(path_);
  EXPECT_EQ(config.ReadValue("S", "k", ""), "one");
  Store("[S]\r\nk=three\r\n");
  EXPECT_EQ(config.ReadValue("S", "k", ""), "one");
  config.Reload();
  EXPECT_EQ(config.ReadValue("S", "k", ""), "three");
  // A write edits what is on disk, not what was read before.
  Store("[S]\r\nk=four\r\nhand=made\r\n");
  EXPECT_TRUE(config.WriteValue("S", "k2", "v"));
  EXPECT_EQ(Contents(), "[S]\r\nk=four\r\nhand=made\r\nk2=v\r\n");
  // The write dropped the cached parse, so the other program's "four" shows without a Reload().
  EXPECT_EQ(config.ReadValue("S", "k", ""), "four");
  fs::remove(path_);
  config.Reload();
  EXPECT_EQ(config.ReadValue("S", "k", "gone"), "gone");
}

TEST_F(ConfigFileTest, SnapshotStaysValidWhileHeld) {
  Store("[S]\r\nk=one\r\n");
  ConfigFile config(path_);
  auto snapshot = config.Snapshot();
  EXPECT_EQ(config.Snapshot(), snapshot);  // no second parse
  EXPECT_TRUE(config.WriteValue("S", "k", "two"));
  // The write only let go of the cache's own reference. The one held here keeps the old parse
  // alive and unchanged, while new reads get a fresh one.
  EXPECT_EQ(snapshot->Get("S", "k", ""), "one");
  EXPECT_EQ(config.Snapshot()->Get("S", "k", ""), "two");
}

TEST_F(ConfigFileTest, RefusedValuesLeaveTheFileAlone) {
  Store("[S]\r\nk=v\r\n");
  ConfigFile config(path_);
  // Stored as it stands, this value would end its own line and bring in a section [Evil] with a
  // key of its own.
  EXPECT_FALSE(config.WriteValue("S", "k", "x\r\n[Evil]\r\ny=z"));
  EXPECT_FALSE(config.WriteValue("S", "k", "x\ny"));
  // A ']' would close the header early, and a '=' would end the key early, so neither name could
  // be found again as written.
  EXPECT_FALSE(config.WriteValue("S]", "k", "v"));
  EXPECT_FALSE(config.WriteValue("S", "k=", "v"));
  EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(config.ReadValue("Evil", "y", "none"), "none");
}

TEST_F(ConfigFileTest, ValuesReadCutTo4095Bytes) {
  ConfigFile config(path_);
  std::string longValue(5000, 'a');
  // A value over the limit is not refused when written; it comes back shortened when read.
  ASSERT_TRUE(config.WriteValue("S", "k", longValue));
  EXPECT_EQ(config.ReadValue("S", "k", ""), std::string(4095, 'a'));
}

TEST_F(ConfigFileTest, FailedWriteKeepsOldFileAndLeavesNoTemporary) {
  // This makes 5 + 2 + 200 + 2 = 209 bytes, far above the limit of 64 set below, so a new copy
  // cannot be written whole.
  const std::string old = "[S]\r\nk=" + std::string(200, 'v') + "\r\n";
  Store(old);
  ConfigFile config(path_);
  // The file size limit makes the temporary file's write fail, even for root.
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the limit raises SIGXFSZ, which ends the process by default. Once it is ignored, the
  // write returns an error that the code under test can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  // Only the soft limit goes down. An unprivileged process could not raise a lowered hard limit
  // again.
  limited.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The outcomes are kept and judged after the limit is lifted, because it applies to every file
  // this process writes, a redirected test log included.
  bool written = config.WriteValue("S", "k2", "new");
  const std::vector<ConfigChange> batch = {{"S", "k2", "new"}};
  FileResult applied = config.Apply(batch);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(applied.reason, "the disk is full");
  EXPECT_EQ(Contents(), old);
  EXPECT_EQ(EntriesInDir(), 1u);
  // EditFile dropped the cache before the write failed, so this answer comes from the file on
  // disk.
  EXPECT_EQ(config.ReadValue("S", "k2", "none"), "none");
}

TEST_F(ConfigFileTest, ReadOnlyDirectoryFailsTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  Store("[S]\r\nk=v\r\n");
  ConfigFile config(path_);
  // The file stays readable and writable, but its folder takes no new entry, so the copy that
  // should replace it cannot be made.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0500), 0);
  EXPECT_FALSE(config.WriteValue("S", "k", "w"));
  EXPECT_FALSE(config.DeleteSection("S"));
  ::chmod(dir_.Path().c_str(), 0700);
  EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ConfigFileTest, UnreadableTargetIsNeverReplaced) {
  // A folder under the file's name can be found but not read as a file. A read falls back to the
  // default, but a write must not take the failure for an empty file and build a new one from it.
  fs::create_directory(path_);
  ConfigFile config(path_);
  EXPECT_FALSE(config.WriteValue("S", "k", "v"));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(config.ReadValue("S", "k", "d"), "d");
}

TEST_F(ConfigFileTest, ReadOnlyFileIsNeverReplaced) {
  Store("[S]\r\nk=v\r\n");
  // Putting a new copy in place needs write permission on the folder, not on the file, so the
  // file's own mode has to be looked at separately. The refusal is expected for root too, hence no
  // skip here.
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  ConfigFile config(path_);
  EXPECT_FALSE(config.WriteValue("S", "k", "w"));
  EXPECT_FALSE(config.DeleteSection("S"));
  // Deleting it is refused the same way.
  EXPECT_EQ(config.DeleteFile().reason, "the file is marked read-only");
  EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(EntriesInDir(), 1u);
}

// A file anyone may write in a folder this user may not: replacing it
// needs the folder, and the reason says so rather than blame the file.
TEST_F(ConfigFileTest, AFolderThisUserMayNotWriteIsTheReason) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  Store("[S]\r\nk=v\r\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0666), 0);
  // Other users may enter the folder and open the file, but may not add or remove entries.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  // The child answers through its exit code: 2 when it could not give up root, 1 when a result
  // differs, 0 when all is as expected. A failed EXPECT inside the child would be recorded in its
  // own memory and lost to this process.
  EXPECT_EQ(InChild([&] {
              if (!BecomeNobody()) return 2;
              ConfigFile config(path_);
              const bool ok =
                  config.Apply(std::vector<ConfigChange>{{"S", "k", "w"}}).reason ==
                      "its folder is not writable, so the file cannot be replaced safely" &&
                  config.DeleteFile().reason ==
                      "its folder is not writable, so the file cannot be deleted" &&
                  config.DeleteSection("Absent");  // changing nothing still succeeds
              return ok ? 0 : 1;
            }),
            0);
  EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
}

// An access control list entry for another user, as a setfacl would make
// it (user::rw- user:nobody:rw- group::r-- mask::rw- other::r--).
std::string AccessListGivingNobodyWrite() {
  // The raw value of the attribute is a 4-byte version followed by 8 bytes per entry (tag,
  // permissions, id), here 4 + 5 * 8 = 44 bytes.
  std::string bytes;
  // Appends the number's lowest byte first, whatever the machine's own byte order: le(2, 4) gives
  // 02 00 00 00.
  auto le = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  le(2, 4);  // version
  // The id in entries that name no particular user or group.
  const uint32_t kAnyone = 0xffffffff;
  // The order matters: the kernel refuses a list whose entries are not sorted by kind, and also
  // one that names a user but has no mask entry.
  const struct {
    uint16_t tag, perm;
    uint32_t id;
  } entries[] = {{0x01, 6, kAnyone},
                 {0x02, 6, kNobody},
                 {0x04, 4, kAnyone},
                 {0x10, 6, kAnyone},
                 {0x20, 4, kAnyone}};
  for (const auto& e : entries) {
    le(e.tag, 2);
    le(e.perm, 2);
    le(e.id, 4);
  }
  return bytes;
}

std::string Attribute(const std::string& path, const char* name) {
  // Large enough for the values used here, of which the access list is the longest. A value over
  // 256 bytes would make getxattr fail and look like an absent one.
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  // Built with its size, as the access list contains zero bytes at which a plain C string would
  // end.
  return size < 0 ? "(none)" : std::string(value, static_cast<size_t>(size));
}

TEST_F(ConfigFileTest, ExtendedAttributesAndTheAccessListGoToTheNewCopy) {
  Store("[S]\r\nk=v\r\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  const std::string list = AccessListGivingNobodyWrite();
  // The 7 is the length of "scanner" without its closing NUL.
  if (::setxattr(path_.c_str(), "user.origin", "scanner", 7, 0) != 0 ||
      ::setxattr(path_.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no extended attributes or access lists";
  ASSERT_TRUE(ConfigFile(path_).WriteValue("S", "k", "w"));
  EXPECT_EQ(Contents(), "[S]\r\nk=w\r\n");
  EXPECT_EQ(Attribute(path_, "user.origin"), "scanner");
  EXPECT_EQ(Attribute(path_, "system.posix_acl_access"), list);
  // The file was made 0644, yet 0664 is right: with an access list the group bits show the mask,
  // here rw-, so setting the list had already raised them.
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all, static_cast<fs::perms>(0664));
  if (::geteuid() != 0) return;
  // The user the list lets write may still write the file.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  EXPECT_EQ(InChild([&] { return BecomeNobody() && ::access(path_.c_str(), W_OK) == 0 ? 0 : 1; }),
            0);
}

// An attribute only a privileged user may set cannot go to the copy an
// unprivileged owner makes: the change is refused, the file kept.
TEST_F(ConfigFileTest, AnAttributeThatCannotBeCarriedOverRefusesTheChange) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to set a privileged attribute";
  Store("[S]\r\nk=v\r\n");
  if (::setxattr(path_.c_str(), "security.zelomar-test", "x", 1, 0) != 0)
    GTEST_SKIP() << "this file system keeps no security attributes";
  // With both file and folder handed to the unprivileged user, neither ownership nor the folder's
  // permissions can be what stops the change.
  ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chown(dir_.Path().c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(InChild([&] {
              if (!BecomeNobody()) return 2;
              const FileResult result =
                  ConfigFile(path_).Apply(std::vector<ConfigChange>{{"S", "k", "w"}});
              return result.reason ==
                             "its extended attribute security.zelomar-test cannot be carried "
                             "over to a new copy: permission denied"
                         ? 0
                         : 1;
            }),
            0);
  EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
  EXPECT_EQ(Attribute(path_, "security.zelomar-test"), "x");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ConfigFileTest, WriteKeepsFileMode) {
  Store("[S]\r\nk=v\r\n");
  // Under a umask of 022 a new file would get 0644, so a copy that did not take over the old mode
  // would be noticed.
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  ConfigFile config(path_);
  ASSERT_TRUE(config.WriteValue("S", "k", "w"));
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ConfigFileTest, ApplyStoresAWholeBatchOrNothing) {
  Store("[Rectangles2]\r\n1=1,2,3,4\r\n[Executable2]\r\n1=old\r\n");
  ConfigFile config(path_);
  // The bad change stands in the middle. A batch stored one change at a time would already have
  // replaced the rectangle when it came to the line break.
  const std::vector<ConfigChange> refused = {
      {"Rectangles2", "1", "5,6,7,8"},
      {"Executable2", "1", "two\r\nlines"},
      {"QuitAfterExecute2", "1", "TRUE"},
  };
  FileResult result = config.Apply(refused);
  EXPECT_FALSE(result);
  EXPECT_NE(result.reason, "");
  EXPECT_EQ(Contents(), "[Rectangles2]\r\n1=1,2,3,4\r\n[Executable2]\r\n1=old\r\n");

  // The first change has neither key nor value and removes the section with its header. The second
  // has a key but no value and removes that entry alone, which is why an empty [Executable2]
  // remains in the expected text.
  const std::vector<ConfigChange> batch = {
      {"Rectangles2", std::nullopt, std::nullopt},
      {"Executable2", "1", std::nullopt},
      {"Rectangles3", "1", "5,6,7,8"},
      {"Executable3", "1", "setup.exe"},
  };
  EXPECT_TRUE(config.Apply(batch));
  EXPECT_EQ(Contents(),
            "[Executable2]\r\n[Rectangles3]\r\n1=5,6,7,8\r\n[Executable3]\r\n1=setup.exe\r\n");
  EXPECT_EQ(config.ReadValue("Rectangles3", "1", ""), "5,6,7,8");
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ConfigFileTest, FailuresSayWhy) {
  ConfigFile config(path_);
  const std::vector<ConfigChange> change = {{"S", "k", "w"}};
  Store("[S]\r\nk=v\r\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  EXPECT_EQ(config.Apply(change).reason, "the file is marked read-only");
  ::chmod(path_.c_str(), 0644);
  fs::remove(path_);
  fs::create_directory(path_);
  // An edit has to read the old bytes first, so its reason says that the reading failed; the
  // deletion gives the bare reason.
  EXPECT_EQ(config.Apply(change).reason, "it cannot be read: it is not a regular file");
  EXPECT_EQ(config.DeleteFile().reason, "it is not a regular file");
  // These two wordings are checked from the error number alone, without a disk in that state.
  EXPECT_EQ(DescribeFileError(ENOSPC), "the disk is full");
  EXPECT_EQ(DescribeFileError(EROFS), "the medium is read-only");
}

TEST_F(ConfigFileTest, DeleteFileRemovesItAndReadsFallBack) {
  ConfigFile config(path_);
  ASSERT_TRUE(config.WriteValue("General", "Title", "T"));
  EXPECT_EQ(config.ReadValue("General", "Title", ""), "T");
  EXPECT_TRUE(config.DeleteFile());
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_EQ(config.ReadValue("General", "Title", "d"), "d");
  EXPECT_TRUE(config.DeleteFile());  // already gone: nothing left to clear
}

// Another program holds the lock, replaces the file and lets go while a
// restore that deletes (undo of the step that made the file, redo of a
// Clear) waits: its file stays.
TEST_F(ConfigFileTest, ADeletingRestoreThatWaitedForTheLockLeavesAnotherProgramsFile) {
  // The main thread leaves this object alone between starting the thread and joining it, since
  // ConfigFile is not thread-safe.
  ConfigFile config(path_);
  const ConfigChange first[] = {{"App", "key", "one"}};
  FileUpdate created;
  ASSERT_TRUE(config.Apply(first, created));
  FileResult restored;
  // Kept in an optional so that reset() can let the lock go in the middle of the test.
  std::optional<EditLock> theirs(std::in_place, path_);
  ASSERT_TRUE(theirs->Held());
  std::thread undo([&] { restored = config.Restore(created.after, created.before); });
  // Gives the restore time to reach the lock and wait there. Should it start later than that, it
  // finds the changed file and refuses all the same, so a slow machine cannot make the test fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Store("[App]\r\nkey=theirs\r\n");
  // Let go only after the file has been replaced. A restore that had compared the bytes before it
  // waited would still take the file for its own and delete it.
  theirs.reset();
  undo.join();
  EXPECT_FALSE(restored);
  EXPECT_EQ(restored.reason, "the file was changed by another program since");
  EXPECT_EQ(Contents(), "[App]\r\nkey=theirs\r\n");
}

TEST_F(ConfigFileTest, ACheckUnderTheLockRefusesABatchAndADeletionTellsWhatItRemoved) {
  ConfigFile config(path_);
  Store("[App]\r\nkey=one\r\n");
  // Fills the cache with "one". A check that was handed the cached parse instead of the file on
  // disk would now pass and let the batch through.
  EXPECT_EQ(config.ReadValue("App", "key", ""), "one");
  Store("[App]\r\nkey=theirs\r\n");
  const ConfigChange change[] = {{"App", "key", "mine"}};
  FileUpdate update;
  const FileResult refused = config.Apply(change, update, [](const IniDocument& onDisk) {
    return onDisk.Get("App", "key", "") == "one" ? FileResult{} : FileResult::Failed("moved");
  });
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "moved");
  EXPECT_EQ(Contents(), "[App]\r\nkey=theirs\r\n");
  EXPECT_EQ(config.ReadValue("App", "key", ""), "theirs");  // read again after the refusal

  FileUpdate deleted;
  ASSERT_TRUE(config.DeleteFile(&deleted));
  EXPECT_EQ(deleted.before, "[App]\r\nkey=theirs\r\n");
  EXPECT_EQ(deleted.after, std::nullopt);
  EXPECT_FALSE(fs::exists(path_));
  // A deleting restore over no file expects none.
  EXPECT_FALSE(config.Restore(deleted.before, std::nullopt));
  // With no file wanted, none expected and none there, the restore has nothing to do and succeeds.
  EXPECT_TRUE(config.Restore(std::nullopt, std::nullopt));
}

TEST_F(ConfigFileTest, TwoWritersAtOnceLoseNothing) {
  // Each write reads the whole file, changes it and replaces it. Unless the lock covers all three
  // steps, one process can put back a copy that lacks the key the other has just added, and fewer
  // than 2 * 200 = 400 keys are found at the end.
  constexpr int kKeys = 200;
  std::vector<pid_t> writers;
  for (const char* section : {"A", "B"}) {
    const pid_t pid = ::fork();
    // The child opens the file through an object of its own and leaves by _exit, which runs no
    // destructors; the fixture's folder is still in use by the other processes.
    if (pid == 0) {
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
    // A writer killed by a signal fails here just like one whose write was refused.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ConfigFile config(path_);
  int found = 0;
  for (const char* section : {"A", "B"})
    for (int k = 0; k < kKeys; ++k)
      found += config.ReadValue(section, std::to_string(k), "") == "v";
  EXPECT_EQ(found, 2 * kKeys);
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ConfigFileTest, OnlyWhoMayWriteTheFileReplacesIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0777), 0);  // anyone may rename in the folder
  struct Case {
    const char* name;
    mode_t mode;
    const char* reason;  // of the unprivileged write
  };
  // The folder would allow a replacement in both rows, so the file has to be the reason. Mode 0644
  // gives others no right to write. Mode 0666 does, but an unprivileged user cannot hand a new
  // copy to root, and the file would change owner.
  const Case cases[] = {
      {"not writable for others", 0644, "permission denied"},
      {"writable, but the owner cannot be kept", 0666,
       "it belongs to another user or group, and a new copy could not keep that owner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("[S]\r\nk=v\r\n");
    ASSERT_EQ(::chown(path_.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(path_.c_str(), c.mode), 0);
    EXPECT_EQ(InChild([&] {
                if (!BecomeNobody()) return 2;
                const std::vector<ConfigChange> change = {{"S", "k", "w"}};
                return ConfigFile(path_).Apply(change).reason == c.reason ? 0 : 1;
              }),
              0);
    EXPECT_EQ(Contents(), "[S]\r\nk=v\r\n");
    EXPECT_EQ(fs::status(path_).permissions(), static_cast<fs::perms>(c.mode));
    struct stat st;
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // A copy made by the child would belong to the child's user.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(EntriesInDir(), 1u);
  }
}

TEST_F(ConfigFileTest, WriteKeepsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to edit a file of another user";
  Store("[S]\r\nk=v\r\n");
  ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  // A file that root creates normally belongs to root, so the new copy has to be given the old
  // owner and group explicitly.
  ASSERT_TRUE(ConfigFile(path_).WriteValue("S", "k", "w"));
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  // The mask takes in the set-id and sticky bits as well, so a copy that gained one of them would
  // fail.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Contents(), "[S]\r\nk=w\r\n");
}

TEST_F(ConfigFileTest, NewFileGetsTheUsualModeUnderTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    // The second round has to create the file anew, as an existing one would keep the mode from
    // the first.
    fs::remove(path_);
    // umask() returns the mask it replaces. It is put back before the assertion, which could leave
    // the function early.
    const mode_t saved = ::umask(mask);
    const bool written = ConfigFile(path_).WriteValue("S", "k", "v");
    ::umask(saved);
    ASSERT_TRUE(written);
    // The two rounds give 0666 & ~022 = 0644 and 0666 & ~077 = 0600.
    EXPECT_EQ(fs::status(path_).permissions(), static_cast<fs::perms>(0666 & ~mask));
  }
}

TEST_F(ConfigFileTest, WritesGoThroughALinkToItsTarget) {
  fs::create_directory(dir_ / "real");
  const fs::path target = dir_ / "real" / "project.ini";
  testing::WriteText(target, "[S]\r\nk=v\r\n");
  // The link's text is relative, so it must be followed from the folder that holds the link, not
  // from the current directory.
  fs::create_symlink("real/project.ini", path_);
  ConfigFile config(path_);
  ASSERT_TRUE(config.WriteValue("S", "k", "w"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(testing::ReadText(target), "[S]\r\nk=w\r\n");
  EXPECT_TRUE(fs::exists(dir_ / "real" / "project.ini.lock"));  // the target's lock
  // The target and its lock make two; a temporary copy left beside them would be a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), {}), 2);

  // A link to nothing, or in a circle, is refused; nothing is created.
  fs::remove(path_);
  fs::create_symlink("nowhere.ini", path_);
  EXPECT_EQ(config.Apply(std::vector<ConfigChange>{{"S", "k", "v"}}).reason,
            "it is a link to a file that does not exist");
  fs::remove(path_);
  // The link points to its own name, the shortest circle there is.
  fs::create_symlink("zelomar.ini", path_);
  EXPECT_EQ(config.Apply(std::vector<ConfigChange>{{"S", "k", "v"}}).reason,
            "it is a link that leads in a circle");
  EXPECT_EQ(EntriesInDir(), 2u);  // the link and the folder "real"
}

TEST_F(ConfigFileTest, AHardLinkKeepsTheTextFromBefore) {
  Store("[S]\r\nk=v\r\n");
  const fs::path other = dir_ / "other-name.ini";
  fs::create_hard_link(path_, other);
  // The new text arrives as a new file under this name. The old file is not written to, so its
  // second name still shows the old text.
  ASSERT_TRUE(ConfigFile(path_).WriteValue("S", "k", "w"));
  EXPECT_EQ(Contents(), "[S]\r\nk=w\r\n");
  EXPECT_EQ(testing::ReadText(other), "[S]\r\nk=v\r\n");
}

TEST_F(ConfigFileTest, TheNextWriteRemovesTemporaryFilesACrashLeft) {
  Store("[S]\r\nk=v\r\n");
  // A leftover is known by the ini file's full name, ".tmp." and two numbers with a dot between
  // them. A word in their place, a single number or another file's name does not match, and such a
  // file is kept.
  const char* stale[] = {"zelomar.ini.tmp.4242.0", "zelomar.ini.tmp.1.17"};
  const char* others[] = {"zelomar.ini.tmp.notes", "zelomar.ini.tmp.1", "other.ini.tmp.1.2"};
  for (const char* name : stale) testing::WriteText(dir_ / name, "[S]\r\nk=half");
  for (const char* name : others) testing::WriteText(dir_ / name, "mine");
  ASSERT_TRUE(ConfigFile(path_).WriteValue("S", "k", "w"));
  for (const char* name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const char* name : others) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

TEST_F(ConfigFileTest, NoRegularFileNeverBlocksAndIsNeverReplaced) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
  ConfigFile config(path_);
  // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
  // here, so a plain open would hang the test.
  EXPECT_EQ(config.ReadValue("S", "k", "d"), "d");
  EXPECT_EQ(config.Apply(std::vector<ConfigChange>{{"S", "k", "v"}}).reason,
            "it cannot be read: it is not a regular file");
  EXPECT_EQ(fs::status(path_).type(), fs::file_type::fifo);
}

TEST_F(ConfigFileTest, AFileBeyondTheEnginesLimitIsNeitherReadNorReplaced) {
  Store("[S]\r\nk=v\r\n");
  fs::resize_file(path_, kMaxIniBytes + 1);  // sparse: costs no disk
  ConfigFile config(path_);
  // At one byte over the limit even the entry at the very start of the file is not served. The
  // write is refused too, since a document built without the old bytes would wipe them out.
  EXPECT_EQ(config.ReadValue("S", "k", "d"), "d");
  EXPECT_EQ(config.Apply(std::vector<ConfigChange>{{"S", "k", "w"}}).reason,
            "it cannot be read: it is larger than 64 MB");
  EXPECT_EQ(fs::file_size(path_), kMaxIniBytes + 1);
}

}  // namespace
}  // namespace zm
