/*
 * Computes a child's screen rect from its parent's rect, and passes the layout fields to a
 * FieldVisitor.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflect.h"

namespace engine {

UIRect RectTransform::Layout(const UIRect& parent, float scale) const {
  // Work y-up from the parent's bottom-left corner, in pixels, then flip into screen rows.
  const Vec2 parentSize = parent.Size();
  const Vec2 aMin{parentSize.x * anchorMin.x, parentSize.y * anchorMin.y};
  const Vec2 aMax{parentSize.x * anchorMax.x, parentSize.y * anchorMax.y};
  const Vec2 span = aMax - aMin;
  const Vec2 rectSize = span + size * scale;
  // With a 200 x 100 parent at the origin, anchors and pivot 0.5, size 40 x 20, offset (10, 10)
  // and scale 1, pivotAt is (110, 60), lowerLeft (90, 50) and upperRight (130, 70), which flips to
  // rows 30 to 50.
  const Vec2 pivotAt{aMin.x + span.x * pivot.x + offset.x * scale,
                     aMin.y + span.y * pivot.y + offset.y * scale};
  const Vec2 lowerLeft{pivotAt.x - rectSize.x * pivot.x, pivotAt.y - rectSize.y * pivot.y};
  const Vec2 upperRight = lowerLeft + rectSize;
  return {{parent.min.x + lowerLeft.x, parent.max.y - upperRight.y},
          {parent.min.x + upperRight.x, parent.max.y - lowerLeft.y}};
}

void RectTransform::Reflect(FieldVisitor& v) {
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("size", size);
  v("offset", offset);
}

}  // namespace engine
