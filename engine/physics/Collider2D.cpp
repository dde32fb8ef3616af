#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Positive when b lies counter-clockwise from a; the hull and area code below relies on this sign.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
// Finite and within reach of the body (written so that NaN fails).
bool WithinReach(Vec2 v) {
  return std::fabs(v.x) <= PhysicsLimits::kMaxLength && std::fabs(v.y) <= PhysicsLimits::kMaxLength;
}
// The rules as the error lines give them (the figures are PhysicsLimits').
constexpr const char* kReachRule = "points must lie within 10000 units of the body";
constexpr const char* kRadiusRule = "radius must be at most 10000 units";

// Twice the area of the convex hull (monotone chain; collinear points dropped).
float HullArea2(std::vector<Vec2> pts) {
  // The chain needs the points from left to right, with ties broken by y, so that one pass gives
  // the lower side and the pass back gives the upper.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // Starts at the last point but one, since the lower side already ends on the last. The limit of
  // k + 1 keeps the second pass from popping points of the lower side.
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
    hull[k++] = pts[i];
  }
  float area2 = 0;
  // The second pass ends on the first point again, so the shoelace sum closes without wrapping the
  // index.
  for (size_t i = 0; i + 1 < k; ++i) area2 += Cross(hull[i], hull[i + 1]);
  return area2;
}

// b2PolygonShape::Set quietly turns what it cannot take into a 2 × 2 box; we refuse it instead.
bool CheckPolygon(const std::vector<Vec2>& pts, std::string& why) {
  const size_t n = pts.size();
  if (n < 3) {
    why = "a polygon needs at least 3 points, not " + std::to_string(n);
    return false;
  }
  if (n > static_cast<size_t>(b2_maxPolygonVertices)) {
    why = "a polygon piece has " + std::to_string(n) + " points; at most " +
          std::to_string(b2_maxPolygonVertices) + " (split it into convex pieces)";
    return false;
  }
  for (Vec2 p : pts) {
    if (!Finite(p)) {
      why = "a point is not finite";
      return false;
    }
  }
  // b2PolygonShape::Set merges points closer than this, which could leave it fewer corners than
  // were given.
  const float weld = 0.5f * b2_linearSlop;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if ((pts[i] - pts[j]).SqrLength() < weld * weld) {
        why = "two points of a polygon are closer than " + std::to_string(weld) + " units";
        return false;
      }
  float signed2 = 0;
  for (size_t i = 0; i < n; ++i) signed2 += Cross(pts[i], pts[(i + 1) % n]);
  // For (0,0), (4,0), (1,1), (0,4) the outline's doubled area is 8 while the hull's is 16, because
  // (1,1) lies inside the hull; the comparison below then refuses the piece.
  const float hull2 = HullArea2(pts);
  if (hull2 <= 2 * b2_epsilon) {
    why = "a polygon has no area";
    return false;
  }
  // A convex outline (either winding) encloses exactly its hull; a concave or crossed one less.
  if (std::fabs(std::fabs(signed2) - hull2) > 1e-4f * hull2) {
    why = "a polygon piece is not convex (or its edges cross)";
    return false;
  }
  return true;
}

// Only neighbours are compared, so a chain may cross itself or end where it began. The distance
// limit matches what b2ChainShape::CreateChain asserts.
bool CheckChain(const std::vector<Vec2>& pts, std::string& why) {
  if (pts.size() < 2) {
    why = "an edge chain needs at least 2 points";
    return false;
  }
  for (size_t i = 0; i < pts.size(); ++i) {
    if (!Finite(pts[i])) {
      why = "a point is not finite";
      return false;
    }
    if (i > 0 && (pts[i] - pts[i - 1]).SqrLength() <= b2_linearSlop * b2_linearSlop) {
      why = "two consecutive edge points are closer than " + std::to_string(b2_linearSlop) + " units";
      return false;
    }
  }
  return true;
}

