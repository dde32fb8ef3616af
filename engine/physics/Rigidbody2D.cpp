#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

bool ValidType(RigidbodyType2D type) {
  const auto raw = static_cast<int32_t>(type);
  return raw >= 0 && raw <= 2;
}

// Written so that NaN fails too.
bool ValidMass(float mass) { return mass >= PhysicsLimits::kMinMass && mass <= PhysicsLimits::kMaxMass; }
bool ValidGravityScale(float scale) { return std::fabs(scale) <= PhysicsLimits::kMaxGravityScale; }
bool Within(Vec2 v, float limit) { return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit; }
// The rules as the error lines give them (the figures are PhysicsLimits').
constexpr const char* kMassRule = "mass must be positive, at least 1e-6 and at most 1e9 kg";
constexpr const char* kGravityScaleRule = "gravityScale must be finite and at most 1000 either way";
constexpr const char* kForceRule = "force must be finite and at most 1e12 N on each axis";
constexpr const char* kTorqueRule = "torque must be finite and at most 1e12 N m either way";
constexpr const char* kVelocityRule = "velocity must be finite and at most 1e5 m/s on each axis";
constexpr const char* kAngularVelocityRule =
    "angular velocity must be finite and at most 1e7 degrees/s either way";

// The turn from `from` to `to` in (-pi, pi], to compare a body's unbounded angle with a Transform's.
// Most bodies moved by code do not turn: equal angles skip the remainder, which gives the same zero.
float Turn(float to, float from) { return to == from ? to - from : std::remainder(to - from, 2 * kPi); }

// The turn about z whose cosine and sine Box2D keeps with the body, as a unit quaternion with
// w >= 0, without evaluating a sine or cosine again (every turning body's write-back needs one):
// the half angle's direction bisects (1, 0) and (c, s); past a quarter turn either way the
// bisector is taken from (s, 1 - c), which keeps its precision there.
Quat TurnAboutZ(const b2Rot& q) {
  float w = 1 + q.c, z = q.s;
  if (q.c < 0) {
    w = std::fabs(q.s);
    z = std::copysign(1 - q.c, q.s);
  }
  const float scale = 1 / std::sqrt(w * w + z * z);
  return {0, 0, z * scale, w * scale};
}

}  // namespace

Rigidbody2D::Rigidbody2D() { ++censusVersion_; }

Rigidbody2D::~Rigidbody2D() {
  // Normally OnDestroy has done this; here for a body made for a collider before this woke.
  if (body_) DestroyBody(false);
  ++censusVersion_;
}

void Rigidbody2D::Reflect(FieldVisitor& v) {
  v("bodyType", bodyType_);
  v("mass", mass_);
  v("useAutoMass", useAutoMass_);
  v("gravityScale", gravityScale_);
  v({"linearDrag", {"drag"}}, linearDrag_);
  v("angularDrag", angularDrag_);
  v("fixedRotation", fixedRotation_);
  v("bullet", bullet_);
}

bool Rigidbody2D::Refuse(bool bad, const char* what) const {
  if (bad) Log::Error("Rigidbody2D on \"" + GetGameObject().Name() + "\": " + what + "; nothing changed");
  return bad;
}

void Rigidbody2D::SanitizeSettings() {
  // Data files cannot hold NaN, but a huge number turns into infinity as a float.
  const std::string where = "Rigidbody2D on \"" + GetGameObject().Name() + "\": ";
  if (!ValidType(bodyType_)) {
    Log::Error(where + "bodyType " + std::to_string(static_cast<int32_t>(bodyType_)) +
               " is not 0 (Dynamic), 1 (Kinematic) or 2 (Static); using Dynamic");
    bodyType_ = RigidbodyType2D::Dynamic;
  }
  if (!ValidMass(mass_)) {
    Log::Error(where + kMassRule + "; using 1");
    mass_ = 1;
  }
  if (!ValidGravityScale(gravityScale_)) {
    Log::Error(where + kGravityScaleRule + "; using 1");
    gravityScale_ = 1;
  }
  if (!std::isfinite(linearDrag_) || linearDrag_ < 0) {
    Log::Error(where + "linearDrag must be finite and not negative; using 0");
    linearDrag_ = 0;
  }
  if (!std::isfinite(angularDrag_) || angularDrag_ < 0) {
    Log::Error(where + "angularDrag must be finite and not negative; using 0");
    angularDrag_ = 0;
  }
}

