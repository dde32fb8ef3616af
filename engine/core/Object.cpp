/*
 * Gives each object a table slot for its lifetime, reusing the last freed slot first; the raised
 * generation is what makes Resolve refuse handles to the slot's earlier owners.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

Object::Object() {
  if (slots_.empty()) slots_.emplace_back();  // slot 0 stays unused
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.object = this;
  // Skips 0 when the counter wraps (4294967295 is followed by 1), since Resolve treats generation
  // 0 as dead.
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  handle_ = {index, s.generation};
}

Object::~Object() {
  slots_[handle_.index].object = nullptr;
  freeSlots_.push_back(handle_.index);
}

}  // namespace engine
