#include "engine/core/ComponentIndex.h"

namespace engine {

void ComponentIndex::Add(Component& c) {
  if (c.typeIndexSlot_ != SIZE_MAX) return;
  Bucket*& bucket = byType_[typeid(c)];
  if (!bucket) bucket = buckets_.emplace_back(std::make_unique<Bucket>()).get();
  c.typeIndexSlot_ = bucket->members.size();
  bucket->members.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
  if (c.typeIndexSlot_ == SIZE_MAX) return;
  std::vector<Component*>& members = byType_.at(typeid(c))->members;
  Component* last = members.back();
  members[c.typeIndexSlot_] = last;
  last->typeIndexSlot_ = c.typeIndexSlot_;
  members.pop_back();
  c.typeIndexSlot_ = SIZE_MAX;
}

}  // namespace engine
