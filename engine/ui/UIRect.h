#pragma once
// An axis-aligned rectangle in screen pixels: origin at the top-left, x right, y down.
#include "engine/math/Vec.h"

namespace engine {

struct UIRect {
  Vec2 min;  // top-left corner
  Vec2 max;  // bottom-right corner

  [[nodiscard]] constexpr Vec2 Size() const { return max - min; }
  [[nodiscard]] constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  // Half-open on the far edges, so two rects that share an edge never both contain a point.
  [[nodiscard]] constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
  constexpr bool operator==(const UIRect&) const = default;
};

}  // namespace engine
