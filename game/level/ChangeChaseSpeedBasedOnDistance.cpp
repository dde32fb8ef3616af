#include "game/level/ChangeChaseSpeedBasedOnDistance.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/math/MathFunctions.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"

void ChangeChaseSpeedBasedOnDistance::Update() { SpeedUpdate(); }

void ChangeChaseSpeedBasedOnDistance::SpeedUpdate() {
  MovePath* mover = movePathRef.Get();
  const engine::Transform* pursuer = chasingTransform.Get();
  const GameController* controller = GameController::Instance();
  const PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  // Before the character spawns or while it is being switched there is nothing to chase: the
  // mover keeps the factor it has.
  if (!mover || !pursuer || !character) return;
  const engine::Vec3 a = character->GetTransform().Position();
  const engine::Vec3 b = pursuer->Position();
  const float d = std::hypot(a.x - b.x, a.y - b.y);
  mover->moveSpeedFactor = speedCurve.Evaluate(engine::Clamp01(d / maxChangeSpeedDis));
}

void ChangeChaseSpeedBasedOnDistance::SetMovePathProgress(float time) {
  MovePath* mover = movePathRef.Get();
  if (!mover || !(time < mover->moveTimer)) return;
  // Running a loop to its end means starting it again, not stopping it for good.
  if (time <= 0 && mover->looping) {
    mover->ResetMove();
    return;
  }
  mover->moveTimer = time;
}

void ChangeChaseSpeedBasedOnDistance::Reflect(engine::FieldVisitor& v) {
  v("movePathRef", movePathRef);
  v("speedCurve", speedCurve);
  v("chasingTransform", chasingTransform);
  v("maxChangeSpeedDis", maxChangeSpeedDis);
}
