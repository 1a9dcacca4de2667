/*
 * Builds a whole PNG file in memory and then writes it in one go. The pixels are unpacked into
 * filtered RGB rows, compressed by zlib as one block, and wrapped with the header into three
 * chunks. The target is opened only after compression has succeeded, so a failure there leaves an
 * existing file as it was.
 */
#include "checker/png_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "base/utf8_path.h"

namespace zm::checker {

namespace {

// Most significant byte first, as PNG wants its numbers: 640 becomes the bytes 00 00 02 80.
void PutBig32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

// Length, type, data, and the CRC of type and data.
void PutChunk(std::string& out, const char (&type)[5], const std::string& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // Kept as an index because the appends below may move the string's buffer. The CRC starts at the
  // type, so the length before it is left out.
  const size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const auto* crcd = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  PutBig32(out, static_cast<uint32_t>(
                    crc32(crc32(0, nullptr, 0), crcd, static_cast<uInt>(4 + data.size()))));
}

}  // namespace

bool WritePng(const std::string& path, const Surface& surface, std::string& error) {
  const auto width = static_cast<size_t>(surface.Width());
  const auto height = static_cast<size_t>(surface.Height());
  // Each row: filter type 0 (none), then R, G, B per pixel.
  std::vector<Bytef> raw;
  raw.reserve(height * (1 + width * 3));
  for (size_t y = 0; y < height; ++y) {
    raw.push_back(0);
    for (size_t x = 0; x < width; ++x) {
      const Pixel p = surface.Pixels()[y * width + x];
      raw.push_back(static_cast<Bytef>(p >> 16));
      raw.push_back(static_cast<Bytef>(p >> 8));
      raw.push_back(static_cast<Bytef>(p));
    }
  }
  // compress2 takes the room available in packedSize and leaves the size used there, hence the
  // resize afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(),
                static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    error = path + ": the picture is too large to compress";
    return false;
  }
  packed.resize(packedSize);

  std::string header;
  PutBig32(header, static_cast<uint32_t>(width));
  PutBig32(header, static_cast<uint32_t>(height));
  // Built from a list of bytes because a string literal would end at the first zero.
  header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, filter set 0, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  out.write(file.data(), static_cast<std::streamsize>(file.size()));
  // Closing flushes what is still buffered, so the stream is tested after it to catch a late write
  // error too.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zm::checker
