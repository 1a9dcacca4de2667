#pragma once
// A 16-bit mono PCM wave of a 440 Hz tone, for tests and benchmarks that need
// a sound file of a known length; and how much of a recording is that loud.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace zm::testing {

inline void WriteToneWave(const std::filesystem::path& path, double seconds,
                          int16_t amplitude = 12000) {
  const uint32_t rate = 22050;
  const uint32_t samples = static_cast<uint32_t>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);  // format chunk size
  u16(1);   // PCM
  u16(1);   // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits per sample
  out.write("data", 4);
  u32(samples * 2);
  std::vector<int16_t> data(samples);
  for (uint32_t i = 0; i < samples; ++i)
    data[i] = static_cast<int16_t>(amplitude * std::sin(2 * std::numbers::pi * 440 * i / rate));
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
}

// The 16-bit samples far from silence in a raw recording (as SDL's disk
// audio driver writes what the device plays); a tone is full of them.
inline size_t LoudSamples(const std::string& rawPath) {
  std::ifstream in(rawPath, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t loud = 0;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const auto s = static_cast<int16_t>(static_cast<uint8_t>(data[i]) |
                                        (static_cast<uint8_t>(data[i + 1]) << 8));
    if (s > 4000 || s < -4000) ++loud;
  }
  return loud;
}

}  // namespace zm::testing
