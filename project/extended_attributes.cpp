#include "project/extended_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zm {

namespace {

constexpr std::string_view kAccessList = "system.posix_acl_access";

// A list or a value of unknown length: ask for the size, then read, again
// when it grew in between. nullopt with errno set on failure.
std::optional<std::string> ReadSized(const std::function<ssize_t(char*, size_t)>& read) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const ssize_t size = read(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    const ssize_t got = read(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  errno = ERANGE;
  return std::nullopt;
}

std::vector<std::string> NamesIn(const std::string& list) {
  std::vector<std::string> names;
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find('\0', at);
    const size_t stop = end == std::string::npos ? list.size() : end;
    if (stop > at) names.emplace_back(list, at, stop - at);
    at = stop + 1;
  }
  return names;
}

FileResult NotCarried(const std::string& name, int error) {
  const std::string what =
      name == kAccessList ? "its access control list" : "its extended attribute " + name;
  return FileResult::Failed(what + " cannot be carried over to a new copy: " +
                            DescribeFileError(error));
}

bool NoAttributesHere(int error) {
  return error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

FileResult CopyExtendedAttributes(const std::string& from, int to) {
  const std::optional<std::string> list = ReadSized(
      [&](char* buffer, size_t size) { return ::listxattr(from.c_str(), buffer, size); });
  if (!list) return NoAttributesHere(errno) ? FileResult{} : FileResult::Failed(DescribeFileError(errno));
  const std::vector<std::string> names = NamesIn(*list);
  for (const std::string& name : names) {
    const std::optional<std::string> value = ReadSized([&](char* buffer, size_t size) {
      return ::getxattr(from.c_str(), name.c_str(), buffer, size);
    });
    if (!value) {
      if (errno == ENODATA) continue;  // removed since the listing
      return NotCarried(name, errno);
    }
    // The new file may have it already (a label, an inherited list).
    const std::optional<std::string> present = ReadSized(
        [&](char* buffer, size_t size) { return ::fgetxattr(to, name.c_str(), buffer, size); });
    if (present && *present == *value) continue;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0)
      return NotCarried(name, errno);
  }

  // What the new file got that the old one lacks (a folder's default list).
  const std::optional<std::string> made = ReadSized(
      [&](char* buffer, size_t size) { return ::flistxattr(to, buffer, size); });
  if (!made) return {};
  for (const std::string& name : NamesIn(*made)) {
    bool old = false;
    for (const std::string& kept : names) old = old || kept == name;
    if (!old && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
      return NotCarried(name, errno);
  }
  return {};
}

}  // namespace zm
