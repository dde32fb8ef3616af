#pragma once
// EditorEvent<Owner, Args...>: an Event that also carries designer bindings loaded from data; only
// the owner type raises it. Each binding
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

  // What the names stand for, looked up on the first call and kept while `target` is the object
  // it was found on and that component lives; not data.
  struct Resolved {
    Handle target;
    Ref<Component> component;
    const TypeInfo* methodOwner = nullptr;  // the type (or base) that registered the method
    size_t methodIndex = 0;
  };
  mutable Resolved resolved{};
};

class EditorEventBase {
 public:
  virtual ~EditorEventBase() = default;
  // Asked for while the bindings are being called (a bound method changing the list), the list
  // being called is kept alive until the calls are over and the caller changes a copy.
  std::vector<EventBinding>& Bindings();
  [[nodiscard]] const std::vector<EventBinding>& Bindings() const { return bindings_; }
  // Checks a binding against the registry: "" when it can be called, else the reason.
  [[nodiscard]] static std::string Validate(const EventBinding& binding, BindArgKind eventArg);
  [[nodiscard]] virtual BindArgKind ArgKind() const = 0;

 protected:
  // Calls every binding whose target is alive, in order. `eventArg` is the event's own argument.
  // A bound method gets the binding's constant or the event's argument itself, not a copy.
  void InvokeBindings(const BindValue& eventArg) const;
  [[nodiscard]] bool HasBindings() const { return !bindings_.empty(); }

 private:
  // The component and method `binding` calls on `target`, from the cache or looked up (and
  // cached); false, with the line the old per-call lookup gave, when there is none.
  static bool Lookup(const EventBinding& binding, GameObject& target, Component*& component,
                     const BindableMethod*& method);

  std::vector<EventBinding> bindings_;
  mutable int invoking_ = 0;
  mutable std::vector<std::vector<EventBinding>> retired_;  // lists replaced while being called
};

template <class Owner, class... Args>
class EditorEvent final : public EditorEventBase {
  static_assert(sizeof...(Args) <= 1, "designer events take at most one argument");
  friend Owner;

 public:
  using Listener = typename Event<EditorEvent, Args...>::Listener;
  // Code listeners, called after the designer bindings.
  Event<EditorEvent, Args...>& Listeners() { return listeners_; }
  ListenerToken AddListener(Listener l) { return listeners_.Add(std::move(l)); }
  // A code listener that ends with `owner` (see Event).
  ListenerToken AddListener(const Object* owner, Listener l) { return listeners_.Add(owner, std::move(l)); }
  bool RemoveListener(ListenerToken t) { return listeners_.Remove(t); }

  [[nodiscard]] BindArgKind ArgKind() const override {
    if constexpr (sizeof...(Args) == 0) {
      return BindArgKind::None;
    } else {
      return detail::KindOf<Args...>();
    }
  }

 private:
  void Invoke(Args... args) {
    if (HasBindings()) {
      if constexpr (sizeof...(Args) == 0) {
        InvokeBindings(std::monostate{});
      } else {
        InvokeBindings(ToBindValue(args...));
      }
    }
    listeners_.Invoke(args...);
  }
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
  Event<EditorEvent, Args...> listeners_;
};

}  // namespace engine