// Box2D 2.4 chains collide on one side only; two chains run both ways make a two-sided line that
// still has smooth inner corners.
void AddChain(b2Body& body, b2FixtureDef& def, const std::vector<b2Vec2>& v, std::vector<b2Fixture*>& out) {
  const size_t n = v.size();
  // The ghost points carry the end segments straight on: for (0,0), (1,0) they are (-1,0) and
  // (2,0). Needs at least two points, which CheckChain has ensured.
  const b2Vec2 before = v[0] + (v[0] - v[1]);
  const b2Vec2 after = v[n - 1] + (v[n - 1] - v[n - 2]);
  b2ChainShape forward;
  forward.CreateChain(v.data(), static_cast<int32>(n), before, after);
  def.shape = &forward;
  out.push_back(body.CreateFixture(&def));
  std::vector<b2Vec2> reversed(v.rbegin(), v.rend());
  b2ChainShape backward;
  // Running the other way, the ghost points trade places too. CreateFixture clones the shape, so a
  // local is enough, but def.shape must be set again before def is reused.
  backward.CreateChain(reversed.data(), static_cast<int32>(n), after, before);
  def.shape = &backward;
  out.push_back(body.CreateFixture(&def));
}

}  // namespace

bool Collider2D::CheckPiece(const Piece& piece, std::string& error) {
  // Larger shapes overflow Box2D's area, mass and inertia in floats.
  for (Vec2 p : piece.points) {
    // Points that are not finite pass through here, so that the check for the piece's kind can
    // report them as such and not as out of reach.
    if (Finite(p) && !WithinReach(p)) {
      error = kReachRule;
      return false;
    }
  }
  if (piece.kind == Piece::Kind::Circle && std::isfinite(piece.radius) &&
      piece.radius > PhysicsLimits::kMaxLength) {
    error = kRadiusRule;
    return false;
  }
  switch (piece.kind) {
    case Piece::Kind::Polygon:
      return CheckPolygon(piece.points, error);
    case Piece::Kind::Chain:
      return CheckChain(piece.points, error);
    case Piece::Kind::Circle:
      if (piece.points.size() == 1 && Finite(piece.points[0]) && std::isfinite(piece.radius) &&
          piece.radius > 0)
        return true;
      error = "a circle needs a finite centre and a positive, finite radius";
      return false;
  }
  return false;
}

Collider2D::~Collider2D() {
  // Normally OnDisable has released everything; this covers a collider that never woke.
  if (physics_ && (body_ || !fixtures_.empty())) Release();
  if (physics_) physics_->Unregister(*this);
}

void Collider2D::Reflect(FieldVisitor& v) {
  v("offset", offset_);
  v("isTrigger", isTrigger_);
  v("density", density_);
  v("friction", friction_);
  v("bounciness", bounciness_);
}

