/*
 * Works out what a shortcut starts from its name, text or bytes, without calling the system. For a
 * shell link, ParseShellLink moves one offset through the optional parts in their fixed order, so
 * a part must be stepped over even when its contents are not wanted. Bytes does the little-endian
 * reads and string decoding for it. The .url parser works line by line on plain text instead.
 */
#include "platform/shortcut.h"

#include <cstdint>

#include "base/ascii_case.h"
#include "base/utf8_text.h"
#include "platform/launcher.h"

namespace platform {

namespace {

// Shell link bytes: a 76-byte header, then the parts its flags announce.
constexpr uint32_t kHasTargetIdList = 0x1, kHasLinkInfo = 0x2, kHasName = 0x4,
                   kHasRelativePath = 0x8, kHasWorkingDir = 0x10, kHasArguments = 0x20,
                   kHasIconLocation = 0x40, kIsUnicode = 0x80, kHasExpString = 0x200;
// Signature of the extra block that holds a target written with environment variables.
constexpr uint32_t kEnvironmentBlock = 0xA0000001;

// A view that does not own its bytes, so they must outlive it. U16 and U32 do no bounds check:
// call Has first. Ansi and Wide stop at the end of the bytes by themselves.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool Has(size_t at, size_t count) const {
    // Subtracting instead of adding at + count keeps a huge count from wrapping round and passing.
    return at <= bytes_.size() && count <= bytes_.size() - at;
  }
  uint32_t U16(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  // A NUL-ended string of 8-bit (ANSI, read as Latin-1) or UTF-16 units.
  std::string Ansi(size_t at, size_t limit) const {
    std::string out;
    for (; at < limit && at < bytes_.size() && bytes_[at] != '\0'; ++at)
      zm::AppendUtf8(out, Byte(at));
    return out;
  }
  // Takes a count of units from `at`, whereas the limit of Ansi is an absolute offset.
  std::string Wide(size_t at, size_t units) const {
    std::string out;
    for (size_t i = 0; i < units && Has(at + 2 * i, 2); ++i) {
      uint32_t unit = U16(at + 2 * i);
      if (unit == 0) break;
      if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units && Has(at + 2 * i + 2, 2)) {
        const uint32_t low = U16(at + 2 * i + 2);
        if (low >= 0xDC00 && low < 0xE000) {
          // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
          // step of i then skips the low half.
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
      // Only an unpaired surrogate is still in this range; it becomes the replacement character,
      // since UTF-8 cannot encode it.
      if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
      zm::AppendUtf8(out, unit);
    }
    return out;
  }

 private:
  uint32_t Byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The length test must come first: the subtraction would wrap for a shorter text, and substr
  // would throw.
  return text.size() >= end.size() &&
         zm::EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Lines are split at '\n' only, so the '\r' of a Windows line ending is dropped here.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsShortcutFile(std::string_view file) {
  return EndsWithIgnoringCase(file, ".lnk") || EndsWithIgnoringCase(file, ".pif") ||
         EndsWithIgnoringCase(file, ".url");
}

bool ShortcutTakesParameters(const std::optional<ShortcutTarget>& target) {
  if (!target || IsUrlName(target->target) || IsShortcutFile(target->target)) return true;
  for (std::string_view end : {".exe", ".com", ".bat", ".cmd"})
    if (EndsWithIgnoringCase(target->target, end)) return true;
  return false;
}

std::optional<std::string> UrlShortcutTarget(std::string_view text) {
  // A byte order mark left in place would hide the '[' of the first line, and the section would be
  // missed.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  bool inSection = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.starts_with('[')) {
      // Any other section header switches this off again, so a URL= line elsewhere is ignored.
      inSection = zm::EqualsIgnoringCase(line, "[InternetShortcut]");
    } else if (inSection && line.size() > 4 && zm::EqualsIgnoringCase(line.substr(0, 4), "URL=")) {
      // The first URL with a value wins; a bare "URL=" is passed over by the length test.
      return std::string(Trimmed(line.substr(4)));
    }
  }
  return std::nullopt;
}

std::optional<ShortcutTarget> ParseShellLink(std::string_view raw, std::string_view folder) {
  const Bytes bytes(raw);
  if (!bytes.Has(0, 76) || bytes.U32(0) != 76) return std::nullopt;
  const uint32_t flags = bytes.U32(0x14);
  size_t at = 76;
  if (flags & kHasTargetIdList) {
    if (!bytes.Has(at, 2)) return std::nullopt;
    // The count does not include its own two bytes. The sum may land past the end, which the Has
    // check of the next part catches.
    at += 2 + bytes.U16(at);
  }
  std::string local;
  if (flags & kHasLinkInfo) {
    // 28 bytes reach through the last field read without a further check, the four bytes at 0x18.
    if (!bytes.Has(at, 28)) return std::nullopt;
    const size_t info = at, size = bytes.U32(at), headerSize = bytes.U32(at + 4);
    const uint32_t infoFlags = bytes.U32(at + 8);
    if (!bytes.Has(info, size)) return std::nullopt;
    const size_t end = info + size;
    if (infoFlags & 1) {  // a local volume: base path and common suffix
      // Only a header of at least 0x24 bytes has the two extra offsets, to UTF-16 copies of the
      // path; these are preferred because they need no code page.
      if (headerSize >= 0x24 && bytes.Has(at, 0x24) && bytes.U32(at + 0x1C) != 0) {
        local = bytes.Wide(info + bytes.U32(at + 0x1C), (end - info) / 2) +
                bytes.Wide(info + bytes.U32(at + 0x20), (end - info) / 2);
      } else {
        // Offsets count from the start of the LinkInfo, not of the file. The path comes in two
        // pieces, joined without a separator.
        local = bytes.Ansi(info + bytes.U32(at + 0x10), end) +
                bytes.Ansi(info + bytes.U32(at + 0x18), end);
      }
    }
    at = end;
  }
  // The strings, each a count of units and its units.
  auto next = [&](uint32_t flag) -> std::optional<std::string> {
    if (!(flags & flag) || !bytes.Has(at, 2)) return std::nullopt;
    const size_t units = bytes.U16(at);
    const bool wide = flags & kIsUnicode;
    // Some writers count a closing NUL.
    std::string text = wide ? bytes.Wide(at + 2, units) : bytes.Ansi(at + 2, at + 2 + units);
    // Moves by the declared count, not by the decoded length, which is shorter when a NUL ended
    // the text early. Five UTF-16 units move the offset by 2 + 10 = 12.
    at += 2 + units * (wide ? 2 : 1);
    return text;
  };
  // Called only to move past the string; leaving it out would make the next call read the wrong
  // one.
  next(kHasName);
  const std::optional<std::string> relative = next(kHasRelativePath);
  next(kHasWorkingDir);
  const std::optional<std::string> arguments = next(kHasArguments);
  next(kHasIconLocation);
  std::string expanded;
  if (flags & kHasExpString) {
    // Extra blocks: size, signature, data; the list ends with a size under 4.
    while (bytes.Has(at, 8) && bytes.U32(at) >= 8) {
      const size_t size = bytes.U32(at);
      // The block is 8 bytes of size and signature, 260 of ANSI text and 520 of UTF-16 (260
      // units), 788 in all.
      if (bytes.U32(at + 4) == kEnvironmentBlock && bytes.Has(at, 8 + 260 + 520)) {
        expanded = bytes.Wide(at + 8 + 260, 260);
        if (expanded.empty()) expanded = bytes.Ansi(at + 8, at + 8 + 260);
        break;
      }
      // The loop condition guarantees a size of at least 8, so a damaged size of 0 cannot hold the
      // loop in place.
      at += size;
    }
  }
  ShortcutTarget target;
  target.arguments = arguments.value_or("");
  if (!local.empty()) {
    target.target = local;
  } else if (!expanded.empty()) {
    target.target = expanded;
  } else if (relative && !relative->empty()) {
    // The parts are joined as they stand: "Z:\medium" and ".\run.bat" give "Z:\medium\.\run.bat".
    target.target = folder.empty() ? *relative : std::string(folder) + "\\" + *relative;
  } else {
    return std::nullopt;
  }
  return target;
}

}  // namespace platform
