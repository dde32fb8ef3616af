#pragma once
// ComponentCache<T>: GetComponent<T> of one object, looked up again only when the object is
// another one or its components changed (GameObject::ComponentsVersion), so code that asks every
// frame pays for the search once. It gives what GetComponent<T> would give at that moment.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class ComponentCache final {
 public:
  // GetComponent<T>() of `object`; null for a null object.
  [[nodiscard]] T* Of(const GameObject* object) {
    if (!object) return nullptr;
    // The Ref tells a freed object from a new one made at its address.
    if (object_.Get() != object || version_ != object->ComponentsVersion()) {
      object_ = object;
      version_ = object->ComponentsVersion();
      found_ = object->GetComponent<T>();
    }
    return found_;
  }

 private:
  Ref<const GameObject> object_;
  uint64_t version_ = 0;
  // Alive while object_ is and the version holds: removing it moves the version.
  T* found_ = nullptr;
};

}  // namespace engine
