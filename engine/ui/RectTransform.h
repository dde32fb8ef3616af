#pragma once
// Where a UI object sits inside its parent's rect, in reference-resolution units (see UISettings):
// anchors pick a point or a span of the parent (0..1 from its bottom-left corner, y up), the pivot is
// the point of this rect that `offset` places relative to the anchors, and `size` is added to the
// anchors' span (the whole size when both anchors are equal). A UI object follows only its
// RectTransform; the Transform's position, rotation and scale do not move it.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
  Vec2 offset{0, 0};

  // The rect of a child inside `parent` (screen pixels) when one reference unit is `scale` pixels.
  [[nodiscard]] UIRect Layout(const UIRect& parent, float scale) const;
  // Where it was laid out last (by drawing or hit testing), in screen pixels.
  [[nodiscard]] const UIRect& ScreenRect() const { return screenRect_; }
  void SetScreenRect(const UIRect& r) { screenRect_ = r; }

  void Reflect(FieldVisitor& v) override;

 private:
  UIRect screenRect_{};
};

}  // namespace engine