// Only logs. The callers must return with the old value or without shapes themselves.
void Collider2D::RefuseValue(std::string_view what) const {
  const std::string& type = TypeName();
  Log::Error((type.empty() ? std::string("Collider2D") : type) + " on \"" + GetGameObject().Name() +
             "\": " + std::string(what));
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!Finite(offset)) {
    RefuseValue("offset is not finite; it stays as it was");
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool isTrigger) {
  // An unchanged flag returns early, which spares the fixtures a needless rebuild.
  if (isTrigger == isTrigger_) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

// Returns the first rule broken, or an empty string when all four values will do. MakeShapes runs
// it again because Reflect exposes the fields without the setters' checks.
std::string Collider2D::MaterialError(Vec2 offset, float density, float friction, float bounciness) {
  if (!Finite(offset)) return "offset is not finite";
  if (!(density >= 0 && density <= PhysicsLimits::kMaxDensity))
    return "density must be finite, not negative and at most 1e6 kg per square unit";
  if (!std::isfinite(friction) || friction < 0) return "friction must be finite and not negative";
  if (!std::isfinite(bounciness) || bounciness < 0) return "bounciness must be finite and not negative";
  return "";
}

void Collider2D::SetDensity(float density) {
  // The zero offset, friction and bounciness pass their own tests, so only the density can produce
  // an error here.
  if (const std::string error = MaterialError({}, density, 0, 0); !error.empty()) {
    RefuseValue(error + "; it stays as it was");
    return;
  }
  density_ = density;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  if (!std::isfinite(friction) || friction < 0) {
    RefuseValue("friction must be finite and not negative; it stays as it was");
    return;
  }
  friction_ = friction;
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  if (!std::isfinite(bounciness) || bounciness < 0) {
    RefuseValue("bounciness must be finite and not negative; it stays as it was");
    return;
  }
  bounciness_ = bounciness;
  ShapeChanged();
}

// While live, this is the body found at the last build or sync; otherwise attached_ may be out of
// date, so the parents are searched afresh.
Rigidbody2D* Collider2D::AttachedRigidbody() const { return live_ ? attached_.Get() : ResolveBody(nullptr); }

// Does nothing until the collider is enabled, as OnEnable builds from the current values. If the
// world refuses the release, body_ stays set and Build returns at once, leaving the old shapes in
// place.
void Collider2D::ShapeChanged() {
  if (!live_) return;
  Release();
  Build();
}

void Collider2D::Awake() { physics_ = PhysicsWorld::Find(); }

void Collider2D::OnEnable() {
  // Awake may have found no world, or ForgetBox2D may have dropped it, so look again.
  if (!physics_) physics_ = PhysicsWorld::Find();
  if (!physics_) {
    if (!warnedNoWorld_)
      Log::Warning("Collider on \"" + GetGameObject().Name() + "\": no PhysicsWorld; it does nothing");
    warnedNoWorld_ = true;
    return;
  }
  // Both live_ and transform_ must be set before Build: it returns at once when not live, and
  // RidesOwnBody compares transform_.
  live_ = true;
  transform_ = &GetTransform();
  physics_->Register(*this);
  Build();
}

void Collider2D::OnDisable() { LeaveSimulation(); }

void Collider2D::LeaveSimulation() {
  if (!live_) return;
  // Asked before anything changes, so a refused call leaves the collider live, registered and with
  // its shapes, not half removed.
  if (physics_ && physics_->RefuseWhileLocked(GetGameObject().Name(), "remove its shapes")) return;
  live_ = false;
  Release();
  if (physics_) physics_->Unregister(*this);
}

void Collider2D::OnDestroy() {
  // The exits of a collider that goes cannot wait for the next step: it will not exist then.
  if (physics_) physics_->SendExitsNow(*this);
}

void Collider2D::ForgetBox2D() {
  if (watchIndex_ != SIZE_MAX) transform_->RemovePoseWatcher(*this);
  watchIndex_ = SIZE_MAX;
  movedIndex_ = SIZE_MAX;
  fixtures_.clear();
  body_ = nullptr;
  ownsBody_ = false;
  live_ = false;
  physics_ = nullptr;
}

// The search begins on the collider's own object, so a body there wins over one on a parent.
// Passing skip finds the body that would apply without that component.
Rigidbody2D* Collider2D::ResolveBody(const Rigidbody2D* skip) const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    Rigidbody2D* rb = t->GetGameObject().GetComponent<Rigidbody2D>();
    if (rb && rb != skip) return rb;
  }
  return nullptr;
}

uint64_t Collider2D::BodyLayoutVersion() {
  return Transform::HierarchyVersion() + Rigidbody2D::censusVersion_;
}

uint64_t Collider2D::MapVersion() { return BodyLayoutVersion() + Transform::ScaleVersion(); }

void Collider2D::NoteMap(const Transform& frame) {
  // Shapes on this object's own body (static or not) map through its lossy scale alone; others
  // through the local poses up to the body's object too, which any code move may change.
  // A map that is not finite never compares equal, so it is looked at again each time, as before.
  const bool finite = std::all_of(std::begin(map_), std::end(map_), [](float f) { return std::isfinite(f); });
  mapFor_ = &frame == transform_ && finite ? MapVersion() : UINT64_MAX;
}

Rigidbody2D* Collider2D::CurrentBody() {
  const uint64_t layout = BodyLayoutVersion();
  if (attachedFor_ == layout) return attached_.Get();
  Rigidbody2D* rb = ResolveBody(nullptr);
  if (rb == attached_.Get()) attachedFor_ = layout;  // still the one the shapes sit on
  return rb;
}

void Collider2D::ComputeMap(const Transform& frame, float (&map)[6]) const {
  // The images of (0,0), (1,0) and (0,1) through the chain of local poses up to the body's object,
  // then that object's lossy scale; all three in one walk up the chain.
  Vec3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
  for (const Transform* t = &GetTransform(); t && t != &frame; t = t->Parent()) {
    const Quat r = t->LocalRotation();
    const Vec3 s = t->LocalScale(), at = t->LocalPosition();
    o = r * Vec3::Scale(o, s) + at;
    x = r * Vec3::Scale(x, s) + at;
    y = r * Vec3::Scale(y, s) + at;
  }
  const Vec3 s = frame.LossyScale();
  map[0] = o.x * s.x;
  map[1] = o.y * s.y;
  map[2] = x.x * s.x;
  map[3] = x.y * s.y;
  map[4] = y.x * s.x;
  map[5] = y.y * s.y;
}

