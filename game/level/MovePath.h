#pragma once
// Moves an object along a curve through designer-placed markers in a set time, optionally turning
// it with the curve's frames and looping. Progress is uniform in sample index: every segment of
// the curve takes the same share of the time. An object with a kinematic body advances in the
// physics step instead of each frame, so the body's speed is steady and what rests on it rides
// along (poses handed over per frame would reach the body in uneven steps); the part of a long frame
// that no physics step covers is moved in the frame, so both kinds keep the frame's pace.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCache.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/level/Curves.h"
#include "game/level/PathMode.h"

namespace engine {
class Rigidbody2D;
}

class MovePath final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> autoMovingObject;
  std::vector<engine::Ref<engine::Transform>> paths;
  // Held for designers; nothing raises it yet.
  engine::EditorEvent<MovePath> onPathFinished;
  bool autoTurning = true;
  int32_t steps = 100;
  bool looping = true;
  // The sampled curve; absent when the markers give none in the chosen style.
  std::optional<Curves::CurvePoints> points = Curves::CurvePoints{};
  float moveSpeedFactor = 1;
  // Remaining time of the current traversal; the mover moves while it is above 0.
  float moveTimer = 0;
  engine::Ref<engine::Transform> moveTransformDir;
  PathMode pathMode = PathMode::Bezier;

  // Samples the curve through the markers' current world positions.
  void EvaluatePath();
  void StartMove(engine::GameObject& obj, float time);
  void StartMove(engine::GameObject& obj);
  // For designer events: moves the object of the given component (the collider that entered a
  // zone, say).
  void StartMove(engine::Component* obj);
  // Restarts the traversal of the current object from the beginning.
  void ResetMove();

  [[nodiscard]] float MoveTime() const { return moveTime; }
  [[nodiscard]] engine::Transform* TransformToMove() const { return transformToMove.Get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDrawGizmos() override;

 private:
  [[nodiscard]] bool MovesAKinematicBody();
  void TraversalStep(float deltaTime);
  void PlaceAt(engine::Transform& target, float t) const;
  [[nodiscard]] std::optional<Curves::CurvePoints> DirectPath(
      const std::vector<engine::Vec3>& positions) const;

  float moveTime = 0;
  engine::Ref<engine::Transform> transformToMove;
  // The mover's body, asked for twice a frame.
  engine::ComponentCache<engine::Rigidbody2D> moverBody_;
  bool reportedNoCurve_ = false;
};
