#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactRecorder.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr size_t kNoPair = static_cast<size_t>(-1);
// Proxies made since the last step beyond which removing shapes first lets Box2D take them in.
constexpr size_t kProxiesToTakeIn = 128;

// Finite and within PhysicsLimits (written so that NaN fails).
bool ValidGravity(Vec2 g) {
  return std::fabs(g.x) <= PhysicsLimits::kMaxGravity && std::fabs(g.y) <= PhysicsLimits::kMaxGravity;
}

Collider2D* ResolveCollider(Handle h) { return static_cast<Collider2D*>(Object::Resolve(h)); }

uint64_t Packed(Handle h) { return (static_cast<uint64_t>(h.index) << 32) | h.generation; }
// A pair's key in the pair table: both handles, the smaller first.
std::pair<uint64_t, uint64_t> PairKey(Handle a, Handle b) { return std::minmax(Packed(a), Packed(b)); }

// Where the probe for the pair of `first` and `second` starts in a table of mask + 1 slots.
size_t PairHash(uint64_t first, uint64_t second, size_t mask) {
  uint64_t h = first * 0x9E3779B97F4A7C15ull ^ (second + 0x632BE59BD9B4E019ull);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<size_t>(h) & mask;
}

// The broad-phase box of a fixture's piece: b2Fixture hands out its proxy's own box by reference,
// and that box is the first member of the proxy record that also holds the broad-phase id.
const b2AABB& FatBox(const b2World& world, const b2Fixture& fixture, int32 child) {
  const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&fixture.GetAABB(child));
  return world.GetContactManager().m_broadPhase.GetFatAABB(proxy->proxyId);
}

// Collects the sleeping bodies whose shapes' boxes overlap a region; they are woken after the
// query, outside Box2D's callback.
class SleeperQuery final : public b2QueryCallback {
 public:
  explicit SleeperQuery(std::vector<b2Body*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    b2Body* body = fixture->GetBody();
    if (body->GetType() != b2_staticBody && !body->IsAwake() &&
        std::find(out_.begin(), out_.end(), body) == out_.end())
      out_.push_back(body);
    return true;
  }

