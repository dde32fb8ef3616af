#pragma once
// The scene's global 2D light. Its colour times its intensity multiplies the colour of every world
// drawable (sprites, shapes); UI and gizmos are not lit. Without an enabled light the world is drawn
// at full colour. With several, the first enabled one counts.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class GlobalLight2D final : public Component {
 public:
  // 0 is black, 1 full colour; above 1 brightens until the colour saturates.
  float intensity = 1;
  Color color{1, 1, 1, 1};

  // The light in effect, or null.
  [[nodiscard]] static GlobalLight2D* Current();
  // What world colours are multiplied by this frame (alpha stays 1): white without a light.
  [[nodiscard]] static Color CurrentTint();

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
