#pragma once
// Registered types by name: components and data assets that data files create, their execution
// order and the methods designers may bind events to. Registration is explicit (each module has a
// Register...Types() function), so nothing depends on static initialisers surviving the linker.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Component;
class DataAsset;

// The value handed to a bound method: none, a designer constant, or the event's own argument.
using BindValue = std::variant<std::monostate, bool, int32_t, float, std::string, Vec2, Component*>;

enum class BindArgKind { None, Bool, Int, Float, String, Vec2, Component };

struct BindableMethod {
  std::string name;
  BindArgKind kind = BindArgKind::None;
  // For Component arguments: accepts this component as the argument type.
  bool (*acceptsComponent)(Component*) = nullptr;
  std::function<void(Component&, const BindValue&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  int executionOrder = 0;
  std::function<std::unique_ptr<Component>()> createComponent;  // set for components
  std::function<std::unique_ptr<DataAsset>()> createAsset;      // set for data assets
  std::vector<BindableMethod> methods;
  // The registered type this one derives from (declared with TypeBuilder::Base), or null.
  const TypeInfo* base = nullptr;

  // This type's method of that name, else its bases' (nearest first); null when none has it.
  [[nodiscard]] const BindableMethod* FindMethod(std::string_view method) const;
  // True when this is `other` or derives from it through registered bases.
  [[nodiscard]] bool IsA(const TypeInfo& other) const;
};

template <class T>
class TypeBuilder;

class TypeRegistry final {
 public:
  static TypeRegistry& Get();

  // Registers a component type (an abstract one is known by name and as a base, never created).
  // Registering the same type under the same name again returns the first registration, so a
  // module's Register...Types() may run more than once. A name taken by another type, or a type
  // registered under a second name, is an error: it is logged and kept in Errors(), and the
  // returned builder changes nothing the registry holds.
  template <class T>
  TypeBuilder<T> Component(std::string name);
  template <class T>
  TypeBuilder<T> Asset(std::string name);

  [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* Find(std::type_index type) const;

  TypeInfo& Add(std::string name, std::type_index type);
  // Records a registration fault (logged at once); the program refuses to start with any.
  void AddError(std::string message);
  [[nodiscard]] const std::vector<std::string>& Errors() const { return errors_; }

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  // Registrations refused by Add; they own the builders' targets and are never found.
  std::vector<std::unique_ptr<TypeInfo>> refused_;
  std::vector<std::string> errors_;
  // Found by string_view without making a string: by-name lookups run when events are raised.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {
template <class A>
constexpr BindArgKind KindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return BindArgKind::Bool;
  else if constexpr (std::is_same_v<D, int32_t>)
    return BindArgKind::Int;
  else if constexpr (std::is_same_v<D, float>)
    return BindArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>)
    return BindArgKind::String;
  else if constexpr (std::is_same_v<D, Vec2>)
    return BindArgKind::Vec2;
  else
    return BindArgKind::Component;
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeBuilder& Order(int executionOrder) {
    info_.executionOrder = executionOrder;
    return *this;
  }
  // Declares the registered base type B (registered before T), so that data naming B ("component":
  // "VirtualCamera2DBase", a template reference's component) accepts a T.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base<B>() needs a base class of T");
    const TypeInfo* base = TypeRegistry::Get().Find(typeid(B));
    if (!base)
      TypeRegistry::Get().AddError("Type \"" + info_.name +
                                   "\": its base type is not registered (register it first)");
    else
      info_.base = base;
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    Replace({std::move(name), BindArgKind::None, nullptr,
             [fn](engine::Component& c, const BindValue&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  // One simple argument: bool, int32_t, float, std::string (by value or const&), Vec2, or a
  // pointer to a component type (the event's collider, say).
  template <class A>
  TypeBuilder& Method(std::string name, void (T::*fn)(A)) {
    using D = std::remove_cvref_t<A>;
    BindableMethod m{std::move(name), detail::KindOf<A>(), nullptr, nullptr};
    if constexpr (std::is_pointer_v<D>) {
      using C = std::remove_pointer_t<D>;
      m.acceptsComponent = [](engine::Component* c) {
        return c == nullptr || dynamic_cast<C*>(c) != nullptr;
      };
      m.call = [fn](engine::Component& self, const BindValue& v) {
        auto* p = std::get_if<engine::Component*>(&v);
        (static_cast<T&>(self).*fn)(p ? dynamic_cast<C*>(*p) : nullptr);
      };
    } else {
      m.call = [fn](engine::Component& self, const BindValue& v) {
        // Both branches lvalues, so a method taking a reference gets the value itself.
        static const D kDefault{};
        const D* p = std::get_if<D>(&v);
        (static_cast<T&>(self).*fn)(p ? *p : kDefault);
      };
    }
    Replace(std::move(m));
    return *this;
  }

 private:
  void Replace(BindableMethod m) {
    for (auto& existing : info_.methods) {
      if (existing.name == m.name) {
        existing = std::move(m);
        return;
      }
    }
    info_.methods.push_back(std::move(m));
  }
  TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Component(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (!std::is_abstract_v<T>) {
    info.createComponent = [] { return std::unique_ptr<engine::Component>(new T()); };
  }
  return TypeBuilder<T>(info);
}

template <class T>
TypeBuilder<T> TypeRegistry::Asset(std::string name) {
  TypeInfo& info = Add(std::move(name), typeid(T));
  if constexpr (!std::is_abstract_v<T>) {
    info.createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
  }
  return TypeBuilder<T>(info);
}

}  // namespace engine
