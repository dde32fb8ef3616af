/*
 * Keeps the process-wide list of enabled canvases and supplies the ordering to sort it by, since
 * the list itself is in enable order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {
namespace {
std::vector<Canvas*>& List() {
  static std::vector<Canvas*> list;
  return list;
}
uint64_t gNextSequence = 0;
}  // namespace

std::span<Canvas* const> Canvas::ActiveCanvases() { return List(); }

bool Canvas::DrawsBefore(const Canvas* a, const Canvas* b) {
  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
  return a->sequence_ < b->sequence_;
}

void Canvas::OnEnable() {
  // Assigned on the first enable only, so a canvas switched off and on keeps its place among
  // equals.
  if (sequence_ == 0) sequence_ = ++gNextSequence;
  List().push_back(this);
}

void Canvas::OnDisable() { std::erase(List(), this); }

void Canvas::Reflect(FieldVisitor& v) { v("sortingOrder", sortingOrder); }

}  // namespace engine
