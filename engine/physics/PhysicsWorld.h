#pragma once
// The 2D physics of a World: one Box2D world stepped in the fixed step. Add it to the World with
// World::AddSubsystem before the first scene loads; Rigidbody2D and the colliders find it there.
//
// One physics step (FixedStep), after every FixedUpdate of that fixed step:
//   1. bodies and colliders whose Transform was set by code since the last step are moved to it
//      (kinematic bodies by the velocity that reaches it in this step, see Rigidbody2D.h);
//   2. Box2D steps (8 velocity and 3 position iterations);
//   3. kinematic bodies that were driven to a target stop; dynamic and kinematic bodies write their pose back
//   to their Transform (x, y and the turn
//      about z; z and the other axes' turns are not changed);
//   4. trigger callbacks: enter and exit for overlaps that began or ended in this step, then the
//      deferred exits of colliders disabled since the last step, then one stay per overlap that
//      began in an earlier step. Each goes to the components of both colliders' objects, with the
//      other collider as the argument. Nothing runs inside a Box2D callback.
// A collider that is disabled (or whose object is deactivated) while inside a trigger gets its
// exit at the next step, unless it is back inside by then; so does one whose object is queued for
// destruction (it leaves the simulation at the next step), else it gets it as it is destroyed,
// while it still exists. Time scale 0 runs no steps, so no callbacks.
// Objects destroyed in the meantime are skipped; a trigger callback is only ever given a live
// collider. A collider whose shapes were taken out before its overlap's enter came up (a hook
// earlier in the same dispatch switched it off) neither enters nor exits that overlap.
//
// While Box2D steps (2.) the world is locked: making or destroying a body or a shape, switching a
// body on or off or changing its type is refused with an error line and changes nothing, rather
// than being left half-done. No component code runs then; trigger callbacks come after the step,
// so a body made in one is made at once and simulated from the next step. As in Box2D, only pairs with a
// dynamic body among them meet: two static or kinematic bodies (or colliders without a Rigidbody2D) never
// overlap each other.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vec.h"

class b2World;
class b2Body;
struct b2AABB;

namespace engine {

class Collider2D;
class Rigidbody2D;
class ContactRecorder;

class PhysicsWorld final : public Subsystem {
 public:
  // Gravity and continuous collision from ProjectSettings::Current().
  PhysicsWorld();
  // Non-finite gravity is refused with an error line (the project default is used).
  explicit PhysicsWorld(Vec2 gravity);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The PhysicsWorld of the current World, or null when there is no World or none was added.
  [[nodiscard]] static PhysicsWorld* Find();

  // One physics step of `fixedDelta` seconds (see above). Non-positive or non-finite steps are
  // ignored. Called by the World; tests may call it directly.
  void FixedStep(float fixedDelta) override;
  // What is queued for destruction leaves the simulation at the next step: its bodies are switched
  // off and its shapes on other bodies removed, as if it were deactivated (overlaps end with
  // deferred exits). A slow frame runs several steps before the end of the frame frees it.
  void DestroyQueued(GameObject& root) override;

  // World units per second squared. Non-finite values are refused with an error line.
  [[nodiscard]] Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  // Continuous collision: every dynamic body swept against static ones, bullets
  // (Rigidbody2D::Bullet) against moving ones too (Box2D's default, and the project's "physics"
  // section's "continuousCollision"). Off, no body is swept.
  [[nodiscard]] bool ContinuousCollision() const;
  void SetContinuousCollision(bool on);

  // Steps run since creation.
  [[nodiscard]] uint64_t StepCount() const { return stepCount_; }
  // Box2D bodies alive: one per Rigidbody2D that has a body, one per collider without a
  // Rigidbody2D above it.
  [[nodiscard]] int BodyCount() const;
  // Collider pairs currently overlapping with at least one trigger among them.
  [[nodiscard]] size_t TriggerOverlapCount() const;
  // True while Box2D steps (see above).
  [[nodiscard]] bool IsLocked() const { return locked_; }

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class ContactRecorder;
  friend struct PhysicsTestAccess;  // tests lock the world to see refusals

  enum class PairState : uint8_t { Touching, ExitPending, Gone };
  struct ContactEvent {
    Handle a, b;
    bool begin = false;
    uint64_t epoch = 0;  // shapeEpoch_ when it was recorded
  };
  struct TriggerPair {
    Handle a, b;  // a is a trigger (the zone hears first)
    int contacts = 0;
    uint64_t beganStep = 0;
    PairState state = PairState::Touching;
    bool enteredA = false, enteredB = false;  // which sides heard the enter (and so hear the exit)
    size_t slot = 0;  // its entry in pairTable_ while it has not ended
  };

  [[nodiscard]] b2World& Box2D() { return *world_; }
  // True, with an error line naming the object, while the world is locked: the caller changes
  // nothing then. `what` is the change refused ("make its body").
  [[nodiscard]] bool RefuseWhileLocked(const std::string& objectName, const char* what) const;
  // Contact end reports caused by our own calls outside the step (destroying fixtures, disabling
  // bodies) are not recorded; the callers mark the overlaps themselves.
  void BeginQuietEdit() { ++quiet_; }
  void EndQuietEdit() { --quiet_; }
  void RecordContact(Collider2D& a, Collider2D& b, bool begin);

