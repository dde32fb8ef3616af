#pragma once
// The world's components by their type, so a query for one type visits only the components of that
// type (and of the types derived from it), however many others the world holds. Adding and removing
// are O(1); a query is linear in what it finds, plus the types it meets for the first time.
#include <cstddef>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// The index knows a component only by its address and type; where each one sits in its type's
// list is the caller's to keep (the World keeps it in the component).
class ComponentIndex final {
 public:
  ComponentIndex() = default;
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  // Lists `c` under `type`, its own type; returns its slot among them.
  [[nodiscard]] size_t Add(Component& c, std::type_index type);
  // Unlists the component at `slot` of `type`. The last of that type takes its slot (the order
  // within a type is not kept) and is returned, for its slot to be updated; null when none moved.
  Component* Remove(std::type_index type, size_t slot);

  // Calls `visit(Component&)` for every listed component that is a T, in no particular order. The
  // visit must not add or remove components.
  template <class T, class Visit>
  void ForEach(Visit&& visit) const {
    for (const Bucket* bucket : MatchesOf<T>())
      for (Component* c : bucket->members) visit(*c);
  }

 private:
  struct Bucket {
    std::vector<Component*> members;
  };
  // The buckets whose type is a T, as far as they are known: a bucket is decided by a dynamic_cast
  // of one of its members, so a bucket that was empty when looked at is looked at again next time.
  struct Matches {
    std::vector<const Bucket*> buckets;
    std::vector<const Bucket*> undecided;
    size_t looked = 0;  // buckets_[0, looked) were each matched or put in undecided
  };

  template <class T>
  const std::vector<const Bucket*>& MatchesOf() const {
    Matches& m = matches_[typeid(T)];
    const auto isT = [&m](const Bucket* b) {
      if (b->members.empty()) return false;
      if (dynamic_cast<const T*>(b->members.front())) m.buckets.push_back(b);
      return true;
    };
    if (!m.undecided.empty()) std::erase_if(m.undecided, isT);
    for (; m.looked < buckets_.size(); ++m.looked)
      if (!isT(buckets_[m.looked].get())) m.undecided.push_back(buckets_[m.looked].get());
    return m.buckets;
  }

  std::vector<std::unique_ptr<Bucket>> buckets_;  // in the order their types first came
  std::unordered_map<std::type_index, Bucket*> byType_;
  mutable std::unordered_map<std::type_index, Matches> matches_;  // by queried type
};

}  // namespace engine
