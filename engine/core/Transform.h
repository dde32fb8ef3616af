#pragma once
// Position, rotation and scale of a game object, relative to its parent. World getters compose
// the parent chain; world setters solve for the local values.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Transform final : public Component {
 public:
  // Told of every change of a watched Transform's pose (its own, an ancestor's, a new parent), so
  // a cache of where it is (a collider's shapes) looks again only when it moved. PoseChanged must
  // not change any Transform; a watcher leaves before its Transform or an ancestor goes.
  class PoseWatcher {
   public:
    virtual void PoseChanged() = 0;

   protected:
    PoseWatcher() = default;
    ~PoseWatcher() = default;
    PoseWatcher(const PoseWatcher&) = delete;
    PoseWatcher& operator=(const PoseWatcher&) = delete;

   private:
    friend class Transform;
    PoseWatcher* nextWatcher_ = nullptr;
  };

  Transform() = default;

  [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
  [[nodiscard]] Quat LocalRotation() const { return localRotation_; }
  [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat r);
  void SetLocalScale(Vec3 s);

  [[nodiscard]] Vec3 Position() const;
  [[nodiscard]] Quat Rotation() const;
  // Product of the scales up the chain (rotation ignored, as for a 2D hierarchy).
  [[nodiscard]] Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat r);
  // One change of the pose (the physics write-back sets every moving root this way each step).
  void SetPositionAndRotation(Vec3 p, Quat r) {
    if (parent_) {
      SetPositionAndRotationUnderParent(p, r);
      return;
    }
    localPosition_ = p;
    localRotation_ = r;
    Touch();
  }

  [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3{1, 0, 0}; }
  [[nodiscard]] Vec3 Up() const { return Rotation() * Vec3{0, 1, 0}; }
  [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3{0, 0, 1}; }
  // Local point of this transform to world space, and back.
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;
  [[nodiscard]] Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  [[nodiscard]] Transform* Parent() const { return parent_; }
  // Keeps the world pose when `keepWorld` is true, else the local values. Moving under an
  // inactive parent deactivates the object (OnDisable below it, routines ended, no more updates);
  // moving out from under one activates it when it is active itself (Awake the first time,
  // OnEnable, Start before its first update).
  void SetParent(Transform* parent, bool keepWorld = true);
  [[nodiscard]] const std::vector<Transform*>& Children() const { return children_; }
  [[nodiscard]] Transform* Find(std::string_view path) const;  // "A/B" below this transform
  [[nodiscard]] Transform& Root();

  // Counts every change of this pose or of an ancestor's; physics uses it to notice code moves.
  [[nodiscard]] uint64_t PoseVersion() const { return parent_ ? ChainVersion() : localVersion_; }
  // Counts every change of parent of any Transform, so a cache of what lies up a chain of
  // parents (a collider's body) can tell when to look again.
  [[nodiscard]] static uint64_t HierarchyVersion() { return hierarchyVersion_; }
  // Counts every change of any Transform's local scale, so a cache of what follows a chain's scales
  // (a collider's shapes) can tell when to look again.
  [[nodiscard]] static uint64_t ScaleVersion() { return scaleVersion_; }
  // `watcher` hears of this pose's changes until it is removed (each at most once at a time).
  // Const: watching changes nothing of the pose.
  void AddPoseWatcher(PoseWatcher& watcher) const;
  void RemovePoseWatcher(PoseWatcher& watcher) const;

 private:
  // Inline: physics reads it for every body and every moved collider each step.
  [[nodiscard]] uint64_t ChainVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->localVersion_;
    return v;
  }
  void SetPositionAndRotationUnderParent(Vec3 p, Quat r);
  void Touch() {
    ++localVersion_;
    if (watchedBelow_ != 0) TellWatchers();
  }
  // Every watcher of this Transform and of those below it.
  void TellWatchers();
  // Adds `delta` to the watcher counts of this Transform and its ancestors.
  void CountWatchers(int64_t delta) const;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  // Side by side: PoseVersion() reads both for every physics object every step.
  Transform* parent_ = nullptr;
  uint64_t localVersion_ = 0;
  std::vector<Transform*> children_;
  mutable PoseWatcher* watchers_ = nullptr;  // its own, linked through nextWatcher_
  // Watchers at or below this Transform: a change under none of them tells nobody, at no walk.
  mutable int64_t watchedBelow_ = 0;
  static inline uint64_t hierarchyVersion_ = 0;
  static inline uint64_t scaleVersion_ = 0;
};

}  // namespace engine
