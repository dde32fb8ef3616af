#pragma once
// The root of a screen-space UI tree. A Canvas covers the whole screen; the RectTransforms of the
// objects below it are laid out inside it, and it draws over the world. Canvases draw by ascending
// sortingOrder (ties in the order they were first enabled), so a later one is on top; inside a
// canvas, parents draw before children and siblings in order, so the last drawn is topmost.
#include <cstdint>
#include <span>

#include "engine/core/Component.h"

namespace engine {

class Canvas final : public Component {
 public:
  int sortingOrder = 0;

  // Canvases enabled on active objects, in no particular order.
  [[nodiscard]] static std::span<Canvas* const> ActiveCanvases();
  [[nodiscard]] static bool DrawsBefore(const Canvas* a, const Canvas* b);

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_ = 0;
};

}  // namespace engine
