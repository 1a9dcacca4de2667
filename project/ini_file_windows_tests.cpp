// zelomar.ini's file shell on Windows (run under Wine by the test command).

#include <windows.h>
// After windows.h.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/utf8_path.h"
#include "project/edit_lock.h"
#include "project/ini_file.h"
#include "tests/support/temp_dir.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

// Runs the reading, editing, removal and locking calls against real files in a project folder
// built for each test. A test usually fills the file with Write, calls the function under test,
// then checks its result and the disk through Contents, directory listings or security
// descriptors. Write and Contents bypass the edit lock, so they can stand for another program. The
// tests with a second thread join it before they check results.
std::string Contents(const fs::path& path) {
  // Binary, because text mode would turn CR LF into LF and stop at a 0x1A byte, hiding differences
  // the tests look for.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, closed at the end of its statement, so no handle of ours is left to
// block a later rename or delete.
void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Ignores the old bytes and reports a change even if they are equal, so EditWholeFile goes on to
// the replace step.
FileEdit Replace(std::string with) {
  return [with](std::string& bytes, bool& changed) {
    bytes = with;
    changed = true;
    return FileResult{};
  };
}

// A folder whose name is not ASCII, as authors' folders often are.
struct Project {
  // Members are initialised in this order, each from the one before. Only the folder is created;
  // the ini file is absent until a test writes it.
  testing::TempDir dir{"ini_windows"};
  fs::path folder = dir / Utf8Path("Men\xC3\xBC \xE2\x82\xAC");
  fs::path ini = folder / "zelomar.ini";
  std::string path = Utf8Name(ini);
  Project() { fs::create_directory(folder); }
};

// Another program holds the lock and replaces the file while a removal
// that expects the old bytes waits: its file stays.
TEST(IniFileOnWindows, ARemovalComparesTheBytesUnderTheLock) {
  Project p;
  Write(p.ini, "mine");
  FileResult removed;
  {
    // In an optional, so that reset() can release the lock before the join; the removal needs it
    // to proceed.
    std::optional<EditLock> theirs(std::in_place, p.path);
    ASSERT_TRUE(theirs->Held());
    std::thread waiting([&] {
      removed = RemoveFile(p.path, [](const std::optional<std::string>& bytes) {
        // An empty optional never equals a text, so a missing file would count as changed too.
        return bytes == "mine" ? FileResult{} : FileResult::Failed("changed");
      });
    });
    // Time for the removal to reach the lock. If it compared before locking it would see "mine"
    // here and then delete "theirs"; a thread that starts late still sees "theirs".
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Write(p.ini, "theirs");
    theirs.reset();
    waiting.join();
  }
  EXPECT_FALSE(removed);
  EXPECT_EQ(removed.reason, "changed");
  EXPECT_EQ(Contents(p.ini), "theirs");
  // With what it expects there, the file goes; with none there, nothing is asked of it.
  EXPECT_TRUE(RemoveFile(p.path, [](const std::optional<std::string>& bytes) {
    return bytes == "theirs" ? FileResult{} : FileResult::Failed("changed");
  }));
  EXPECT_FALSE(fs::exists(p.ini));
  // With no file, RemoveFile hands the check nullopt and returns its answer without taking the
  // lock.
  EXPECT_FALSE(RemoveFile(p.path, [](const std::optional<std::string>& bytes) {
    return bytes ? FileResult{} : FileResult::Failed("gone");
  }));
}

TEST(IniFileOnWindows, EditReplacesTheFileByteForByteAndLeavesOnlyTheLockFile) {
  Project p;
  Write(p.ini, "[General]\r\nTitle=old\r\n");
  // Text mode would damage the 0x1A, the lone LF and the CR LF pairs.
  const std::string bytes = "[General]\r\nTitle=new \x1A\r\n\n\xC3\xBC\r\n";
  ASSERT_TRUE(EditWholeFile(p.path, Replace(bytes)));
  EXPECT_EQ(Contents(p.ini), bytes);
  std::string names;
  for (const auto& entry : fs::directory_iterator(p.folder))
    names += Utf8Name(entry.path().filename()) + ";";
  EXPECT_EQ(names, "zelomar.ini;zelomar.ini.lock;");
  // These 29 bytes get a 30-byte buffer: the first read fills 29, the second returns 0 and ends
  // the loop, and the buffer is cut back to 29.
  const std::optional<FileContents> read = ReadWholeFile(p.path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->bytes, bytes);
}

// A reader in the middle of its read when the writer renames.
TEST(IniFileOnWindows, AReaderHoldingTheFileOnlyDelaysTheReplace) {
  Project p;
  Write(p.ini, "[General]\r\n");
  const HANDLE reader = ::CreateFileW(p.ini.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  std::thread closer([reader] {
    // Well inside the writer's patience of 50 sleeps of 20 ms, about a second.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::CloseHandle(reader);
  });
  const FileResult result = EditWholeFile(p.path, Replace("[General]\r\nTitle=x\r\n"));
  // Join before asserting: a failed ASSERT returns at once, and destroying a joinable thread ends
  // the process.
  closer.join();
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(Contents(p.ini), "[General]\r\nTitle=x\r\n");
}

std::vector<unsigned char> SecurityOf(const fs::path& path) {
  constexpr SECURITY_INFORMATION kWhat =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD needed = 0;
  // This call has no buffer and only asks for the size; the second one fetches the descriptor. Any
  // failure gives an empty vector.
  GetFileSecurityW(path.wstring().c_str(), kWhat, nullptr, 0, &needed);
  std::vector<unsigned char> descriptor(needed);
  if (needed == 0 ||
      !GetFileSecurityW(path.wstring().c_str(), kWhat, descriptor.data(), needed, &needed))
    descriptor.clear();
  return descriptor;
}

// What the file's access list lets Everyone do.
DWORD EveryoneMay(const fs::path& path) {
  std::vector<unsigned char> descriptor = SecurityOf(path);
  // Points into `descriptor`, which must outlive it.
  PACL dacl = nullptr;
  BOOL present = FALSE, defaulted = FALSE;
  // Only explicit entries count: a null list gives 0 here, though Windows takes it as full access.
  if (descriptor.empty() ||
      !GetSecurityDescriptorDacl(descriptor.data(), &present, &dacl, &defaulted) || !present ||
      !dacl)
    return 0;
  unsigned char everyone[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof everyone;
  if (!CreateWellKnownSid(WinWorldSid, nullptr, everyone, &size)) return 0;
  DWORD may = 0;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(dacl, i, &ace)) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    // The header is common to all entry types, but the mask and the SID at SidStart are read only
    // once the type is known. Deny entries are passed over.
    if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
        EqualSid(&allowed->SidStart, everyone))
      may |= allowed->Mask;
  }
  return may;
}

