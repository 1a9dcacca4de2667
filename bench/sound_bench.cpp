// Starting a sound on the desktop backend, against reading its file.
//
// Playing is asynchronous: starting a long wave (a minute at 22050 Hz mono,
// which the device plays at 44100 Hz stereo), from the request until the
// player's thread has it playing, should cost under four times reading the
// file into memory, since the conversion to the device's format happens
// while it plays. SDL's dummy driver stands in for a sound card.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "bench/ratio_main.h"
#include "platform/desktop/sound_player.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_wave.h"

namespace {

// Made once, in a folder of the run's own that goes when the program ends.
const std::string& LongWave() {
  static const zm::testing::TempDir dir{"sound-bench"};
  static const std::string path = [] {
    const std::string p = (dir / "long.wav").string();
    zm::testing::WriteToneWave(p, 60, 8000);
    return p;
  }();
  return path;
}

void BM_PlayLongSound(benchmark::State& state) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::desktop::SoundPlayer player;
  const std::string& path = LongWave();
  player.Play(path);  // opens the device once, outside the measurement
  player.WaitUntilStarted();
  for (auto _ : state) {
    player.Play(path);
    player.WaitUntilStarted();
  }
}
// The player's thread does the work: both are timed by the clock.
BENCHMARK(BM_PlayLongSound)->UseRealTime()->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ReadLongSound)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_PlayLongSound/real_time", "BM_ReadLongSound/real_time", 4.0}})