void Collider2D::Build(const Rigidbody2D* skip) {
  if (!live_ || !physics_ || body_) return;
  MakeShapes(skip);
  // Also runs when MakeShapes gave up: with no fixtures RidesOwnBody is false, so the collider is
  // marked as watched.
  physics_->SetWatched(*this, !RidesOwnBody());
}

bool Collider2D::RidesOwnBody() const {
  // The order matters: a static body made by MakeShapes has no user data, so ownsBody_ must rule
  // it out before the cast below.
  if (fixtures_.empty() || ownsBody_ || !body_) return false;
  const auto* rb = reinterpret_cast<const Rigidbody2D*>(body_->GetUserData().pointer);
  return rb->transform_ == transform_;
}

void Collider2D::MakeShapes(const Rigidbody2D* skip) {
  if (physics_->RefuseWhileLocked(GetGameObject().Name(), "make its shapes")) return;
  Rigidbody2D* rb = ResolveBody(skip);
  attached_ = rb;
  attachedFor_ = skip ? UINT64_MAX : BodyLayoutVersion();
  b2Body* rbBody = rb ? rb->EnsureBody() : nullptr;
  const Transform& frame = rbBody ? rb->GetTransform() : GetTransform();
  ComputeMap(frame, map_);
  NoteMap(frame);
  syncedVersion_ = GetTransform().PoseVersion();
  syncedBodyVersion_ = rb ? rb->GetTransform().PoseVersion() : 0;

  std::string error = MaterialError(offset_, density_, friction_, bounciness_);
  if (!error.empty()) {
    RefuseValue(error + "; no shape is made");
    return;
  }
  std::vector<Piece> pieces;
  if (!BuildPieces(pieces, error)) {
    RefuseValue(error + "; no shape is made");
    return;
  }
  // Into the body's frame: an affine map fixed by the images of (0,0), (1,0) and (0,1).
  const Vec2 o{map_[0], map_[1]};
  const Vec2 ex = Vec2{map_[2], map_[3]} - o;
  const Vec2 ey = Vec2{map_[4], map_[5]} - o;
  const float radiusScale = std::max(ex.Length(), ey.Length());
  for (Piece& piece : pieces) {
    for (Vec2& p : piece.points) {
      const Vec2 q = p + offset_;
      p = o + ex * q.x + ey * q.y;
    }
    piece.radius *= radiusScale;
    if (!CheckPiece(piece, error)) {
      RefuseValue(error + " (after the offset and the object's scale); no shape is made");
      return;
    }
  }

  b2Body* body = rbBody;
  if (!body) {
    const Transform& t = GetTransform();
    const Vec3 p = t.Position();
    const Quat rotation = t.Rotation();
    const float angle = rotation.ZDegrees() * kDeg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
      RefuseValue("its position or rotation is not finite; no shape is made");
      return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(p.x, p.y);
    def.angle = angle;
    body = physics_->Box2D().CreateBody(&def);
    ownsBody_ = true;
    ownPosition_ = {p.x, p.y};
    ownAngle_ = angle;
    ownRotation_ = rotation;
  }
  body_ = body;

  b2FixtureDef def;
  def.density = density_;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  std::vector<b2Vec2> v;
  for (const Piece& piece : pieces) {
    v.clear();
    for (Vec2 p : piece.points) v.push_back(ToB2(p));
    switch (piece.kind) {
      case Piece::Kind::Polygon: {
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int32>(v.size()));
        def.shape = &shape;
        fixtures_.push_back(body->CreateFixture(&def));
        break;
      }
      case Piece::Kind::Circle: {
        b2CircleShape shape;
        shape.m_p = v[0];
        shape.m_radius = piece.radius;
        def.shape = &shape;
        fixtures_.push_back(body->CreateFixture(&def));
        break;
      }
      case Piece::Kind::Chain:
        AddChain(*body, def, v, fixtures_);
        break;
    }
  }
  for (const b2Fixture* f : fixtures_)
    physics_->newProxies_ += static_cast<size_t>(f->GetShape()->GetChildCount());
  if (rbBody) rb->RefreshMass();
  physics_->WakeAround(*body);
}