 private:
  std::vector<b2Body*>& out_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : PhysicsWorld(ProjectSettings::Current().gravity) {
  SetContinuousCollision(PhysicsSettings::FromProject(ProjectSettings::Current()).continuousCollision);
}

PhysicsWorld::PhysicsWorld(Vec2 gravity) {
  if (!ValidGravity(gravity)) {
    Log::Error("Physics gravity must be finite and at most 10000 per axis; using the default");
    gravity = ProjectSettings{}.gravity;
  }
  world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
  recorder_ = std::make_unique<ContactRecorder>(*this);
  world_->SetContactListener(recorder_.get());
  // Room for a level's worth of trigger traffic, so steps do not allocate.
  events_.reserve(256);
  pairs_.reserve(256);
  moved_.reserve(256);
  RebuildPairTable(512);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the physics let go of the Box2D objects it is about to free.
  for (Rigidbody2D* body : bodies_)
    if (body) body->ForgetBox2D();
  for (Collider2D* collider : colliders_)
    if (collider) collider->ForgetBox2D();
  world_->SetContactListener(nullptr);
  world_.reset();
}

bool PhysicsWorld::ContinuousCollision() const { return world_->GetContinuousPhysics(); }

void PhysicsWorld::SetContinuousCollision(bool on) { world_->SetContinuousPhysics(on); }

PhysicsWorld* PhysicsWorld::Find() {
  return World::Exists() ? World::Get().GetSubsystem<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::Gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!ValidGravity(gravity)) {
    Log::Error("Physics gravity must be finite and at most 10000 per axis; it stays as it was");
    return;
  }
  world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

size_t PhysicsWorld::TriggerOverlapCount() const {
  return static_cast<size_t>(std::count_if(pairs_.begin(), pairs_.end(), [](const TriggerPair& p) {
    return p.state == PairState::Touching && ResolveCollider(p.a) && ResolveCollider(p.b);
  }));
}

void PhysicsWorld::FixedStep(float fixedDelta) {
  if (!std::isfinite(fixedDelta) || fixedDelta <= 0) return;
  ++stepCount_;
  if (!leaving_.empty()) TakeOutLeaving();
  SyncFromTransforms(fixedDelta);
  locked_ = true;
  world_->Step(fixedDelta, kVelocityIterations, kPositionIterations);
  locked_ = false;
  newProxies_ = 0;
  WriteBack();
  DispatchTriggers();
}

bool PhysicsWorld::RefuseWhileLocked(const std::string& objectName, const char* what) const {
  if (!locked_) return false;
  Log::Error("\"" + objectName + "\": cannot " + what + " while the physics world steps; nothing changed");
  return true;
}

void PhysicsWorld::WakeAround(b2Body& body) {
  if (body.GetType() != b2_staticBody) {
    body.SetAwake(true);  // an awake body updates all its contacts itself
    return;
  }
  if (!mayHaveSleepers_ || sceneChanging_ || !body.IsEnabled()) return;
  toWake_.clear();
  SleeperQuery query(toWake_);
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
      world_->QueryAABB(&query, f->GetAABB(child));
  for (b2Body* sleeper : toWake_) sleeper->SetAwake(true);
}

void PhysicsWorld::MoveStaticBody(b2Body& body, Vec2 position, float angle) {
  if (!mayHaveSleepers_ || sceneChanging_ || !body.IsEnabled()) {
    body.SetTransform(b2Vec2(position.x, position.y), angle);
    return;
  }
  fatBoxes_.clear();
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
      fatBoxes_.push_back(FatBox(*world_, *f, child));
  body.SetTransform(b2Vec2(position.x, position.y), angle);
  // Box2D keeps a contact for every pair of broad-phase boxes that overlap, once a step has taken
  // in the proxies made or moved since the last. When no proxy waits for that and the move left
  // every box of this body where it was, the sleepers it may touch already share a contact with
  // it: its contact list answers what a query of the whole tree would.
  bool sameBoxes = newProxies_ == 0;
  size_t i = 0;
  for (b2Fixture* f = body.GetFixtureList(); f && sameBoxes; f = f->GetNext())
    for (int32 child = 0; child < f->GetShape()->GetChildCount() && sameBoxes; ++child, ++i) {
      const b2AABB& now = FatBox(*world_, *f, child);
      sameBoxes = now.lowerBound == fatBoxes_[i].lowerBound && now.upperBound == fatBoxes_[i].upperBound;
    }
  if (!sameBoxes) {
    WakeAround(body);
    return;
  }
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
    b2Body* other = edge->other;
    if (other->GetType() == b2_staticBody || other->IsAwake()) continue;
    const b2Contact& c = *edge->contact;
    const bool mineIsA = c.GetFixtureA()->GetBody() == &body;
    const b2Fixture& mine = *(mineIsA ? c.GetFixtureA() : c.GetFixtureB());
    const b2Fixture& theirs = *(mineIsA ? c.GetFixtureB() : c.GetFixtureA());
    const int32 mineChild = mineIsA ? c.GetChildIndexA() : c.GetChildIndexB();
    const int32 theirChild = mineIsA ? c.GetChildIndexB() : c.GetChildIndexA();
    // The test the tree query makes: this piece's new box against the other's broad-phase box.
    if (b2TestOverlap(mine.GetAABB(mineChild), FatBox(*world_, theirs, theirChild))) other->SetAwake(true);
  }
}

void PhysicsWorld::BeforeSceneUnload() { sceneChanging_ = true; }

void PhysicsWorld::AfterSceneLoad() {
  sceneChanging_ = false;
  if (!mayHaveSleepers_) return;
  // The new scene's bodies are awake; the ones that survived the change and sleep have all new
  // surroundings, so they wake once rather than every new shape looking for them.
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb ? rb->body_ : nullptr;
    if (body && body->IsEnabled() && body->GetType() != b2_staticBody && !body->IsAwake())
      body->SetAwake(true);
  }
  mayHaveSleepers_ = false;
}

void PhysicsWorld::BeforeRemovingShapes() {
  if (newProxies_ < kProxiesToTakeIn || locked_) return;
  newProxies_ = 0;
  // Forces added for the coming step stay; nothing moves in a step of no time.
  const bool clearForces = world_->GetAutoClearForces();
  world_->SetAutoClearForces(false);
  locked_ = true;
  world_->Step(0, kVelocityIterations, kPositionIterations);
  locked_ = false;
  world_->SetAutoClearForces(clearForces);
}

void PhysicsWorld::DestroyQueued(GameObject& root) { leaving_.push_back(root.GetHandle()); }

