#pragma once
// One flag per axis, e.g. which axes a motion applies to.

namespace engine {

struct Bool3 {
  bool x = false, y = false, z = false;
  constexpr bool operator==(const Bool3&) const = default;
  [[nodiscard]] constexpr bool Any() const { return x || y || z; }
  [[nodiscard]] constexpr bool All() const { return x && y && z; }
};

}  // namespace engine
