#include "engine/render/WorldDrawable.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<WorldDrawable*>& List() {
  static std::vector<WorldDrawable*> list;
  return list;
}
uint64_t gNextSequence = 0;
uint64_t gActiveVersion = 0;
}  // namespace

std::span<WorldDrawable* const> WorldDrawable::ActiveDrawables() { return List(); }
uint64_t WorldDrawable::ActiveVersion() { return gActiveVersion; }

bool WorldDrawable::DrawsBefore(const WorldDrawable* a, const WorldDrawable* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->drawSequence_ < b->drawSequence_;
}

void WorldDrawable::OnEnable() {
  if (drawSequence_ == 0) drawSequence_ = ++gNextSequence;
  listIndex_ = List().size();
  List().push_back(this);
  ++gActiveVersion;
}

void WorldDrawable::OnDisable() {
  // The renderer sorts the list, so the last one may take this one's place: O(1) however many.
  auto& list = List();
  if (listIndex_ >= list.size() || list[listIndex_] != this) return;
  list[listIndex_] = list.back();
  list[listIndex_]->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = SIZE_MAX;
  ++gActiveVersion;
}

Affine2D WorldDrawable::LocalToScreen(const DrawContext& ctx) const {
  // Most things in a level stand still: their local-to-world map is kept until the pose changes.
  const Transform& t = GetTransform();
  const uint64_t pose = t.PoseVersion();
  if (pose != localPose_) {
    const Vec2 o = t.TransformPoint({0, 0, 0}).XY();
    localToWorld_ = {t.TransformPoint({1, 0, 0}).XY() - o, t.TransformPoint({0, 1, 0}).XY() - o, o};
    localPose_ = pose;
  }
  return ctx.worldToScreen * localToWorld_;
}

}  // namespace engine
