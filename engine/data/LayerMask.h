#pragma once
// Layer masks: 32 bits, bit n for layer n (0..31). In data files a mask is a list of layer names
// from project.json (["Default", "Water"]), -1 for every layer, or the mask as a number; it is
// written back as -1, as names when every layer in it is named, else as the number.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask final {
 public:
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
  static constexpr uint32_t kNothing = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : bits_(bits) {}
  [[nodiscard]] static constexpr LayerMask Everything() { return LayerMask(kEverything); }

  [[nodiscard]] constexpr uint32_t Bits() const { return bits_; }
  // True when `layer` is in 0..31 and in the mask.
  [[nodiscard]] constexpr bool Contains(int layer) const { return Contains(bits_, layer); }
  constexpr bool operator==(const LayerMask&) const = default;

  // True when `layer` is in 0..31 and its bit is set. A mask read from data as a signed integer
  // passes through static_cast<uint32_t> unchanged.
  [[nodiscard]] static constexpr bool Contains(uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && (mask & (1u << static_cast<uint32_t>(layer))) != 0;
  }
  // The bit of one layer; 0 (with an error line) outside 0..31.
  [[nodiscard]] static uint32_t Bit(int layer);
  // The layer of a name in the project settings, or -1.
  [[nodiscard]] static int NameToLayer(std::string_view name);
  // The project's name of a layer; "" for an unnamed or invalid one.
  [[nodiscard]] static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name is left out with an error line.
  [[nodiscard]] static uint32_t GetMask(std::initializer_list<std::string_view> names);

 private:
  uint32_t bits_ = kNothing;
};

}  // namespace engine
