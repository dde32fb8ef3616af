#pragma once
// Random numbers: a shared uniform source, a seedable generator and random GUID text.
// The generator is a fixed algorithm (xoshiro128**), so a seed gives the same numbers everywhere.
#include <cstdint>
#include <string>

namespace engine {

class Rng final {
 public:
  explicit Rng(uint32_t seed = 0x9E3779B9u);
  void Seed(uint32_t seed);
  uint32_t NextUInt();
  // Uniform in [0, 1).
  float NextFloat();
  // Uniform in [min, max] for floats; [min, max) for ints (min when max <= min).
  float Range(float min, float max);
  int Range(int min, int max);

 private:
  uint32_t s_[4];
};

// The process-wide source that game code shares.
class Random final {
 public:
  static void InitState(uint32_t seed);
  static float Value();  // [0, 1)
  static float Range(float min, float max);
  static int Range(int min, int max);
  static uint32_t UInt();
  static Rng& Shared();
};

// 36 lowercase hexadecimal characters with hyphens (8-4-4-4-12), a version-4 GUID. Drawn from the
// operating system's entropy, not from the shared source, so seeding a replay does not repeat IDs.
[[nodiscard]] std::string NewGuidText();

}  // namespace engine
