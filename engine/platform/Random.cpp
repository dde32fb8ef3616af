#include "engine/platform/Random.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace engine {
namespace {

// splitmix64 spreads a small seed over the whole xoshiro state; xoshiro must never start all-zero.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Fills `out` from the kernel's entropy; std::random_device when getrandom is unavailable.
void FillFromEntropy(unsigned char* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = getrandom(out + done, size - done, 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (done == size) return;
  std::random_device device;
  for (; done < size; ++done) out[done] = static_cast<unsigned char>(device() & 0xFFu);
}

uint32_t EntropySeed() {
  unsigned char bytes[4];
  FillFromEntropy(bytes, sizeof bytes);
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

Rng::Rng(uint32_t seed) : s_{} { Seed(seed); }

void Rng::Seed(uint32_t seed) {
  uint64_t x = seed;
  const uint64_t a = SplitMix64(x);
  const uint64_t b = SplitMix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Rng::NextUInt() {
  const uint32_t result = Rotl(s_[1] * 5u, 7) * 9u;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float Rng::NextFloat() {
  // The top 24 bits fill a float's mantissa exactly, so 1.0 is never reached.
  return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

float Rng::Range(float min, float max) {
  // Both ends reachable: divide by 2^24 - 1 rather than 2^24.
  const float t = static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
  const float value = min + (max - min) * t;
  const float lo = std::min(min, max);
  const float hi = std::max(min, max);
  return std::clamp(value, lo, hi);
}

int Rng::Range(int min, int max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
  // Lemire's bounded draw with rejection: no modulo bias for any span.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(product >> 32));
}

Rng& Random::Shared() {
  // Seeded from the system on first use so runs differ; InitState makes a run repeatable.
  static Rng shared(EntropySeed());
  return shared;
}

void Random::InitState(uint32_t seed) { Shared().Seed(seed); }
float Random::Value() { return Shared().NextFloat(); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int min, int max) { return Shared().Range(min, max); }
uint32_t Random::UInt() { return Shared().NextUInt(); }

std::string NewGuidText() {
  unsigned char bytes[16];
  FillFromEntropy(bytes, sizeof bytes);
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0Fu) | 0x40u);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3Fu) | 0x80u);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0Fu]);
  }
  return text;
}

}  // namespace engine
