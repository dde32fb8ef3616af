#include "game/level/MovePath.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Gizmos.h"

using engine::Quat;
using engine::Vec3;

namespace {

constexpr Vec3 kInitialNormal{0, 1, 0};
constexpr engine::Color kPathColor{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kMarkerColor{0, 0, 1, 1};
constexpr float kMarkerRadius = 0.2f;

}  // namespace

void MovePath::Start() {
  // The mover is set up first, but its first step comes in a later update, when the curve below
  // exists.
  if (engine::GameObject* obj = autoMovingObject.Get()) StartMove(*obj, moveTime);
  EvaluatePath();
}

void MovePath::Update() {
  if (!MovesAKinematicBody()) {
    TraversalStep(engine::Time::DeltaTime());
    return;
  }
  // The physics steps of a frame longer than the longest one they catch up on never cover the
  // rest of it; that rest is moved here, so a kinematic body keeps the frame's pace too.
  const float uncovered = engine::Time::DeltaTime() - engine::Time::MaximumDeltaTime();
  if (uncovered > 0) TraversalStep(uncovered);
}

void MovePath::FixedUpdate() {
  if (MovesAKinematicBody()) TraversalStep(engine::Time::FixedDeltaTime());
}

bool MovePath::MovesAKinematicBody() {
  const engine::Transform* target = transformToMove.Get();
  const auto* body = moverBody_.Of(target ? &target->GetGameObject() : nullptr);
  return body && body->BodyType() == engine::RigidbodyType2D::Kinematic;
}

void MovePath::EvaluatePath() {
  std::vector<Vec3> positions;
  // Missing markers are skipped, so the curve closes over the gap; too few remaining markers leave
  // points without a value.
  positions.reserve(paths.size());
  for (const engine::Ref<engine::Transform>& marker : paths)
    if (marker) positions.push_back(marker->Position());

  switch (pathMode) {
    case PathMode::CRspline:
      points = Curves::EvalCRspline(positions, steps, kInitialNormal);
      break;
    case PathMode::Bspline:
      // The true asks for averaged frames, which treats the path as a closed loop and drops its
      // last sample.
      points = Curves::EvalBspline(positions, steps, true, kInitialNormal);
      break;
    case PathMode::Bezier:
      points = Curves::EvalBezier(positions, steps, kInitialNormal);
      break;
    default:
      points = DirectPath(positions);
      break;
  }
  // A usable curve rearms the error in TraversalStep, so a later failure is reported again.
  if (points && !points->empty()) reportedNoCurve_ = false;
}

std::optional<Curves::CurvePoints> MovePath::DirectPath(const std::vector<Vec3>& positions) const {
  if (positions.size() < 2) return std::nullopt;
  // One straight Bezier segment per pair of markers, sampled only at its ends: the points are
  // the markers themselves, uniform in segment index, and carry frames like the other styles.
  std::vector<Vec3> controls;
  // One start point plus three per further marker: 4 markers give 10 controls, which fits the 3n +
  // 1 that EvalBezier requires.
  controls.reserve(3 * positions.size() - 2);
  controls.push_back(positions[0]);
  for (size_t i = 1; i < positions.size(); ++i) {
    const Vec3 a = positions[i - 1];
    const Vec3 d = positions[i] - a;
    // Controls at one and two thirds of the way make the segment straight with constant speed:
    // from 0 to 3 they lie at 1 and 2.
    controls.push_back(a + d / 3.0f);
    controls.push_back(a + d * (2.0f / 3.0f));
    controls.push_back(positions[i]);
  }
  return Curves::EvalBezier(controls, 1, kInitialNormal);
}

// The given time replaces moveTime for good, so later resets and loops use it too.
void MovePath::StartMove(engine::GameObject& obj, float time) {
  moveTime = time;
  moveTimer = time;
  transformToMove = &obj.GetTransform();
}

void MovePath::StartMove(engine::GameObject& obj) {
  moveTimer = moveTime;
  transformToMove = &obj.GetTransform();
}

void MovePath::StartMove(engine::Component* obj) {
  if (obj) StartMove(obj->GetGameObject());
}

// Rewinds to the start and also restarts a finished move; the target stays as it was.
void MovePath::ResetMove() { moveTimer = moveTime; }

void MovePath::TraversalStep(float deltaTime) {
  engine::Transform* target = transformToMove.Get();
  // The negated comparison treats a NaN timer as idle.
  if (!(moveTimer > 0) || !target) return;
  if (!(moveTime > 0)) {
    // Progress would divide by it and hand a NaN pose to physics.
    engine::Log::Error("MovePath on \"" + GetGameObject().Name() +
                       "\": moveTime must be above 0; the mover stays idle");
    // Ends this move, so the error is not logged again on the next update.
    moveTimer = 0;
    return;
  }
  if (!points || points->empty()) {
    if (!reportedNoCurve_)
      engine::Log::Error("MovePath on \"" + GetGameObject().Name() +
                         "\": its path markers give no curve; the object stays where it is");
    // Limits the error to one until a curve is found. The timer is not touched, so the move starts
    // from where it stood.
    reportedNoCurve_ = true;
    return;
  }

  // With a moveTime of 4, a factor of 2 and a step of 0.5 the timer drops from 4 to 3, which is
  // progress 0.25. The last step may pass 1, and the curve lookup then holds the end point.
  moveTimer -= deltaTime * moveSpeedFactor;
  PlaceAt(*target, (moveTime - moveTimer) / moveTime);
  // The overshoot below zero is dropped: the next frame starts the path again.
  if (moveTimer <= 0 && looping) moveTimer = moveTime;
}

void MovePath::PlaceAt(engine::Transform& target, float t) const {
  target.SetPosition(Curves::LerpTranslation(*points, t));
  if (!autoTurning) return;
  Quat q = Curves::LerpOrientation(*points, t);
  // Multiplied on the right, so the extra rotation acts within the curve's frame.
  if (const engine::Transform* dir = moveTransformDir.Get()) q = q * dir->Rotation();
  // Frame rotations are not always unit length.
  target.SetLocalRotation(q.Normalized());
}

void MovePath::OnDrawGizmos() {
  // Evaluated again on each draw so that moved markers show at once; this also replaces the list
  // that the mover reads.
  EvaluatePath();
  if (points) {
    engine::Gizmos::SetColor(kPathColor);
    for (size_t i = 1; i < points->size(); ++i) engine::Gizmos::DrawLine((*points)[i - 1].V, (*points)[i].V);
  }
  engine::Gizmos::SetColor(kMarkerColor);
  for (const engine::Ref<engine::Transform>& marker : paths)
    if (marker) engine::Gizmos::DrawSphere(marker->Position(), kMarkerRadius);
}

void MovePath::Reflect(engine::FieldVisitor& v) {
  v("autoMovingObject", autoMovingObject);
  v("paths", paths);
  v("onPathFinished", onPathFinished);
  v("autoTurning", autoTurning);
  v("steps", steps);
  v("looping", looping);
  v("moveSpeedFactor", moveSpeedFactor);
  v("moveTime", moveTime);
  v("moveTimer", moveTimer);
  v("moveTransformDir", moveTransformDir);
  v("pathMode", pathMode);
}