  // Lists by slot: `index` is the member that holds an item's slot in that list.
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item, size_t T::*index);
  template <class T>
  [[nodiscard]] static bool RemoveFrom(std::vector<T*>& list, T& item, size_t T::*index);
  template <class T>
  static void Compact(std::vector<T*>& list, size_t T::*index);
  void Register(Rigidbody2D& body);
  void Unregister(Rigidbody2D& body);
  void Register(Collider2D& collider);
  void Unregister(Collider2D& collider);
  // Whether the collider's Transform tells the next step when its pose changed (see watched_).
  void SetWatched(Collider2D& collider, bool watched);
  // Queues a watched collider for the next step's sync (once until then).
  void MarkMoved(Collider2D& collider);
  // The colliders whose shapes sit on `body`'s own object follow a change of its Transform that the
  // body's step found (only their scale matters: the body carries them).
  void SyncRiders(Rigidbody2D& body);

  // The overlaps of `collider` end: their exits wait for the next step's dispatch, and contact
  // events recorded for its shapes before now are dropped.
  void DeferExits(Collider2D& collider);
  // Sends the waiting exits of `collider` now (it is about to be destroyed).
  void SendExitsNow(const Collider2D& collider);
  // Calls f(pair index) for every pair of `h`, in list order, through pairsBySlot_.
  template <class F>
  void ForEachPairOf(Handle h, F&& f);
  // Every built collider whose fixtures sit on `body`.
  void CollidersOn(b2Body* body, std::vector<Collider2D*>& out) const;

  // Box2D leaves contacts between a sleeping body and a static one alone, so a shape that appears
  // or moves without a simulated body of its own wakes the bodies it may now touch. Nothing to do
  // when nothing sleeps, or while a whole scene is built (AfterSceneLoad wakes what survived).
  void WakeAround(b2Body& body);
  // Moves a static body (a collider's own) and wakes what it may now touch, as WakeAround.
  void MoveStaticBody(b2Body& body, Vec2 position, float angle);
  void BeforeSceneUnload() override;
  void AfterSceneLoad() override;

  // Called before shapes are taken out of Box2D, outside any quiet edit. Box2D's broad phase
  // scans its whole buffer of proxies made or moved since the last step for every proxy it
  // destroys, so taking a scene apart before it stepped would be quadratic: once many proxies wait
  // there, a step of no time lets Box2D take them in (it finds the contacts the next step would
  // find and moves nothing; what it reports waits for the next dispatch like any step's events).
  void BeforeRemovingShapes();

  // The objects queued for destruction since the last step leave the simulation.
  void TakeOutLeaving();
  void SyncFromTransforms(float fixedDelta);
  void WriteBack();
  void DispatchTriggers();
  void ProcessBegin(const ContactEvent& e);
  void ProcessEnd(const ContactEvent& e);
  void SendEnter(size_t pairIndex);
  void SendExit(size_t pairIndex);
  void SendStay(size_t pairIndex);
  // The pair of a and b (either order) that has not ended, or kNoPair; through pairTable_.
  [[nodiscard]] size_t FindPair(Handle a, Handle b) const;
  // Enters pairs_[i] in pairTable_ (over an ended pair of the same colliders).
  void IndexPair(size_t i);
  // Empties pairTable_ to `capacity` slots (or more, to stay at most half full) and enters every
  // pair that has not ended.
  void RebuildPairTable(size_t capacity);
  void CompactPairs();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  // The colliders whose Transforms tell of code moves: all but those whose shapes sit on the body
  // of their own object, which share its Transform, so the body's own check covers them.
  std::vector<Collider2D*> watched_;
  // The watched colliders whose pose changed since the last step (emptied slots are null): a
  // step looks at these alone, so a scene that stands still costs nothing however big it is.
  std::vector<Collider2D*> moved_;
  size_t listHoles_ = 0;  // emptied slots of bodies_, colliders_ and watched_ not yet compacted
  std::vector<ContactEvent> events_;
  std::vector<TriggerPair> pairs_;
  bool pairsGone_ = false;  // a pair ended or lost a collider since the last compaction
  // (handle slot, pair index) of both sides of every pair, sorted: what a collider that is
  // disabled or destroyed looks its pairs up in. Rebuilt on demand after pairs were added or
  // compacted.
  std::vector<std::pair<uint32_t, size_t>> pairsBySlot_;
  bool pairsBySlotStale_ = false;
  // Open-addressed table (linear probing, a power of two in size, at most half full counting
  // removed entries) from a collider pair (both handles packed, the smaller first) to its latest
  // entry in pairs_, so a contact event finds its pair without a scan. Compacting pairs_ renumbers
  // the entries in place and marks those of removed pairs as removed.
  struct PairSlot {
    // Both 0: empty; first 0 and second 1: removed (generation 0 never names a live object).
    uint64_t first = 0, second = 0;
    size_t pair = 0;
  };
  std::vector<PairSlot> pairTable_;
  size_t pairTableFilled_ = 0;  // slots in use or removed
  std::vector<b2Body*> toWake_;
  std::vector<b2AABB> fatBoxes_;  // MoveStaticBody's boxes before the move
  // A simulated body slept after the last step (only a step puts bodies to sleep).
  bool mayHaveSleepers_ = false;
  bool sceneChanging_ = false;  // between BeforeSceneUnload and AfterSceneLoad
  // Proxies made since Box2D last took in its buffer (see BeforeRemovingShapes).
  size_t newProxies_ = 0;
  // Counts DeferExits calls; a collider keeps the count of its last one, so an event recorded
  // before its shapes went is known to be stale.
  uint64_t shapeEpoch_ = 0;
  std::vector<Collider2D*> riders_;  // scratch of SyncRiders
  // Roots queued for destruction since the last step, and the scratch lists for their trees.
  std::vector<Handle> leaving_;
  std::vector<Rigidbody2D*> leavingBodies_;
  std::vector<Collider2D*> leavingColliders_;
  uint64_t stepCount_ = 0;
  int quiet_ = 0;
  int dispatchDepth_ = 0;
  bool locked_ = false;
};

}  // namespace engine