void Rigidbody2D::Awake() {
  SanitizeSettings();
  EnsureBody();
}

void Rigidbody2D::OnEnable() {
  if (!EnsureBody()) return;
  if (!body_->IsEnabled()) {
    if (physics_->RefuseWhileLocked(GetGameObject().Name(), "switch its body on")) return;
    // It may have been moved while it was out of the simulation.
    syncedVersion_ = GetTransform().PoseVersion() - 1;
    body_->SetEnabled(true);
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
      physics_->newProxies_ += static_cast<size_t>(f->GetShape()->GetChildCount());
    SyncFromTransform(false);
    physics_->WakeAround(*body_);
  }
}

void Rigidbody2D::OnDisable() { LeaveSimulation(); }

void Rigidbody2D::LeaveSimulation() {
  ClearTarget();
  if (!body_ || !physics_ || !body_->IsEnabled()) return;
  if (physics_->RefuseWhileLocked(GetGameObject().Name(), "switch its body off")) return;
  physics_->BeforeRemovingShapes();
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    physics_->DeferExits(*reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
  physics_->BeginQuietEdit();
  body_->SetEnabled(false);
  physics_->EndQuietEdit();
}

void Rigidbody2D::OnDestroy() { DestroyBody(true); }

void Rigidbody2D::ForgetBox2D() {
  body_ = nullptr;
  physics_ = nullptr;
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  if (!physics_) physics_ = PhysicsWorld::Find();
  if (!physics_) {
    if (!warnedNoWorld_)
      Log::Warning("Rigidbody2D on \"" + GetGameObject().Name() + "\": no PhysicsWorld; it is not simulated");
    warnedNoWorld_ = true;
    return nullptr;
  }
  if (physics_->RefuseWhileLocked(GetGameObject().Name(), "make its body")) return nullptr;
  SanitizeSettings();
  Transform& t = GetTransform();
  transform_ = &t;
  Vec3 p = t.Position();
  float angle = t.Rotation().ZDegrees() * kDeg2Rad;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
    Log::Error("Rigidbody2D on \"" + GetGameObject().Name() +
               "\": its pose is not finite; the body starts at the origin");
    p = {};
    angle = 0;
  }
  b2BodyDef def;
  def.type = ToB2(bodyType_);
  def.position.Set(p.x, p.y);
  def.angle = angle;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDeg2Rad;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.gravityScale = gravityScale_;
  def.fixedRotation = fixedRotation_;
  def.bullet = bullet_;
  def.enabled = IsActiveAndEnabled() && !GetGameObject().IsDestroyPending();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics_->Box2D().CreateBody(&def);
  physics_->Register(*this);
  syncedVersion_ = t.PoseVersion();
  ridersVersion_ = syncedVersion_;
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = angle;
  RefreshMass();

  // Colliders below that were woken first sit on static bodies of their own: they move over.
  std::vector<Collider2D*> below;
  GetGameObject().GetComponentsInChildren<Collider2D>(below);
  for (Collider2D* c : below) {
    if (c->live_ && c->attached_.Get() != c->ResolveBody(nullptr)) {
      c->Release();
      c->Build();
    }
  }
  return body_;
}

void Rigidbody2D::DestroyBody(bool moveColliders) {
  if (!body_) return;
  if (!physics_) {
    body_ = nullptr;
    return;
  }
  if (physics_->RefuseWhileLocked(GetGameObject().Name(), "destroy its body")) return;
  std::vector<Collider2D*> riders;
  physics_->CollidersOn(body_, riders);
  for (Collider2D* c : riders) c->Release();
  physics_->BeginQuietEdit();
  physics_->Box2D().DestroyBody(body_);
  physics_->EndQuietEdit();
  body_ = nullptr;
  physics_->Unregister(*this);
  // Colliders that stay go to the next body up, or to static bodies of their own; left without
  // shapes, each step checks them again.
  for (Collider2D* c : riders) {
    if (moveColliders) {
      c->Build(this);
    } else if (c->live_) {
      physics_->SetWatched(*c, true);
    }
  }
}

