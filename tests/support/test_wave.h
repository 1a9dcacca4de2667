#pragma once
// A 16-bit mono PCM wave of a 440 Hz tone, for tests and benchmarks that need
// a sound file of a known length.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace zm::testing {

inline void WriteToneWave(const std::string& path, double seconds, int16_t amplitude = 12000) {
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
    data[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * 440 * i / rate));
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(samples * 2));
}

}  // namespace zm::testing
