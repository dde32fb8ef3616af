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
}  // namespace

std::span<WorldDrawable* const> WorldDrawable::ActiveDrawables() { return List(); }

bool WorldDrawable::DrawsBefore(const WorldDrawable* a, const WorldDrawable* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->drawSequence_ < b->drawSequence_;
}

void WorldDrawable::OnEnable() {
  if (drawSequence_ == 0) drawSequence_ = ++gNextSequence;
  listIndex_ = List().size();
  List().push_back(this);
}

void WorldDrawable::OnDisable() {
  // The renderer sorts the list, so the last one may take this one's place: O(1) however many.
  auto& list = List();
  if (listIndex_ >= list.size() || list[listIndex_] != this) return;
  list[listIndex_] = list.back();
  list[listIndex_]->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = SIZE_MAX;
}

Affine2D WorldDrawable::LocalToScreen(const DrawContext& ctx) const {
  const Transform& t = GetTransform();
  const Vec2 o = t.TransformPoint({0, 0, 0}).XY();
  const Affine2D local{t.TransformPoint({1, 0, 0}).XY() - o, t.TransformPoint({0, 1, 0}).XY() - o, o};
  return ctx.worldToScreen * local;
}

}  // namespace engine