void Rigidbody2D::RefreshMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Sum the solid shapes, at their density with auto mass, else at an even density that only
  // fixes how the set mass is spread. Triggers weigh nothing.
  float total = 0, inertia = 0;
  b2Vec2 moment(0, 0);
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    const float density = useAutoMass_ ? f->GetDensity() : 1.0f;
    if (density <= 0) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, density);
    total += md.mass;
    moment += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData out;
  if (total > 0) {
    const b2Vec2 center = (1.0f / total) * moment;
    const float target = useAutoMass_ ? total : mass_;
    const float aboutCenter = inertia - total * b2Dot(center, center);
    out.mass = target;
    out.center = center;
    out.I = aboutCenter * (target / total) + target * b2Dot(center, center);
  } else {
    // No solid shape: a point mass at the body's origin, which cannot be spun.
    out.mass = useAutoMass_ ? 1.0f : mass_;
    out.center.SetZero();
    out.I = 0;
  }
  body_->SetMassData(&out);
}

void Rigidbody2D::SyncFromTransform(bool kinematicAsTarget) {
  if (!body_ || !body_->IsEnabled()) return;
  const Transform& t = GetTransform();
  const uint64_t version = t.PoseVersion();
  if (version == syncedVersion_) return;
  syncedVersion_ = version;
  const Vec3 p = t.Position();
  // A platform moved by code mostly slides: the angle is worked out again only when it turned.
  const Quat rotation = t.Rotation();
  if (!(rotation == syncedRotation_)) {
    syncedRotation_ = rotation;
    syncedAngle_ = rotation.ZDegrees() * kDeg2Rad;
  }
  const float angle = syncedAngle_;
  readVersion_ = version;
  readHierarchyVersion_ = Transform::HierarchyVersion();
  readZ_ = p.z;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
    Log::Error("Rigidbody2D on \"" + GetGameObject().Name() +
               "\": its position set by code is not finite; the body stays where it was");
    WritePose();
    return;
  }
  // A parent's write-back also counts as a change; only a real move teleports the body.
  const b2Vec2 at = body_->GetPosition();
  const float tolerance = 1e-6f * (1.0f + std::fabs(at.x) + std::fabs(at.y));
  if (std::fabs(at.x - p.x) <= tolerance && std::fabs(at.y - p.y) <= tolerance &&
      std::fabs(Turn(body_->GetAngle(), angle)) <= 1e-6f)
    return;
  if (kinematicAsTarget && body_->GetType() == b2_kinematicBody) {
    targetPosition_ = {p.x, p.y};
    targetAngle_ = angle;
    targetHasPosition_ = targetHasAngle_ = true;
    return;
  }
  ClearTarget();
  body_->SetTransform(b2Vec2(p.x, p.y), angle);
  physics_->WakeAround(*body_);
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = angle;
}

void Rigidbody2D::PrepareStep(float step) {
  // The common case, a body nobody moved, reads one version.
  if (transform_->PoseVersion() != syncedVersion_) SyncFromTransform(true);
  if (const uint64_t version = transform_->PoseVersion(); version != ridersVersion_ && body_) {
    ridersVersion_ = version;
    physics_->SyncRiders(*this);
  }
  if (!targetHasPosition_ && !targetHasAngle_) return;
  if (!body_ || !body_->IsEnabled()) return;
  const b2Vec2 at = body_->GetPosition();
  const float angle = body_->GetAngle();
  const b2Vec2 to = targetHasPosition_ ? b2Vec2(targetPosition_.x, targetPosition_.y) : at;
  const float turn = targetHasAngle_ ? Turn(targetAngle_, angle) : 0.0f;
  targetHasPosition_ = targetHasAngle_ = false;
  if ((to - at).LengthSquared() > b2_maxTranslationSquared || std::fabs(turn) > b2_maxRotation) {
    // Box2D caps a step's motion, so a jump this far could not be reached: it is a teleport.
    body_->SetTransform(to, angle + turn);
    body_->SetLinearVelocity(b2Vec2(0, 0));
    body_->SetAngularVelocity(0);
    physics_->WakeAround(*body_);
    return;
  }
  // A kinematic body's origin is its centre, so v × step lands it on the target.
  body_->SetLinearVelocity((1.0f / step) * (to - at));
  body_->SetAngularVelocity(turn / step);
  body_->SetAwake(true);
  driving_ = true;
}

void Rigidbody2D::ClearTarget() { targetHasPosition_ = targetHasAngle_ = false; }

