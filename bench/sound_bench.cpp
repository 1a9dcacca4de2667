// Starting a sound on the desktop backend, against reading its file.
//
// Playing is asynchronous: starting a long wave (a minute at 22050 Hz mono,
// which the device plays at 44100 Hz stereo) should cost the caller under
// four times reading the file into memory, since the conversion to the
// device's format happens while it plays. SDL's dummy driver stands in for
// a sound card.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "platform/desktop/sound_player.h"

namespace {

const std::string& LongWave() {
  static const std::string path = [] {
    std::string p = "/tmp/zelomar_sound_bench_" + std::to_string(::getpid()) + ".wav";
    const uint32_t rate = 22050, samples = rate * 60;
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i)
      data[i] = static_cast<int16_t>(8000 * std::sin(i * 0.1254));
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
    std::atexit([] { std::remove(LongWave().c_str()); });
    return p;
  }();
  return path;
}

void BM_PlayLongSound(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::desktop::SoundPlayer player;
  const std::string& path = LongWave();
  player.Play(path);  // opens the device once, outside the measurement
  for (auto _ : state) player.Play(path);
}
BENCHMARK(BM_PlayLongSound)->Unit(benchmark::kMillisecond);

void BM_ReadLongSound(benchmark::State& state) {
  const std::string& path = LongWave();
  std::vector<char> bytes;
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    bytes.resize(static_cast<size_t>(st.st_size));
    benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
  }
}
BENCHMARK(BM_ReadLongSound)->Unit(benchmark::kMillisecond);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_PlayLongSound", "BM_ReadLongSound", 4.0}})
