#pragma once
// Ref<T>: the one way to hold another object or component. It reads as none once its target is
// destroyed, so `if (ref)` is the liveness test.
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // T may also be an interface that objects implement: the handle is then the implementing
  // object's, and an implementer that is no Object gives an empty Ref.
  Ref(T* target) : handle_(HandleOf(target)) {}
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
      : Ref(other.Get()) {}

  [[nodiscard]] T* Get() const {
    Object* o = Object::Resolve(handle_);
    if constexpr (std::is_polymorphic_v<T> && !std::is_base_of_v<Object, T>) {
      return dynamic_cast<T*>(o);
    } else {
      return static_cast<T*>(o);
    }
  }
  explicit operator bool() const { return Object::Resolve(handle_) != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const Ref& o) const { return handle_ == o.handle_; }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { handle_ = {}; }

  [[nodiscard]] Handle GetHandle() const { return handle_; }
  // Data loading writes resolved handles in place.
  Handle& HandleSlot() { return handle_; }

 private:
  static Handle HandleOf(T* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<const Object*>(target)->GetHandle();
    } else {
      const auto* object = dynamic_cast<const Object*>(target);
      return object ? object->GetHandle() : Handle{};
    }
  }
  Handle handle_;
};

}  // namespace engine