void PhysicsWorld::TakeOutLeaving() {
  for (const Handle h : leaving_) {
    // Gone already when the frame that queued it ran no step after the destroy.
    auto* root = static_cast<GameObject*>(Object::Resolve(h));
    if (!root) continue;
    leavingBodies_.clear();
    leavingColliders_.clear();
    root->GetComponentsInChildren<Rigidbody2D>(leavingBodies_);
    root->GetComponentsInChildren<Collider2D>(leavingColliders_);
    for (Rigidbody2D* b : leavingBodies_) b->LeaveSimulation();
    // Shapes on a body that left went with it; those on a body that stays (or on a static body of
    // their own) are taken off.
    for (Collider2D* c : leavingColliders_) {
      const Rigidbody2D* on = c->live_ ? c->attached_.Get() : nullptr;
      if (c->live_ && !(on && on->GetGameObject().IsDestroyPending())) c->LeaveSimulation();
    }
  }
  leaving_.clear();
}

void PhysicsWorld::SyncFromTransforms(float fixedDelta) {
  // No hooks run here, so neither list changes under the loops (a collider that moves to a new
  // body may only append a body, after the body loop is done).
  // Amortised: the loops skip holes, and each compaction follows at least an eighth as many
  // removals as the lists hold, so a few destroys a frame among many shapes cost no full pass.
  if (listHoles_ > 0 && listHoles_ * 8 >= bodies_.size() + colliders_.size() + watched_.size()) {
    Compact(bodies_, &Rigidbody2D::physicsIndex_);
    Compact(colliders_, &Collider2D::physicsIndex_);
    Compact(watched_, &Collider2D::watchIndex_);
    listHoles_ = 0;
  }
  // Most bodies and colliders, sleepers above all, were not moved by code: for them this is one
  // version compare here, without a call; a body's own colliders are not even looked at.
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* b = bodies_[i];
    if (!b) continue;
    const uint64_t version = b->transform_->PoseVersion();
    if (version != b->syncedVersion_ || version != b->ridersVersion_ || b->targetHasPosition_ ||
        b->targetHasAngle_)
      b->PrepareStep(fixedDelta);
  }
  // In the order of the watched list, as a walk of the whole list would meet them. Marks mostly
  // come in that order already, with no holes: then each slot is right as it stands.
  bool ordered = true, holes = false;
  size_t last = 0;
  for (const Collider2D* c : moved_) {
    if (!c) {
      holes = true;
      continue;
    }
    ordered = ordered && c->watchIndex_ >= last;
    last = c->watchIndex_;
  }
  if (holes || !ordered) {
    std::erase(moved_, nullptr);
    if (!ordered)
      std::sort(moved_.begin(), moved_.end(),
                [](const Collider2D* a, const Collider2D* b) { return a->watchIndex_ < b->watchIndex_; });
    for (size_t i = 0; i < moved_.size(); ++i) moved_[i]->movedIndex_ = i;
  }
  const size_t count = moved_.size();
  for (size_t i = 0; i < count; ++i) {
    Collider2D* c = moved_[i];
    if (!c) continue;  // left the watch list in an earlier sync
    moved_[i] = nullptr;
    c->movedIndex_ = SIZE_MAX;
    if (c->live_ && c->transform_->PoseVersion() != c->syncedVersion_) c->SyncFromTransform();
  }
  // What was queued during the syncs waits for the next step.
  moved_.erase(moved_.begin(), moved_.begin() + static_cast<std::ptrdiff_t>(count));
  for (size_t i = 0; i < moved_.size(); ++i)
    if (moved_[i]) moved_[i]->movedIndex_ = i;
}

void PhysicsWorld::WriteBack() { mayHaveSleepers_ = Rigidbody2D::FinishStep(bodies_); }

void PhysicsWorld::RecordContact(Collider2D& a, Collider2D& b, bool begin) {
  if (quiet_ > 0) return;
  // The trigger first, so the zone hears about a visitor before the visitor about the zone.
  if (!a.IsTrigger() && b.IsTrigger()) {
    events_.push_back({b.GetHandle(), a.GetHandle(), begin, shapeEpoch_});
  } else {
    events_.push_back({a.GetHandle(), b.GetHandle(), begin, shapeEpoch_});
  }
}