void Collider2D::Release() {
  if (!physics_) {
    fixtures_.clear();
    body_ = nullptr;
    ownsBody_ = false;
    return;
  }
  if (physics_->RefuseWhileLocked(GetGameObject().Name(), "remove its shapes")) return;
  if (body_) physics_->BeforeRemovingShapes();
  physics_->DeferExits(*this);
  // Read now, because body_ and ownsBody_ are cleared before the mass is refreshed.
  const bool onRigidbody = body_ && !ownsBody_;
  if (body_) {
    physics_->BeginQuietEdit();
    if (ownsBody_) {
      // Destroying the body takes its fixtures with it. A Rigidbody2D's body may carry other
      // colliders' shapes, so there only this collider's fixtures go.
      physics_->Box2D().DestroyBody(body_);
    } else {
      for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    }
    physics_->EndQuietEdit();
  }
  fixtures_.clear();
  body_ = nullptr;
  ownsBody_ = false;
  if (onRigidbody)
    if (Rigidbody2D* rb = attached_.Get()) rb->RefreshMass();
}

void Collider2D::PoseChanged() {
  if (physics_) physics_->MarkMoved(*this);
}

void Collider2D::SyncFromTransform() {
  if (!live_) return;
  const Transform& t = *transform_;
  const uint64_t version = t.PoseVersion();
  if (version == syncedVersion_) return;
  if (!ownsBody_ && !fixtures_.empty()) {
    // Shapes on a Rigidbody2D's body: that component lives (it takes them off before it goes).
    const auto& rb = *reinterpret_cast<const Rigidbody2D*>(body_->GetUserData().pointer);
    // Versions only grow, and this one counts the body's. If the body went untouched from this
    // collider's last sync to its write-back and from there to now, and this collider moved by
    // exactly that write-back, nothing between it and the body changed: it sits on the body as
    // before.
    if (syncedBodyVersion_ == rb.writeFromVersion_ && rb.transform_->PoseVersion() == rb.writeToVersion_ &&
        version - syncedVersion_ == rb.writeToVersion_ - rb.writeFromVersion_) {
      syncedVersion_ = version;
      syncedBodyVersion_ = rb.writeToVersion_;
      return;
    }
  }
  syncedVersion_ = version;
  Rigidbody2D* rb = CurrentBody();
  if (rb) syncedBodyVersion_ = rb->GetTransform().PoseVersion();
  if (rb != attached_.Get()) {
    // Moved under another body (or away from one).
    Release();
    Build();
    return;
  }
  const Transform& frame = rb ? rb->GetTransform() : t;
  if (mapFor_ != MapVersion()) {
    float map[6];
    ComputeMap(frame, map);
    if (!std::equal(std::begin(map), std::end(map), std::begin(map_))) {
      // Its place on the body or its scale changed.
      Release();
      Build();
      return;
    }
    NoteMap(frame);
  }
  if (!ownsBody_ || !body_) return;
  const Vec3 p = t.Position();
  // Scenery moved by code mostly slides: the angle is worked out again only when it turned.
  const Quat rotation = t.Rotation();
  const float angle = rotation == ownRotation_ ? ownAngle_ : rotation.ZDegrees() * kDeg2Rad;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
    RefuseValue("its position set by code is not finite; the collider stays where it was");
    return;
  }
  ownRotation_ = rotation;
  if (p.x == ownPosition_.x && p.y == ownPosition_.y && angle == ownAngle_) return;
  physics_->MoveStaticBody(*body_, {p.x, p.y}, angle);
  ownPosition_ = {p.x, p.y};
  ownAngle_ = angle;
}

bool Collider2D::LocalBounds(Vec2& min, Vec2& max) const {
  std::vector<Piece> pieces;
  std::string error;
  if (!BuildPieces(pieces, error) || pieces.empty()) return false;
  min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Piece& piece : pieces)
    for (const Vec2 p : piece.points) {
      min = {std::min(min.x, p.x - piece.radius + offset_.x), std::min(min.y, p.y - piece.radius + offset_.y)};
      max = {std::max(max.x, p.x + piece.radius + offset_.x), std::max(max.y, p.y + piece.radius + offset_.y)};
    }
  return true;
}

}  // namespace engine
