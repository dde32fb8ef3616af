#pragma once
// Ear-clipping triangulation of a closed outline.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

enum class TriangulationStatus {
  Ok,          // the whole outline was covered
  Degenerate,  // fewer than three distinct points or no area: no triangles
  NotSimple,   // the outline crosses itself; the triangles cover what could be clipped
};

class Triangulator final {
 public:
  // Triangulates the polygon through `points` (either winding; the last point joins the first).
  // `indices` is replaced by triples of indices into `points`, every triangle counter-clockwise
  // (x right, y up). Repeated points and points on a straight edge are absorbed. O(n^2) or worse:
  // meant for outlines that change rarely, not per frame.
  [[nodiscard]] static TriangulationStatus Triangulate(std::span<const Vec2> points,
                                                       std::vector<uint32_t>& indices);

  // Signed area, positive for counter-clockwise outlines.
  [[nodiscard]] static double SignedArea(std::span<const Vec2> points);
};

}  // namespace engine