// Registration by slot: unregistering leaves a hole, compacted before a step once enough have
// gathered, so the order of the lists (and so of the step's pose syncs) is what it was.
template <class T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T& item, size_t T::*index) {
  if (item.*index < list.size() && list[item.*index] == &item) return;
  item.*index = list.size();
  list.push_back(&item);
}
template <class T>
bool PhysicsWorld::RemoveFrom(std::vector<T*>& list, T& item, size_t T::*index) {
  const size_t i = item.*index;
  item.*index = SIZE_MAX;
  if (i >= list.size() || list[i] != &item) return false;
  list[i] = nullptr;
  return true;
}
template <class T>
void PhysicsWorld::Compact(std::vector<T*>& list, size_t T::*index) {
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i) list[i]->*index = i;
}

void PhysicsWorld::Register(Rigidbody2D& body) { AddTo(bodies_, body, &Rigidbody2D::physicsIndex_); }
void PhysicsWorld::Unregister(Rigidbody2D& body) {
  listHoles_ += RemoveFrom(bodies_, body, &Rigidbody2D::physicsIndex_) ? 1 : 0;
}
void PhysicsWorld::Register(Collider2D& collider) {
  AddTo(colliders_, collider, &Collider2D::physicsIndex_);
  SetWatched(collider, true);  // until its shapes sit on its own object's body
}
void PhysicsWorld::Unregister(Collider2D& collider) {
  listHoles_ += RemoveFrom(colliders_, collider, &Collider2D::physicsIndex_) ? 1 : 0;
  SetWatched(collider, false);
}
void PhysicsWorld::SetWatched(Collider2D& collider, bool watched) {
  Transform::PoseWatcher& watcher = collider;
  if (watched) {
    if (collider.watchIndex_ < watched_.size() && watched_[collider.watchIndex_] == &collider) return;
    AddTo(watched_, collider, &Collider2D::watchIndex_);
    collider.transform_->AddPoseWatcher(watcher);
    MarkMoved(collider);  // it may have moved while nobody watched
    return;
  }
  if (!RemoveFrom(watched_, collider, &Collider2D::watchIndex_)) return;
  ++listHoles_;
  collider.transform_->RemovePoseWatcher(watcher);
  if (collider.movedIndex_ != SIZE_MAX) moved_[collider.movedIndex_] = nullptr;
  collider.movedIndex_ = SIZE_MAX;
}

void PhysicsWorld::MarkMoved(Collider2D& collider) {
  if (collider.movedIndex_ != SIZE_MAX) return;
  collider.movedIndex_ = moved_.size();
  moved_.push_back(&collider);
}

void PhysicsWorld::SyncRiders(Rigidbody2D& body) {
  // A rider follows its scales and which body it sits on: when neither changed anywhere since each
  // rider was last found right, a code move of the body leaves them as they are.
  const uint64_t mapVersion = Collider2D::MapVersion();
  if (body.ridersMapFor_ == mapVersion) return;
  // Gathered first: a rider whose scale changed remakes its shapes, which edits the fixture list.
  riders_.clear();
  CollidersOn(body.body_, riders_);
  bool allRight = true;
  for (Collider2D* c : riders_) {
    if (c->watchIndex_ != SIZE_MAX) continue;
    c->SyncFromTransform();
    allRight = allRight && c->mapFor_ == mapVersion;
  }
  body.ridersMapFor_ = allRight ? mapVersion : UINT64_MAX;
}

void PhysicsWorld::CollidersOn(b2Body* body, std::vector<Collider2D*>& out) const {
  // From the body's own fixtures (each names its collider), not a scan of every collider, so a
  // teardown stays linear; then in list order, which is the order they were registered in.
  const auto first = static_cast<std::ptrdiff_t>(out.size());
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (c && c->physicsIndex_ < colliders_.size() && colliders_[c->physicsIndex_] == c && c->body_ == body)
      out.push_back(c);
  }
  std::sort(out.begin() + first, out.end(),
            [](const Collider2D* a, const Collider2D* b) { return a->physicsIndex_ < b->physicsIndex_; });
  out.erase(std::unique(out.begin() + first, out.end()), out.end());  // a shape of many fixtures
}

template <class F>
void PhysicsWorld::ForEachPairOf(Handle h, F&& f) {
  if (pairsBySlotStale_) {
    pairsBySlot_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) {
      pairsBySlot_.push_back({pairs_[i].a.index, i});
      pairsBySlot_.push_back({pairs_[i].b.index, i});
    }
    std::sort(pairsBySlot_.begin(), pairsBySlot_.end());
    pairsBySlotStale_ = false;
  }
  // By position: f may run hooks, which neither add nor compact pairs outside a step, so the
  // index holds still under it.
  const auto bySlot = [](const std::pair<uint32_t, size_t>& e, uint32_t slot) { return e.first < slot; };
  size_t at = static_cast<size_t>(
      std::lower_bound(pairsBySlot_.begin(), pairsBySlot_.end(), h.index, bySlot) - pairsBySlot_.begin());
  for (; at < pairsBySlot_.size() && pairsBySlot_[at].first == h.index; ++at) {
    const size_t i = pairsBySlot_[at].second;
    if (pairs_[i].a == h || pairs_[i].b == h) f(i);
  }
}