// An author's file that everyone may change (Wine keeps this as mode 0777)
// stays so after an edit: owner, group and access list as before.
TEST(IniFileOnWindows, AnEditKeepsTheOwnerAndAccessList) {
  Project p;
  Write(p.ini, "[General]\r\nTitle=old\r\n");
  EXPLICIT_ACCESS_W grant{};
  grant.grfAccessPermissions = FILE_ALL_ACCESS;
  grant.grfAccessMode = SET_ACCESS;
  grant.grfInheritance = NO_INHERITANCE;
  grant.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  grant.Trustee.ptstrName = const_cast<wchar_t*>(L"Everyone");
  PACL acl = nullptr;
  // With no old list to merge, the new one holds this single entry. It is freed with LocalFree
  // before the next assertion can return.
  ASSERT_EQ(SetEntriesInAclW(1, &grant, nullptr, &acl), ERROR_SUCCESS);
  const std::wstring name = p.ini.wstring();
  const DWORD set =
      SetNamedSecurityInfoW(const_cast<wchar_t*>(name.c_str()), SE_FILE_OBJECT,
                            DACL_SECURITY_INFORMATION, nullptr, nullptr, acl, nullptr);
  LocalFree(acl);
  ASSERT_EQ(set, ERROR_SUCCESS);
  const DWORD may = EveryoneMay(p.ini);
  // Proves the setup took effect, asking for the write bits only; the exact mask in `may` is
  // compared after the edit.
  ASSERT_EQ(may & FILE_GENERIC_WRITE, DWORD{FILE_GENERIC_WRITE}) << std::hex << may;
  const std::vector<unsigned char> before = SecurityOf(p.ini);
  ASSERT_FALSE(before.empty());

  ASSERT_TRUE(EditWholeFile(p.path, Replace("[General]\r\nTitle=new\r\n")));
  EXPECT_EQ(Contents(p.ini), "[General]\r\nTitle=new\r\n");
  EXPECT_EQ(EveryoneMay(p.ini), may);
  EXPECT_EQ(SecurityOf(p.ini), before);
}

