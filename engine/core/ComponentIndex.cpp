/*
 * Files components into one vector per exact type and closes gaps by moving the last member in.
 */
#include "engine/core/ComponentIndex.h"

namespace engine {

size_t ComponentIndex::Add(Component& c, std::type_index type) {
  Bucket*& bucket = byType_[type];
  if (!bucket) bucket = buckets_.emplace_back(std::make_unique<Bucket>()).get();
  bucket->members.push_back(&c);
  return bucket->members.size() - 1;
}

Component* ComponentIndex::Remove(std::type_index type, size_t slot) {
  std::vector<Component*>& members = byType_.at(type)->members;
  Component* last = members.back();
  members[slot] = last;
  members.pop_back();
  // Of three, removing slot 0 returns the former slot 2; removing slot 2 returns null.
  return slot < members.size() ? last : nullptr;
}

}  // namespace engine