void PhysicsWorld::DeferExits(Collider2D& collider) {
  collider.shapesGoneEpoch_ = ++shapeEpoch_;
  ForEachPairOf(collider.GetHandle(), [this](size_t i) {
    TriggerPair& p = pairs_[i];
    if (p.state == PairState::Touching) {
      p.state = PairState::ExitPending;
      p.contacts = 0;
    }
  });
}

void PhysicsWorld::SendExitsNow(const Collider2D& collider) {
  // The pairs that end here stay in the list, marked gone, until the next step's dispatch
  // compacts it: compacting at every destroy would make a teardown quadratic.
  ++dispatchDepth_;
  ForEachPairOf(collider.GetHandle(), [this](size_t i) {
    if (pairs_[i].state != PairState::Gone) SendExit(i);
  });
  --dispatchDepth_;
}

void PhysicsWorld::DispatchTriggers() {
  if (!World::Exists()) {
    events_.clear();
    return;
  }
  ++dispatchDepth_;
  // Index loops throughout: hooks may disable, destroy or add colliders while we go (what they
  // destroy goes at the end of the frame). Only steps add pairs, so indices stay valid until the
  // compaction at the end.
  for (size_t i = 0; i < events_.size(); ++i) {
    const ContactEvent e = events_[i];
    // Skipped when a collider is gone, or took its shapes out after the event (a hook before it
    // in this dispatch, or any code since a step of no time recorded it).
    const Collider2D* a = ResolveCollider(e.a);
    const Collider2D* b = ResolveCollider(e.b);
    if (!a || !b || a->shapesGoneEpoch_ > e.epoch || b->shapesGoneEpoch_ > e.epoch) continue;
    if (e.begin) {
      ProcessBegin(e);
    } else {
      ProcessEnd(e);
    }
  }
  events_.clear();
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].state == PairState::ExitPending) SendExit(i);
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].state == PairState::Touching && pairs_[i].beganStep < stepCount_) SendStay(i);
  --dispatchDepth_;
  if (dispatchDepth_ == 0) CompactPairs();
}

size_t PhysicsWorld::FindPair(Handle a, Handle b) const {
  const auto [first, second] = PairKey(a, b);
  const size_t mask = pairTable_.size() - 1;
  for (size_t at = PairHash(first, second, mask);; at = (at + 1) & mask) {
    const PairSlot& slot = pairTable_[at];
    if (slot.first == first && slot.second == second)
      return pairs_[slot.pair].state != PairState::Gone ? slot.pair : kNoPair;
    if (slot.first == 0 && slot.second == 0) return kNoPair;
  }
}

void PhysicsWorld::IndexPair(size_t i) {
  const auto [first, second] = PairKey(pairs_[i].a, pairs_[i].b);
  const size_t mask = pairTable_.size() - 1;
  size_t removed = SIZE_MAX;  // the first removed slot on the way, to reuse
  for (size_t at = PairHash(first, second, mask);; at = (at + 1) & mask) {
    PairSlot& slot = pairTable_[at];
    if (slot.first == first && slot.second == second) {
      slot.pair = i;
      pairs_[i].slot = at;
      return;
    }
    if (slot.first != 0) continue;
    if (slot.second == 1) {
      if (removed == SIZE_MAX) removed = at;
      continue;
    }
    if (removed == SIZE_MAX) {
      if (2 * (pairTableFilled_ + 1) > pairTable_.size()) {
        RebuildPairTable(pairTable_.size());  // enters pairs_[i] too
        return;
      }
      ++pairTableFilled_;
      removed = at;
    }
    pairTable_[removed] = {first, second, i};
    pairs_[i].slot = removed;
    return;
  }
}

void PhysicsWorld::RebuildPairTable(size_t capacity) {
  size_t live = 0;
  for (const TriggerPair& p : pairs_) live += p.state != PairState::Gone ? 1 : 0;
  while (capacity < 4 * (live + 1)) capacity *= 2;  // half full at most, with room to add
  pairTable_.assign(capacity, PairSlot{});
  pairTableFilled_ = 0;
  for (size_t i = 0; i < pairs_.size(); ++i)
    if (pairs_[i].state != PairState::Gone) IndexPair(i);
}

