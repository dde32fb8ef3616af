#pragma once
// Sets a pursuer's path speed from its distance to the player character in the view plane: the
// speed curve is read at that distance over maxChangeSpeedDis, clamped to [0, 1].
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/FloatCurve.h"
#include "game/level/MovePath.h"

class ChangeChaseSpeedBasedOnDistance final : public engine::Component {
 public:
  engine::Ref<MovePath> movePathRef;
  engine::FloatCurve speedCurve = engine::FloatCurve::Constant(0, 1, 1);
  engine::Ref<engine::Transform> chasingTransform;
  float maxChangeSpeedDis = 5;

  // Moves the mover's progress forward to `time` seconds remaining, never back. At 0 or less a
  // looping mover starts its loop again.
  void SetMovePathProgress(float time);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void SpeedUpdate();
};
