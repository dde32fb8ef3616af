#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};
// Process-wide: handles stay meaningful across scene loads and worlds.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[index];
  s.object = this;
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  handle_ = {index, s.generation};
}

Object::~Object() {
  auto& slots = Slots();
  Slot& s = slots[handle_.index];
  s.object = nullptr;
  FreeSlots().push_back(handle_.index);
}

Object* Object::Resolve(Handle handle) {
  if (handle.generation == 0) return nullptr;
  auto& slots = Slots();
  if (handle.index >= slots.size()) return nullptr;
  const Slot& s = slots[handle.index];
  return s.generation == handle.generation ? s.object : nullptr;
}

}  // namespace engine
