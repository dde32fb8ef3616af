#pragma once
// A rectangle filling its rect: a PNG sprite tinted by `color`, or a flat `color` without one.
#include <string>

#include "engine/ui/UIGraphic.h"

namespace engine {

class UIImage final : public UIGraphic {
 public:
  // Asset path of a PNG under the assets folder ("sprites/Page1.png"); "" for a flat colour.
  std::string sprite;

  void SetSprite(std::string assetPath) { sprite = std::move(assetPath); }
  [[nodiscard]] const std::string& Sprite() const { return sprite; }

  void DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) override;
  void Reflect(FieldVisitor& v) override;

 protected:
  // A sprite that cannot be drawn (SpriteFile::Problem) is an error line naming the object, and
  // the flat colour is drawn instead.
  void OnFieldsLoaded() override;
};

}  // namespace engine
