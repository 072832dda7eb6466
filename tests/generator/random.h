// Random: the seeded pseudo-random source of the dictionary generator.
//
// The generator must write the same bytes for the same seed on every machine and library, so it
// does not use <random>'s distributions (their algorithms are left to each library): this is
// xoshiro256** seeded by splitmix64, with its own bounded draws. Intentionally copyable.
//
//   Random random(42);
//   size_t k = random.Below(10);      // 0 .. 9
//   if (random.Chance(0.25)) { ... }  // true about one time in four
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>

namespace velmora::testing {

class Random {
 public:
  explicit Random(uint64_t seed) {
    for (uint64_t& word : state_) word = SplitMix(seed);
  }

  uint64_t Next() {
    uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  // Uniform in 0 .. n - 1; the modulo bias is below n / 2^64, far too small to show here.
  // REQUIRES: n > 0
  size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }

  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  // True with probability p.
  bool Chance(double p) { return Unit() < p; }

  // One element of an array or span, each as likely.
  template <class Items>
  const auto& Pick(const Items& items) {
    return items[Below(std::size(items))];
  }

  // Fisher-Yates over the whole span.
  template <class T>
  void Shuffle(std::span<T> items) {
    for (size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  static uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  uint64_t state_[4];
};

}  // namespace velmora::testing
