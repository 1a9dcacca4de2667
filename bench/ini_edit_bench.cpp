// The ini engine on files made to be slow: names that all collide in an
// unkeyed hash, a long section deleted, a value set in a large file. Each
// should cost about what parsing an ordinary file of the same size costs;
// a return to a table without a secret, or to edits that move the text
// once per line, costs hundreds of times that.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "bench/ratio_main.h"
#include "project/ini_document.h"
#include "tests/support/fnv_collisions.h"

namespace {

// 8192 names of 52 letters that collide in 32-bit FNV-1a.
const std::vector<std::string>& CollidingNames() {
  static const std::vector<std::string> names = zm::testing::FnvCollidingNames(13);
  return names;
}

// As many names of the same length, drawn at random.
const std::vector<std::string>& OrdinaryNames() {
  static const std::vector<std::string> names = [] {
    std::mt19937 random(7);
    std::vector<std::string> out;
    for (const std::string& colliding : CollidingNames()) {
      std::string name(colliding.size(), 'a');
      for (char& c : name) c = static_cast<char>('a' + random() % 26);
      out.push_back(name);
    }
    return out;
  }();
  return names;
}

std::string Headers(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "[" + name + "]\r\n";
  return text;
}

std::string Keys(const std::vector<std::string>& names) {
  std::string text = "[Keys]\r\n";
  for (const std::string& name : names) text += name + "=1\r\n";
  return text;
}

void ParseAndFind(benchmark::State& state, const std::string& text, const std::string& section,
                  const std::string& key) {
  for (auto _ : state) {
    zm::IniDocument document(text);
    benchmark::DoNotOptimize(document.FindValue(section, key));
  }
}

void BM_ParseCollidingSections(benchmark::State& state) {
  static const std::string text = Headers(CollidingNames());
  ParseAndFind(state, text, CollidingNames()[1], "k");
}
BENCHMARK(BM_ParseCollidingSections);

void BM_ParseOrdinarySections(benchmark::State& state) {
  static const std::string text = Headers(OrdinaryNames());
  ParseAndFind(state, text, OrdinaryNames()[1], "k");
}
BENCHMARK(BM_ParseOrdinarySections);

void BM_FirstLookUpOfCollidingKeys(benchmark::State& state) {
  static const std::string text = Keys(CollidingNames());
  ParseAndFind(state, text, "Keys", CollidingNames()[1]);
}
BENCHMARK(BM_FirstLookUpOfCollidingKeys);

void BM_FirstLookUpOfOrdinaryKeys(benchmark::State& state) {
  static const std::string text = Keys(OrdinaryNames());
  ParseAndFind(state, text, "Keys", OrdinaryNames()[1]);
}
BENCHMARK(BM_FirstLookUpOfOrdinaryKeys);

// 4 MB: a section of 32,000 entries first, then sections of 50 entries.
const std::string& LargeText() {
  static const std::string text = [] {
    std::string t = "[Long]\r\n";
    for (int k = 0; k < 32000; ++k) t += "k" + std::to_string(k) + "=value\r\n";
    for (int s = 0; t.size() < (size_t{4} << 20); ++s) {
      t += "[Menu" + std::to_string(s) + "]\r\n";
      for (int k = 1; k <= 50; ++k) t += std::to_string(k) + "=..\\bin\\setup.exe /s\r\n";
    }
    return t;
  }();
  return text;
}

void BM_ParseLargeFile(benchmark::State& state) {
  for (auto _ : state) {
    zm::IniDocument document(LargeText());
    benchmark::DoNotOptimize(document.Text().data());
  }
}
BENCHMARK(BM_ParseLargeFile)->Unit(benchmark::kMillisecond);

void BM_DeleteLongSection(benchmark::State& state) {
  for (auto _ : state) {
    zm::IniDocument document(LargeText());
    benchmark::DoNotOptimize(document.DeleteSection("Long"));
  }
}
BENCHMARK(BM_DeleteLongSection)->Unit(benchmark::kMillisecond);

void BM_SetValueInLargeFile(benchmark::State& state) {
  for (auto _ : state) {
    zm::IniDocument document(LargeText());
    benchmark::DoNotOptimize(document.SetValue("Long", "k5", "changed"));
  }
}
BENCHMARK(BM_SetValueInLargeFile)->Unit(benchmark::kMillisecond);

// Each iteration copies and frees megabytes. Kept by the allocator instead
// of going back to the system, they are not faulted in again page by page
// on the next iteration, a cost that on some machines swamps what is
// measured and comes and goes with the machine's other work.
const bool kKeepFreedMemory = [] {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  return true;
}();

std::vector<bench::RatioTarget> Targets() {
  return {
      {"BM_ParseCollidingSections", "BM_ParseOrdinarySections", 2.0},
      {"BM_FirstLookUpOfCollidingKeys", "BM_FirstLookUpOfOrdinaryKeys", 2.0},
      {"BM_DeleteLongSection", "BM_ParseLargeFile", 5.0},
      {"BM_SetValueInLargeFile", "BM_ParseLargeFile", 5.0},
  };
}

}  // namespace

ZELOMAR_BENCH_MAIN(Targets())
