/*
 * Keeps each pose as local values and works out world values by recursing up the parent chain;
 * world setters go the other way and store through the local ones. Changes end in Touch(), which
 * raises the version that physics compares and tells pose watchers at or below this Transform.
 * SetParent relinks the tree and must keep the children lists, the watcher counts and the active
 * state in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat r) {
  localRotation_ = r;
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  // Raised before Touch(), so a watcher that reads ScaleVersion() in PoseChanged sees the new
  // count.
  ++scaleVersion_;
  Touch();
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position x = 5, local x = 1
  // becomes 7.
  Vec3 p = localRotation_ * Vec3::Scale(local, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outermost parent inwards. An axis of zero scale has no inverse
// and gives 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation_.Inverse() * (p - localPosition_);
  auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
  return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

Vec3 Transform::Position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

Vec3 Transform::LossyScale() const {
  return parent_ ? Vec3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quat r) { SetLocalRotation(parent_ ? parent_->Rotation().Inverse() * r : r); }

void Transform::SetPositionAndRotationUnderParent(Vec3 p, Quat r) {
  SetPosition(p);
  SetRotation(r);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Transform* t = parent; t; t = t->parent_)
    if (t == this) return;  // would make a cycle
  GameObject* object = GameObjectOrNull();
  // Only something below this Transform can hear that it became active or inactive: a new object
  // placed under its parent (every object a load makes) has nothing to tell.
  const bool mayHear = object && object->MayHearActivation();
  // Read before the relink, since HierarchyActiveChanged needs the state under the old parent.
  const bool wasActive = mayHear && object->ActiveInHierarchy();
  Vec3 pos, scale;
  Quat rot;
  if (keepWorld) {
    pos = Position();
    rot = Rotation();
    scale = LossyScale();
  }
  if (parent_) {
    // From the back: children leaving in reverse order (a finished load, a teardown) cost O(1).
    auto& siblings = parent_->children_;
    const auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base() is one element past it, hence next(): for the last child it
    // yields end() - 1.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
  }
  // The whole subtree's watchers leave the old ancestors' counts here and join the new ones'
  // below; a wrong count would make TellWatchers skip a branch.
  if (parent_ && watchedBelow_ != 0) parent_->CountWatchers(-watchedBelow_);
  parent_ = parent;
  ++hierarchyVersion_;
  if (parent_) parent_->children_.push_back(this);
  if (parent_ && watchedBelow_ != 0) parent_->CountWatchers(watchedBelow_);
  if (keepWorld) {
    SetPosition(pos);
    SetRotation(rot);
    const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // World scale 10 under a parent of scale 4 gives local 2.5; under a zero scale the world value
    // is stored as it is.
    auto div = [](float a, float s) { return s != 0 ? a / s : a; };
    localScale_ = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
  }
  // Needed even when the local values are kept, because the new parent alone changes the world
  // pose.
  Touch();
  if (mayHear) object->HierarchyActiveChanged(wasActive);
}

void Transform::AddPoseWatcher(PoseWatcher& watcher) const {
  watcher.nextWatcher_ = watchers_;
  watchers_ = &watcher;
  CountWatchers(1);
}

void Transform::RemovePoseWatcher(PoseWatcher& watcher) const {
  // Walks the links rather than the nodes, so removing the first watcher needs no special case; an
  // unknown watcher changes nothing.
  for (PoseWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
    if (*at != &watcher) continue;
    *at = watcher.nextWatcher_;
    watcher.nextWatcher_ = nullptr;
    CountWatchers(-1);
    return;
  }
}

void Transform::CountWatchers(int64_t delta) const {
  for (const Transform* t = this; t; t = t->parent_) t->watchedBelow_ += delta;
}

void Transform::TellWatchers() {
  // The next link is read after PoseChanged() returns, so a watcher must not remove itself inside
  // it.
  for (PoseWatcher* w = watchers_; w; w = w->nextWatcher_) w->PoseChanged();
  for (Transform* child : children_)
    if (child->watchedBelow_ != 0) child->TellWatchers();
}

// Takes the first child of each name and does not back up: with two children "A", "A/B" looks only
// under the first. An empty path gives this Transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->GetGameObject().Name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
