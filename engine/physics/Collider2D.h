#pragma once
// Base of the 2D colliders. A collider's shapes sit on the body of the nearest Rigidbody2D at or
// above its object (at the collider's place relative to that body), or, without one, on a static
// body of its own that follows its object's Transform. The object's scale (its lossy scale) scales
// the shapes; `offset` moves them in the object's local space.
//
// A trigger (`isTrigger`, a Box2D sensor) does not push; overlaps involving at least one trigger
// give OnTriggerEnter, OnTriggerStay and OnTriggerExit (see PhysicsWorld.h). The collider takes part
// while the component is enabled and its object active.
//
// Data: "offset" [x, y], "isTrigger", "density", "friction", "bounciness", and each shape's own
// keys. Geometry that Box2D cannot take (not finite, degenerate, too many points, larger than
// PhysicsLimits after the object's scale) and densities beyond PhysicsLimits are refused with an
// error line naming the object and the field; the collider then has no shape until it is given
// a good one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class Collider2D : public Component, private Transform::PoseWatcher {
 public:
  ~Collider2D() override;

  [[nodiscard]] Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  // Kilograms per square unit; only weighs when the body uses auto mass. Not negative.
  [[nodiscard]] float Density() const { return density_; }
  void SetDensity(float density);
  // Coulomb friction coefficient, not negative.
  [[nodiscard]] float Friction() const { return friction_; }
  void SetFriction(float friction);
  // Restitution: 0 no bounce, 1 a full bounce. Not negative.
  [[nodiscard]] float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The nearest Rigidbody2D at or above this object (the body these shapes move with), or null
  // when the collider sits on a static body of its own.
  [[nodiscard]] Rigidbody2D* AttachedRigidbody() const;
  // True while the collider is in the simulation with at least one shape.
  [[nodiscard]] bool HasShape() const { return !fixtures_.empty(); }
  // The shape's bounding box in the object's local space, offset included (the object's transform
  // maps it to the world): what an editor draws around the collider and picks it by. False when
  // the fields describe no valid shape.
  [[nodiscard]] bool LocalBounds(Vec2& min, Vec2& max) const;

  void Reflect(FieldVisitor& v) override;

 protected:
  Collider2D() = default;

  // One convex polygon, circle or open chain, in the object's local space before offset and
  // scale.
  struct Piece {
    enum class Kind : uint8_t { Polygon, Circle, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // a circle's centre is points[0]
    float radius = 0;
  };
  // The shape's pieces. False with a reason when the fields describe no valid shape.
  [[nodiscard]] virtual bool BuildPieces(std::vector<Piece>& out, std::string& error) const = 0;
  // Checks one piece as Box2D needs it, within PhysicsLimits. False with a reason.
  [[nodiscard]] static bool CheckPiece(const Piece& piece, std::string& error);
  // "" when the common fields are good, else the rule broken, naming the field.
  [[nodiscard]] static std::string MaterialError(Vec2 offset, float density, float friction,
                                                 float bounciness);
  // Shape fields changed: the shapes are made again (an overlap that goes on is not reported anew).
  void ShapeChanged();
  // An error line naming the collider, for refused values.
  void RefuseValue(std::string_view what) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  // Makes the shapes on the nearest Rigidbody2D other than `skip` (one that is going), or on a
  // static body of its own. Only while live.
  void Build(const Rigidbody2D* skip = nullptr);
  // Build's work, without deciding whether the step watches the collider.
  void MakeShapes(const Rigidbody2D* skip);
  // True when the shapes sit on the body of this object's own Rigidbody2D: they share its
  // Transform, so the body's step notices what moves them.
  [[nodiscard]] bool RidesOwnBody() const;
  // Removes the shapes (and the own static body). Overlaps end with deferred exits.
  void Release();
  // Not live any more: the shapes are released and the collider leaves the step's lists.
  void LeaveSimulation();
  // While watched: queues this collider for the next step's sync.
  void PoseChanged() override;
  // Called each step before Box2D: follows code moves, a new parent body or a new scale.
  void SyncFromTransform();
  void ForgetBox2D();
  [[nodiscard]] Rigidbody2D* ResolveBody(const Rigidbody2D* skip) const;
  // What ResolveBody(nullptr) gives now: the body the shapes sit on while no Transform changed
  // parent and no Rigidbody2D came or went since it was last found, else looked up again.
  [[nodiscard]] Rigidbody2D* CurrentBody();
  // Moves whenever the answer of ResolveBody may have changed (both counts only grow).
  [[nodiscard]] static uint64_t BodyLayoutVersion();
  // Moves whenever map_ may have changed for shapes on this object's own body (all counts only
  // grow); NoteMap records it for map_ as just made or checked against `frame`.
  [[nodiscard]] static uint64_t MapVersion();
  void NoteMap(const Transform& frame);
  // The map of this object's local space into the body's frame (see map_): the chain of local
  // poses up to the body's object, then that object's lossy scale.
  void ComputeMap(const Transform& frame, float (&map)[6]) const;

  // Read by every step for every collider it syncs: side by side, with the Transform at hand (an
  // object's Transform never changes; set when it goes live).
  b2Body* body_ = nullptr;
  const Transform* transform_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  uint64_t syncedVersion_ = 0;
  uint64_t syncedBodyVersion_ = 0;  // its Rigidbody2D's pose version at that sync
  bool live_ = false;               // between OnEnable and OnDisable
  bool ownsBody_ = false;

  Vec2 offset_{};
  bool isTrigger_ = false;
  size_t physicsIndex_ = SIZE_MAX;  // its slot in PhysicsWorld's list
  size_t watchIndex_ = SIZE_MAX;    // its slot in PhysicsWorld's list of watched colliders
  size_t movedIndex_ = SIZE_MAX;    // its slot in PhysicsWorld's list of moved ones, while queued
  uint64_t shapesGoneEpoch_ = 0;    // see PhysicsWorld::DeferExits
  float density_ = 1;
  float friction_ = 0.4f;
  float bounciness_ = 0;

  PhysicsWorld* physics_ = nullptr;
  Ref<Rigidbody2D> attached_;
  uint64_t attachedFor_ = UINT64_MAX;  // BodyLayoutVersion() when attached_ was resolved without a skip
  bool warnedNoWorld_ = false;
  float map_[6] = {};  // body-frame images of (0,0), (1,0), (0,1) when the shapes were made
  uint64_t mapFor_ = UINT64_MAX;    // MapVersion() when map_ was last known right, if that tells
  Vec2 ownPosition_{};              // pose given to the own static body
  float ownAngle_ = 0;
  Quat ownRotation_{};  // the world rotation ownAngle_ was worked out from
};

}  // namespace engine
