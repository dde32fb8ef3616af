#pragma once
// A 2D rigid body on Box2D. The body follows its object's Transform: a pose set by code moves the
// body before the next physics step, and after each step a dynamic or kinematic body writes its
// pose back (x, y and the turn about z).
//
// Units: world units (metres), seconds, kilograms; angles in degrees and angular velocity in
// degrees per second, like every rotation of the engine; forces in newtons, torques in
// newton-metres. Values that are not finite (and masses that are not positive, drags that are
// negative, masses and gravity scales beyond PhysicsLimits) are refused with an error line naming
// the object and the field and change nothing: they never reach Box2D. A body that still becomes
// non-finite in a step (a huge force on a light body) is put to sleep at its last finite pose.
//
// Moving by code: for a dynamic or static body, a pose set on its Transform (or given to
// MovePosition/MoveRotation) teleports the body there before the next step. A kinematic body is
// instead given the velocity that brings it to that pose at the end of the next step, so what rests
// on it is carried along; after that step its velocity is cleared again. A target farther than
// Box2D lets a body go in one step (2 units, or a quarter turn) is a teleport for it too.
//
// The body is simulated while the component is enabled and its object active. Its colliders are
// the Collider2D components on its object and below it, down to the next Rigidbody2D. Mass is the
// `mass` field, spread over the colliders' shapes as if of even density (triggers weigh nothing);
// with `useAutoMass` the colliders' densities give the mass instead.
//
// Data: "bodyType" (0 Dynamic, 1 Kinematic, 2 Static), "mass", "useAutoMass", "gravityScale",
// "linearDrag" (old name "drag"), "angularDrag", "fixedRotation", "bullet".
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class Transform;

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };

inline std::span<const EnumName> EnumNames(RigidbodyType2D) {
  static constexpr EnumName kNames[] = {{RigidbodyType2D::Dynamic, "Dynamic"},
                                        {RigidbodyType2D::Kinematic, "Kinematic"},
                                        {RigidbodyType2D::Static, "Static"}};
  return kNames;
}

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  [[nodiscard]] RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);

  // Kilograms; must be positive. With useAutoMass, Mass() reads the mass the densities give.
  [[nodiscard]] float Mass() const;
  void SetMass(float mass);
  [[nodiscard]] bool UseAutoMass() const { return useAutoMass_; }
  void SetUseAutoMass(bool useAutoMass);
  // Rotational inertia about the centre of mass (kg·m²), from the colliders' shapes scaled to the
  // mass; 0 before the body exists or for a body that does not turn.
  [[nodiscard]] float Inertia() const;
  [[nodiscard]] float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Box2D damping: each step v ← v / (1 + step × drag), the same for the angular velocity.
  [[nodiscard]] float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  [[nodiscard]] float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  // No turning at all (setting it stops the body's spin).
  [[nodiscard]] bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);
  // A fast body swept against moving bodies too, not only static ones (Box2D's bullet), so it
  // cannot pass through thin moving shapes. Needs the world's continuous collision on.
  [[nodiscard]] bool Bullet() const { return bullet_; }
  void SetBullet(bool bullet);

  // World units per second.
  [[nodiscard]] Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Degrees per second, counter-clockwise positive.
  [[nodiscard]] float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // A force (newtons) acting over the next physics step only: the velocity changes by
  // force × step ÷ mass. At the centre of mass it adds no spin; at a world point away from the
  // centre it also adds spin. Only dynamic bodies respond; the body wakes.
  void AddForce(Vec2 force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
  // Newton-metres over the next step, counter-clockwise positive.
  void AddTorque(float torque);

  // The pose to reach by the end of the next physics step (see the top of this file): a kinematic
  // body moves there with the velocity that takes one step, carrying what rests on it; any other
  // body is teleported there (its Transform is set now). MovePosition keeps the rotation the body
  // will have, MoveRotation the position. A Transform set by code after these calls, before the
  // step, replaces their target.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  // The body's pose in the world: its object's position (x, y) and turn about z in degrees.
  [[nodiscard]] Vec2 Position() const;
  [[nodiscard]] float Rotation() const;
  [[nodiscard]] Vec2 WorldCenterOfMass() const;

  // A body that came to rest sleeps until something touches it, a force acts or a value is set.
  [[nodiscard]] bool IsSleeping() const;
  void WakeUp();

  // True while the body takes part in the simulation.
  [[nodiscard]] bool IsSimulated() const;

  void Reflect(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  // Counts Rigidbody2D components made and freed: with Transform::HierarchyVersion, what tells a
  // collider that the body up its parents may be another.
  static inline uint64_t censusVersion_ = 0;

  // The Box2D body, made on first need (also by a collider woken before this component); null
  // without a PhysicsWorld.
  b2Body* EnsureBody();
  // Frees the body; its colliders move to the next body up (or to static bodies of their own)
  // when `moveColliders`.
  void DestroyBody(bool moveColliders);
  // Switches the body off (its colliders' overlaps end with deferred exits); it stays made.
  void LeaveSimulation();
  // Recomputes the mass after the fixtures or the mass settings changed.
  void RefreshMass();
  // Moves the body to the Transform when code set it since the last sync: a teleport, or for a
  // kinematic body when `kinematicAsTarget`, a target pose for the coming step.
  void SyncFromTransform(bool kinematicAsTarget);
  // Physics step, before Box2D: code moves and the velocity that reaches a kinematic target.
  void PrepareStep(float step);
  // Physics step, after Box2D, over the PhysicsWorld's list: driven bodies stop, and every body
  // Box2D moved (awake in this step, or awake at the last write-back and asleep now) writes its
  // pose back. Null entries are skipped. Returns true when any simulated body sleeps.
  static bool FinishStep(const std::vector<Rigidbody2D*>& bodies);
  void ClearTarget();
  // The body's pose onto the Transform; `turned` unless the body's angle is the one last written
  // (a root then keeps its rotation).
  void WritePose(bool turned = true);
  [[gnu::cold]] void WritePoseUnderParent();
  void SanitizeSettings();
  void ForgetBox2D();
  [[nodiscard]] bool Refuse(bool bad, const char* what) const;
  // After a step whose pose or velocities came out non-finite: puts the body to sleep at its last
  // finite pose (one error line per body). Kept apart from the write-back, which runs for every
  // awake body every step.
  [[gnu::cold]] void StopAtLastFinitePose();
  [[gnu::cold]] void StopDriving();

  // Read by every step for every body, sleepers too: side by side, with the Transform at hand
  // (an object's Transform never changes; set with the body).
  b2Body* body_ = nullptr;
  Transform* transform_ = nullptr;
  uint64_t syncedVersion_ = 0;
  // The pose version the colliders on this object were last checked at (see PhysicsWorld::SyncRiders);
  // a write-back moves it along, as it only moves what carries them.
  uint64_t ridersVersion_ = 0;
  // Collider2D::MapVersion() when every collider on this object was last found right.
  uint64_t ridersMapFor_ = UINT64_MAX;
  // The Transform's pose versions just before and just after the last write-back.
  uint64_t writeFromVersion_ = 0;
  uint64_t writeToVersion_ = 0;
  bool targetHasPosition_ = false;
  bool targetHasAngle_ = false;
  bool driving_ = false;           // a step moves it to its kinematic target
  bool awakeAtWriteBack_ = true;  // awake after the last step that wrote back

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  bool useAutoMass_ = false;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  bool bullet_ = false;

  PhysicsWorld* physics_ = nullptr;
  Vec2 writtenPosition_{};
  float writtenAngle_ = 0;  // radians, as Box2D keeps it
  // Velocities set before a body exists, handed over when it is made.
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  bool warnedNoWorld_ = false;
  bool stoppedNonFinite_ = false;
  // Kinematic target of the next step (angle in radians), when targetHas… say so.
  Vec2 targetPosition_{};
  float targetAngle_ = 0;
  size_t physicsIndex_ = SIZE_MAX;  // its slot in PhysicsWorld's list
  // The last world rotation a sync read, and its turn about z in radians.
  Quat syncedRotation_{};
  float syncedAngle_ = 0;
  // The pose and hierarchy versions the last sync read at, and the world z it found.
  uint64_t readVersion_ = UINT64_MAX;
  uint64_t readHierarchyVersion_ = UINT64_MAX;
  float readZ_ = 0;
  // A child's last write-back: the body's turn, its parents' pose and hierarchy versions, and the
  // local rotation they gave.
  Vec2 solvedTurn_{2, 2};  // cosine and sine; (2, 2) before the first
  uint64_t solvedParentVersion_ = UINT64_MAX;
  uint64_t solvedHierarchyVersion_ = UINT64_MAX;
  Quat solvedLocalRotation_{};
};

}  // namespace engine
