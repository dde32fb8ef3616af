#pragma once
// EditorEvent<Args...>: an Event that also carries designer bindings loaded from data. Each binding
// names a target object, a component type on it, a registered bindable method and at most one
// constant argument; without a constant, a method that takes the event's argument receives it.
//   "boundEvent": [ {"object": "Lighting", "component": "ChangeLightingHelper",
//                    "method": "ChangeGlobalLight", "arg": 0.3} ]
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct EventBinding {
  Ref<GameObject> target;
  std::string component;  // registered type name
  std::string method;
  BindValue arg;  // monostate: no constant
};

class EditorEventBase {
 public:
  virtual ~EditorEventBase() = default;
  std::vector<EventBinding>& Bindings() { return bindings_; }
  [[nodiscard]] const std::vector<EventBinding>& Bindings() const { return bindings_; }
  // Checks a binding against the registry: "" when it can be called, else the reason.
  [[nodiscard]] static std::string Validate(const EventBinding& binding, BindArgKind eventArg);
  [[nodiscard]] virtual BindArgKind ArgKind() const = 0;

 protected:
  // Calls every binding whose target is alive, in order. `eventArg` is the event's own argument.
  void InvokeBindings(const BindValue& eventArg) const;

 private:
  std::vector<EventBinding> bindings_;
};

template <class... Args>
class EditorEvent final : public EditorEventBase {
  static_assert(sizeof...(Args) <= 1, "designer events take at most one argument");

 public:
  // Code listeners, called after the designer bindings.
  Event<Args...>& Listeners() { return listeners_; }
  ListenerToken AddListener(typename Event<Args...>::Listener l) { return listeners_.Add(std::move(l)); }
  // A code listener that ends with `owner` (see Event).
  ListenerToken AddListener(const Object* owner, typename Event<Args...>::Listener l) {
    return listeners_.Add(owner, std::move(l));
  }
  bool RemoveListener(ListenerToken t) { return listeners_.Remove(t); }

  void Invoke(Args... args) {
    if constexpr (sizeof...(Args) == 0) {
      InvokeBindings(std::monostate{});
    } else {
      InvokeBindings(ToBindValue(args...));
    }
    listeners_.Invoke(args...);
  }
  [[nodiscard]] BindArgKind ArgKind() const override {
    if constexpr (sizeof...(Args) == 0) {
      return BindArgKind::None;
    } else {
      return detail::KindOf<Args...>();
    }
  }

 private:
  template <class A>
  static BindValue ToBindValue(A& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_base_of_v<Component, D>) {
      return static_cast<Component*>(&a);
    } else if constexpr (std::is_pointer_v<D>) {
      return static_cast<Component*>(a);
    } else {
      return BindValue(a);
    }
  }
  Event<Args...> listeners_;
};

}  // namespace engine
