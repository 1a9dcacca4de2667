#pragma once
// What the sound service can play: a RIFF WAVE file whose samples are in an
// encoding the desktop backend's wave reader decodes. Tools ask here before
// a medium is made; playing itself never needs to.

#include <cstdint>
#include <string>

namespace platform {

enum class WaveProblem {
  kNone,
  kUnreadable,  // the file cannot be opened or read
  kNotWave,     // no RIFF WAVE header
  kNoFormat,    // no "fmt " chunk before the samples, or one too short
  kEncoding,    // samples in an encoding we cannot decode (MP3, for one)
  kLayout,      // no channels, no sample rate, or a sample size the encoding lacks
  kNoData,      // no "data" chunk
};

struct WaveCheck {
  WaveProblem problem = WaveProblem::kNone;
  uint16_t encoding = 0;  // the format tag, once the "fmt " chunk was read
};

WaveCheck CheckWaveFile(const std::string& path);

}  // namespace platform