void Rigidbody2D::MovePosition(Vec2 position) {
  if (Refuse(!Finite(position), "MovePosition: the position is not finite")) return;
  if (body_ && body_->IsEnabled() && body_->GetType() == b2_kinematicBody) {
    SyncFromTransform(true);  // an earlier code move of the Transform stays the base
    targetPosition_ = position;
    targetHasPosition_ = true;
    return;
  }
  Transform& t = GetTransform();
  t.SetPosition({position.x, position.y, t.Position().z});
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (Refuse(!std::isfinite(degrees), "MoveRotation: the angle is not finite")) return;
  if (body_ && body_->IsEnabled() && body_->GetType() == b2_kinematicBody) {
    SyncFromTransform(true);
    targetAngle_ = degrees * kDeg2Rad;
    targetHasAngle_ = true;
    return;
  }
  GetTransform().SetRotation(Quat::FromZ(degrees));
}

bool Rigidbody2D::FinishStep(const std::vector<Rigidbody2D*>& bodies) {
  // One pass with no call for a body that moves as Box2D left it: this runs for every body every
  // step, sleepers too.
  bool anySleeper = false;
  for (Rigidbody2D* rb : bodies) {
    if (!rb || !rb->body_) continue;
    if (rb->driving_) rb->StopDriving();
    const b2Body& body = *rb->body_;
    const bool awake = body.IsAwake();  // never for a static body
    if (!awake) {
      anySleeper = anySleeper || (body.IsEnabled() && body.GetType() != b2_staticBody);
      // Box2D moves only awake bodies, and one that fell asleep in this step was awake before it:
      // a body that slept through the step has nothing to write back.
      if (!rb->awakeAtWriteBack_) continue;
    }
    if (!body.IsEnabled() || body.GetType() == b2_staticBody) continue;
    rb->awakeAtWriteBack_ = awake;
    // The pose tells for the velocities too: Box2D moves an awake body by the velocities it leaves
    // it with, and scales a step's motion to its cap by a ratio that makes an infinite one NaN.
    const b2Vec2 p = body.GetPosition();
    const float angle = body.GetAngle();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
      rb->StopAtLastFinitePose();
      anySleeper = true;
      continue;
    }
    if (p.x == rb->writtenPosition_.x && p.y == rb->writtenPosition_.y && angle == rb->writtenAngle_)
      continue;
    // A body that did not turn keeps the rotation written (a child's is solved again anyway).
    rb->WritePose(angle != rb->writtenAngle_);
  }
  return anySleeper;
}

void Rigidbody2D::StopDriving() {
  driving_ = false;
  body_->SetLinearVelocity(b2Vec2(0, 0));
  body_->SetAngularVelocity(0);
}

void Rigidbody2D::StopAtLastFinitePose() {
  // A NaN body would pass NaN to every body it touches; it sleeps where it last was finite.
  if (!stoppedNonFinite_)
    Log::Error(
        "Rigidbody2D on \"" + GetGameObject().Name() +
        "\": its pose or velocity became non-finite in the physics step; it sleeps at its last finite pose");
  stoppedNonFinite_ = true;
  body_->SetTransform(ToB2(writtenPosition_), writtenAngle_);
  body_->SetLinearVelocity(b2Vec2(0, 0));
  body_->SetAngularVelocity(0);
  body_->SetAwake(false);  // also clears the forces of the step
  awakeAtWriteBack_ = false;
}

void Rigidbody2D::WritePose(bool turned) {
  // Small enough to be inlined into the write-back for a root; a child solves its local pose.
  const b2Transform& pose = body_->GetTransform();
  Transform& t = *transform_;
  writeFromVersion_ = t.PoseVersion();
  if (t.Parent()) {
    WritePoseUnderParent();
  } else {
    const float z = t.LocalPosition().z;
    t.SetPositionAndRotation({pose.p.x, pose.p.y, std::isfinite(z) ? z : 0.0f},
                             turned ? TurnAboutZ(pose.q) : t.LocalRotation());
  }
  writtenPosition_ = {pose.p.x, pose.p.y};
  writtenAngle_ = body_->GetAngle();
  syncedVersion_ = t.PoseVersion();
  if (ridersVersion_ == writeFromVersion_) ridersVersion_ = syncedVersion_;
  writeToVersion_ = syncedVersion_;
}