TEST(IniFileOnWindows, AFileMarkedReadOnlyIsNeitherReplacedNorDeleted) {
  Project p;
  Write(p.ini, "[General]\r\n");
  ASSERT_TRUE(::SetFileAttributesW(p.ini.c_str(), FILE_ATTRIBUTE_READONLY));
  // The edit function does run; the refusal comes from MayReplace, before a temporary file is
  // made.
  const FileResult edited = EditWholeFile(p.path, Replace("changed"));
  EXPECT_FALSE(edited);
  EXPECT_EQ(edited.reason, "the file is marked read-only");
  EXPECT_FALSE(RemoveFile(p.path));
  EXPECT_EQ(Contents(p.ini), "[General]\r\n");
  ::SetFileAttributesW(p.ini.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(IniFileOnWindows, TheLockFileExcludesASecondWriterForItsTimeAndSaysSo) {
  using std::chrono::milliseconds;
  Project p;
  const std::string lockPath = EditLockPathFor(p.path);
  // Two handles in one process still exclude each other. Both may open the file; only Lock decides
  // between them.
  LockFileHandle first, second;
  int told = 0;
  const auto tell = [&told] { ++told; };
  ASSERT_EQ(first.Open(lockPath).outcome, LockFileHandle::Outcome::kTaken);
  ASSERT_EQ(first.Lock(milliseconds(100), milliseconds(50), tell).outcome,
            LockFileHandle::Outcome::kTaken);
  EXPECT_EQ(told, 0);
  ASSERT_EQ(second.Open(lockPath).outcome, LockFileHandle::Outcome::kTaken);
  EXPECT_EQ(second.Lock(milliseconds(200), milliseconds(50), tell).outcome,
            LockFileHandle::Outcome::kBusy);
  EXPECT_EQ(told, 1);
}

TEST(IniFileOnWindows, TemporaryFilesOfADeadWriterAreRemovedAndOthersKept) {
  Project p;
  Write(p.ini, "[General]\r\n");
  // After the name and ".tmp." comes "12.3", digits around a single dot, so it is ours. "notours"
  // fits the search pattern as well, but IsTempNameOf rejects it.
  Write(p.folder / "zelomar.ini.tmp.12.3", "left");
  Write(p.folder / "zelomar.ini.tmp.notours", "keep");
  ASSERT_TRUE(EditWholeFile(p.path, Replace("[General]\r\nA=1\r\n")));
  EXPECT_FALSE(fs::exists(p.folder / "zelomar.ini.tmp.12.3"));
  EXPECT_TRUE(fs::exists(p.folder / "zelomar.ini.tmp.notours"));
}

TEST(IniFileOnWindows, AMissingFileReadsEmptyAndAFolderIsRefused) {
  Project p;
  const std::optional<FileContents> missing = ReadWholeFile(p.path);
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->bytes.empty());
  // A folder under the ini file's own name. Its attributes are checked before opening, which gives
  // this reason instead of a Windows error.
  fs::create_directory(p.ini);
  std::string why;
  EXPECT_FALSE(ReadWholeFile(p.path, &why));
  EXPECT_EQ(why, "it cannot be read: it is not a regular file");
  EXPECT_FALSE(RemoveFile(p.path));
}

}  // namespace
}  // namespace zm
