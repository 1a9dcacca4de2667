// Which wave files the sound service plays, decided from their chunks.
#include "platform/wave_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes the low byte first, the order RIFF files use, whatever the host's.
std::string U16(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string U32(uint32_t v) {
  return U16(v) + U16(v >> 16);
}
// The size field leaves out the pad byte: "abc" is stored as size 3 followed by 4 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + U32(static_cast<uint32_t>(body.size())) + body + std::string(body.size() % 2, '\0');
}
// The 16 bytes of a plain format. The byte rate and block size follow from the rest: 16-bit mono
// at 22050 gives 44100 and 2.
std::string Format(uint16_t tag, uint16_t bits, uint16_t channels = 1, uint32_t rate = 22050) {
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * channels * bits / 8) +
         U16(channels * bits / 8) + U16(bits);
}
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// An extensible format whose sub-format names `tag`.
std::string Extensible(uint16_t tag, uint16_t bits) {
  // The extension's 22 bytes are 2 + 4 + 2 + 14, which makes 40 in all and puts the tag at offset
  // 24, where the check looks for it. The literal needs its explicit length because it holds zero
  // bytes.
  return Format(0xFFFE, bits) + U16(22) + U16(bits) + U32(4) + U16(tag) +
         std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
}

TEST(WaveFileTest, PlaysWhatTheWaveReaderDecodes) {
  const std::string samples = Chunk("data", std::string(8, '\0'));
  struct Case {
    const char* name;
    std::string bytes;
    WaveProblem problem;
  };
  const std::vector<Case> cases = {
      {"16-bit PCM", Riff(Chunk("fmt ", Format(1, 16)) + samples), WaveProblem::kNone},
      {"an odd chunk first", Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format(3, 32)) + samples),
       WaveProblem::kNone},
      {"extensible PCM", Riff(Chunk("fmt ", Extensible(1, 24)) + samples), WaveProblem::kNone},
      {"text", "hello, this is no wave", WaveProblem::kNotWave},
      {"data before its format", Riff(samples + Chunk("fmt ", Format(1, 16))),
       WaveProblem::kNoFormat},
      {"a short format", Riff(Chunk("fmt ", Format(1, 16).substr(0, 12)) + samples),
       WaveProblem::kNoFormat},
      {"MP3", Riff(Chunk("fmt ", Format(0x55, 0)) + samples), WaveProblem::kEncoding},
      {"extensible MP3", Riff(Chunk("fmt ", Extensible(0x55, 16)) + samples),
       WaveProblem::kEncoding},
      {"12-bit PCM", Riff(Chunk("fmt ", Format(1, 12)) + samples), WaveProblem::kLayout},
      {"no channels", Riff(Chunk("fmt ", Format(1, 16, 0)) + samples), WaveProblem::kLayout},
      {"no samples", Riff(Chunk("fmt ", Format(1, 16))), WaveProblem::kNoData},
  };
  // mkdtemp writes the generated name over the X's, so the path has to be a modifiable string.
  std::string dir = (fs::temp_directory_path() / "zm-wave-XXXXXX").string();
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  for (const Case& c : cases) {
    const std::string path = dir + "/sound.wav";
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the check opens the file; truncating keeps a longer earlier case from leaving its
    // tail behind.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(CheckWaveFile(path).problem, c.problem) << c.name;
  }
  EXPECT_EQ(CheckWaveFile(dir + "/absent.wav").problem, WaveProblem::kUnreadable);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