void Rigidbody2D::WritePoseUnderParent() {
  const b2Transform& pose = body_->GetTransform();
  Transform& t = *transform_;
  // A body moved by code was read just before the step: unless something moved it or changed its
  // parents since, that read holds the world z this would work out again.
  const bool read = t.PoseVersion() == readVersion_ && Transform::HierarchyVersion() == readHierarchyVersion_;
  const float z = read ? readZ_ : t.Position().z;
  t.SetPosition({pose.p.x, pose.p.y, std::isfinite(z) ? z : 0.0f});
  // The local rotation solved depends only on the body's turn and on the parents: a body that
  // slides under parents that stayed put keeps the one solved last time.
  const uint64_t parentVersion = t.Parent()->PoseVersion();
  if (pose.q.c == solvedTurn_.x && pose.q.s == solvedTurn_.y && parentVersion == solvedParentVersion_ &&
      Transform::HierarchyVersion() == solvedHierarchyVersion_) {
    t.SetLocalRotation(solvedLocalRotation_);
    return;
  }
  t.SetRotation(TurnAboutZ(pose.q));
  solvedTurn_ = {pose.q.c, pose.q.s};
  solvedParentVersion_ = parentVersion;
  solvedHierarchyVersion_ = Transform::HierarchyVersion();
  solvedLocalRotation_ = t.LocalRotation();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (Refuse(!ValidType(type), "bodyType is not Dynamic, Kinematic or Static")) return;
  if (physics_ && body_ && physics_->RefuseWhileLocked(GetGameObject().Name(), "change its body type"))
    return;
  bodyType_ = type;
  ClearTarget();
  if (!body_ || !physics_) return;
  // Box2D drops the body's contacts; overlaps that go on are picked up again by the next step.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    physics_->DeferExits(*reinterpret_cast<Collider2D*>(f->GetUserData().pointer));
  physics_->BeginQuietEdit();
  body_->SetType(ToB2(type));
  physics_->EndQuietEdit();
  RefreshMass();
  physics_->WakeAround(*body_);
}

float Rigidbody2D::Mass() const {
  if (useAutoMass_ && body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
  return mass_;
}

float Rigidbody2D::Inertia() const { return body_ ? body_->GetInertia() : 0.0f; }

void Rigidbody2D::SetMass(float mass) {
  if (Refuse(!ValidMass(mass), kMassRule)) return;
  mass_ = mass;
  RefreshMass();
}

void Rigidbody2D::SetUseAutoMass(bool useAutoMass) {
  useAutoMass_ = useAutoMass;
  RefreshMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (Refuse(!ValidGravityScale(scale), kGravityScaleRule)) return;
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (Refuse(!std::isfinite(drag) || drag < 0, "linearDrag must be finite and not negative")) return;
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (Refuse(!std::isfinite(drag) || drag < 0, "angularDrag must be finite and not negative")) return;
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_) return;
  body_->SetFixedRotation(fixed);  // resets Box2D's own mass data
  RefreshMass();
}

void Rigidbody2D::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (Refuse(!Within(velocity, PhysicsLimits::kMaxSpeed), kVelocityRule)) return;
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (Refuse(!(std::fabs(degreesPerSecond) <= PhysicsLimits::kMaxAngularSpeed), kAngularVelocityRule)) return;
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (Refuse(!Within(force, PhysicsLimits::kMaxForce), kForceRule)) return;
  if (body_) body_->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
  if (Refuse(!Within(force, PhysicsLimits::kMaxForce), kForceRule)) return;
  // A point far away turns even an allowed force into a torque that overflows.
  if (Refuse(!Within(worldPoint - Position(), PhysicsLimits::kMaxLength),
             "the force's point must lie within 10000 units of the body"))
    return;
  if (!body_) return;
  // The point is measured from where the object is now, even if code moved it this frame.
  SyncFromTransform(true);
  body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque) {
  if (Refuse(!(std::fabs(torque) <= PhysicsLimits::kMaxTorque), kTorqueRule)) return;
  if (body_) body_->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::Position() const {
  if (!body_ || GetTransform().PoseVersion() != syncedVersion_) return GetTransform().Position().XY();
  const b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
  if (!body_ || GetTransform().PoseVersion() != syncedVersion_) return GetTransform().Rotation().ZDegrees();
  return body_->GetAngle() * kRad2Deg;
}

Vec2 Rigidbody2D::WorldCenterOfMass() const {
  if (!body_) return Position();
  const b2Vec2 local = body_->GetLocalCenter();
  const float angle = Rotation() * kDeg2Rad;
  const Vec2 at = Position();
  const float c = std::cos(angle), s = std::sin(angle);
  return {at.x + c * local.x - s * local.y, at.y + s * local.x + c * local.y};
}

bool Rigidbody2D::IsSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

bool Rigidbody2D::IsSimulated() const { return body_ && body_->IsEnabled(); }

}  // namespace engine
