/*
 * Decides whether a wave file can be played by walking its RIFF chunks in file order, without
 * reading a sample. A "fmt " chunk has to pass the checks on encoding and layout before the walk
 * goes on; the first "data" chunk ends it, and so does the end of the file. The two helpers on
 * encodings split a refusal into an unknown encoding and a known one with an unfit sample size.
 */
#include "platform/wave_file.h"

#include <array>
#include <fstream>

#include "base/utf8_path.h"

namespace platform {

namespace {

constexpr uint16_t kPcm = 0x0001, kMsAdpcm = 0x0002, kFloat = 0x0003, kALaw = 0x0006,
                   kMuLaw = 0x0007, kImaAdpcm = 0x0011, kExtensible = 0xFFFE;

// Little-endian, whatever the host's byte order: 0x22 0x56 gives 0x5622, 22050. The 32-bit result
// lets U32 shift the upper half by 16 without losing bits.
uint32_t U16(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8;
}
uint32_t U32(const uint8_t* b) {
  return U16(b) | U16(b + 2) << 16;
}

// The sample sizes each encoding the wave reader decodes comes in.
bool DecodableLayout(uint16_t encoding, uint32_t bits) {
  switch (encoding) {
    case kPcm:
      return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kFloat:
      return bits == 32;
    case kALaw:
    case kMuLaw:
      return bits == 8;
    case kMsAdpcm:
    case kImaAdpcm:
      return bits == 4;
    default:
      return false;
  }
}

// Must list the same encodings as DecodableLayout: one missing there would be reported as kLayout
// instead of being accepted.
bool Decodable(uint16_t encoding) {
  return encoding == kPcm || encoding == kFloat || encoding == kALaw || encoding == kMuLaw ||
         encoding == kMsAdpcm || encoding == kImaAdpcm;
}

}  // namespace

WaveCheck CheckWaveFile(const std::string& path) {
  WaveCheck check;
  std::ifstream in(zm::Utf8Path(path), std::ios::binary);
  if (!in) return {WaveProblem::kUnreadable, 0};
  std::array<uint8_t, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
      std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(riff.data()) + 8, 4) != "WAVE")
    return {WaveProblem::kNotWave, 0};

  bool haveFormat = false;
  for (;;) {
    std::array<uint8_t, 8> chunk{};
    if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) break;
    const std::string_view id(reinterpret_cast<const char*>(chunk.data()), 4);
    const uint32_t size = U32(chunk.data() + 4);
    if (id == "fmt ") {
      std::array<uint8_t, 40> format{};
      // Reads at most the 40 bytes an extensible format takes; a plain one of 16 leaves the rest
      // of the array zero.
      const std::streamsize want = size < format.size() ? size : format.size();
      if (size < 16 || !in.read(reinterpret_cast<char*>(format.data()), want))
        return {WaveProblem::kNoFormat, 0};
      check.encoding = static_cast<uint16_t>(U16(format.data()));
      uint16_t encoding = check.encoding;
      // An extensible format names its encoding in the first two bytes of
      // its sub-format.
      if (encoding == kExtensible) {
        if (size < 40) return {WaveProblem::kNoFormat, check.encoding};
        encoding = static_cast<uint16_t>(U16(format.data() + 24));
      }
      if (!Decodable(encoding)) return {WaveProblem::kEncoding, check.encoding};
      const uint32_t channels = U16(format.data() + 2);
      const uint32_t rate = U32(format.data() + 4);
      const uint32_t bits = U16(format.data() + 14);
      if (channels == 0 || rate == 0 || !DecodableLayout(encoding, bits))
        return {WaveProblem::kLayout, check.encoding};
      haveFormat = true;
      // Steps over what was not read and the pad byte: a size of 41 leaves 1 + 1 bytes to skip.
      in.seekg(static_cast<std::streamoff>(size - want + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      check.problem = haveFormat ? WaveProblem::kNone : WaveProblem::kNoFormat;
      return check;
    } else {
      // Chunks are padded to an even length.
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
  }
  check.problem = haveFormat ? WaveProblem::kNoData : WaveProblem::kNoFormat;
  return check;
}

}  // namespace platform