void PhysicsWorld::ProcessBegin(const ContactEvent& e) {
  const size_t i = FindPair(e.a, e.b);
  if (i != kNoPair) {
    TriggerPair& p = pairs_[i];
    if (p.state == PairState::Touching) {
      ++p.contacts;  // another piece of the same collider
    } else {
      // Its shapes were remade (or it was switched off and on) before the exit went out: the
      // overlap simply goes on.
      p.state = PairState::Touching;
      p.contacts = 1;
    }
    return;
  }
  TriggerPair p;
  p.a = e.a;
  p.b = e.b;
  p.contacts = 1;
  p.beganStep = stepCount_;
  pairs_.push_back(p);
  pairsBySlotStale_ = true;
  IndexPair(pairs_.size() - 1);
  SendEnter(pairs_.size() - 1);
}

void PhysicsWorld::ProcessEnd(const ContactEvent& e) {
  const size_t i = FindPair(e.a, e.b);
  if (i == kNoPair || pairs_[i].state != PairState::Touching) return;
  if (--pairs_[i].contacts > 0) return;
  SendExit(i);
}

// The hooks called below cannot free a collider (objects are only freed at the end of the frame),
// so both stay valid through a dispatch; the pair may end under it, and pairs_ may grow.

void PhysicsWorld::SendEnter(size_t i) {
  World& world = World::Get();
  Collider2D* a = ResolveCollider(pairs_[i].a);
  Collider2D* b = ResolveCollider(pairs_[i].b);
  if (!a || !b) return;
  pairs_[i].enteredA = true;
  world.SendTriggerEnter(a->GetGameObject(), *b);
  pairs_[i].enteredB = true;
  world.SendTriggerEnter(b->GetGameObject(), *a);
}

void PhysicsWorld::SendExit(size_t i) {
  World& world = World::Get();
  pairs_[i].state = PairState::Gone;
  pairsGone_ = true;
  Collider2D* a = ResolveCollider(pairs_[i].a);
  Collider2D* b = ResolveCollider(pairs_[i].b);
  if (!a || !b) return;
  const bool toA = pairs_[i].enteredA, toB = pairs_[i].enteredB;
  if (toA) world.SendTriggerExit(a->GetGameObject(), *b);
  if (toB) world.SendTriggerExit(b->GetGameObject(), *a);
}

void PhysicsWorld::SendStay(size_t i) {
  World& world = World::Get();
  Collider2D* a = ResolveCollider(pairs_[i].a);
  Collider2D* b = ResolveCollider(pairs_[i].b);
  if (!a || !b) {
    pairsGone_ = true;  // compacted away
    return;
  }
  // Box2D leaves a contact alone while no body of it is awake (a static body never is), and so do
  // we: an overlap of sleepers has no stay until one wakes. A side nobody listens on is skipped.
  const auto awake = [](const Collider2D& c) { return c.body_ && c.body_->IsAwake(); };
  if (!awake(*a) && !awake(*b)) return;
  if (GameObject& o = a->GetGameObject(); o.MayHearTriggerStays()) world.SendTriggerStay(o, *b);
  // The first side may have ended the overlap (switched a collider off, say).
  if (pairs_[i].state != PairState::Touching) return;
  if (GameObject& o = b->GetGameObject(); o.MayHearTriggerStays()) world.SendTriggerStay(o, *a);
}

void PhysicsWorld::CompactPairs() {
  // Every pair is looked at each dispatch (as a stay, or its exit), so an ended pair or one whose
  // collider died has been seen by now.
  if (!pairsGone_) return;
  pairsGone_ = false;
  size_t kept = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const TriggerPair& p = pairs_[i];
    PairSlot& slot = pairTable_[p.slot];
    if (p.state == PairState::Gone || !ResolveCollider(p.a) || !ResolveCollider(p.b)) {
      // Its entry, unless a later pair of the same colliders took it over (or it has none).
      if (slot.pair == i && std::pair(slot.first, slot.second) == PairKey(p.a, p.b)) slot = {0, 1, 0};
      continue;
    }
    slot.pair = kept;
    pairs_[kept++] = p;
  }
  if (kept != pairs_.size()) {
    pairs_.resize(kept);
    pairsBySlotStale_ = true;
  }
}

}  // namespace engine
