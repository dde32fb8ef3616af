/*
 * Checks and calls the bindings that data attaches to an event. Validate holds the names and the
 * constant against the registry and words the first problem it meets. InvokeBindings walks the
 * list, has Lookup turn each binding's names into a component and a method, picks the argument and
 * makes the call; what Lookup finds is cached in the binding itself. Nested raises are counted in
 * invoking_, and while it is above zero Bindings() parks the list in use in retired_.
 */
#include "engine/core/EditorEvent.h"

#include "engine/platform/Log.h"

namespace engine {

namespace {

// None is the answer for monostate, which Validate reads as a binding without a constant.
BindArgKind KindOfValue(const BindValue& v) {
  if (std::holds_alternative<bool>(v)) return BindArgKind::Bool;
  if (std::holds_alternative<int32_t>(v)) return BindArgKind::Int;
  if (std::holds_alternative<float>(v)) return BindArgKind::Float;
  if (std::holds_alternative<std::string>(v)) return BindArgKind::String;
  if (std::holds_alternative<Vec2>(v)) return BindArgKind::Vec2;
  if (std::holds_alternative<Component*>(v)) return BindArgKind::Component;
  return BindArgKind::None;
}

const char* KindName(BindArgKind kind) {
  switch (kind) {
    case BindArgKind::None:
      return "nothing";
    case BindArgKind::Bool:
      return "a bool";
    case BindArgKind::Int:
      return "an int";
    case BindArgKind::Float:
      return "a float";
    case BindArgKind::String:
      return "a string";
    case BindArgKind::Vec2:
      return "a Vec2";
    case BindArgKind::Component:
      return "a component";
  }
  return "an unknown kind";
}

}  // namespace

std::string EditorEventBase::Validate(const EventBinding& binding, BindArgKind eventArg) {
  const GameObject* target = binding.target.Get();
  if (!target) return "the target object does not exist";
  const TypeInfo* type = TypeRegistry::Get().Find(binding.component);
  if (!type) return "unknown component type \"" + binding.component + "\"";
  if (!target->GetComponent(binding.component))
    return "object \"" + target->Name() + "\" has no component \"" + binding.component + "\"";
  const BindableMethod* method = type->FindMethod(binding.method);
  if (!method) return "\"" + binding.component + "\" has no bindable method \"" + binding.method + "\"";
  const std::string what = binding.component + "." + binding.method;
  const BindArgKind constant = KindOfValue(binding.arg);
  if (constant == BindArgKind::None) {
    // A method without a parameter fits whatever the event passes. Otherwise the kinds must be
    // equal: an int event is not converted for a float method, as only constants are.
    if (method->kind == BindArgKind::None || method->kind == eventArg) return "";
    return what + " takes " + KindName(method->kind) + " but the event passes " + KindName(eventArg) +
           "; give it an \"arg\"";
  }
  if (method->kind == BindArgKind::None) return what + " takes no argument";
  // Int to float is the one conversion: a constant 3 suits a float method, but 0.5 for an int
  // method is refused.
  if (constant == method->kind || (constant == BindArgKind::Int && method->kind == BindArgKind::Float))
    return "";
  return what + " takes " + KindName(method->kind) + ", not " + KindName(constant);
}

std::vector<EventBinding>& EditorEventBase::Bindings() {
  if (invoking_ > 0) {
    // The calls in progress hold references into the list (a binding, its constant): its
    // storage moves aside intact, and the caller edits a copy.
    retired_.push_back(std::move(bindings_));
    // Moving a vector hands over its buffer, so references to the old elements stay good in
    // retired_. The running loop takes its next index from this copy.
    bindings_ = retired_.back();
  }
  return bindings_;
}

bool EditorEventBase::Lookup(const EventBinding& binding, GameObject& target, Component*& component,
                             const BindableMethod*& method) {
  EventBinding::Resolved& r = binding.resolved;
  // The handle shows that the cache was filled for this very object; a component freed since reads
  // as null through its Ref.
  component = r.target == target.GetHandle() ? r.component.Get() : nullptr;
  if (component && !component->IsDestroyPending()) {
    method = &r.methodOwner->methods[r.methodIndex];
    return true;
  }
  // Cleared first, so a failed lookup leaves nothing cached and is tried again, with its log line,
  // at the next raise.
  r = {};
  component = target.GetComponent(binding.component);
  if (!component) {
    Log::Warning("Event binding skipped: \"" + target.Name() + "\" has no component \"" + binding.component +
                 "\"");
    return false;
  }
  method = component->Type() ? component->Type()->FindMethod(binding.method) : nullptr;
  if (!method) {
    Log::Error("Event binding skipped: \"" + binding.component + "\" has no bindable method \"" +
               binding.method + "\"");
    return false;
  }
  // Kept as the registering type and an index: registering more methods later moves the list.
  for (const TypeInfo* t = component->Type(); t; t = t->base) {
    // The method belongs to the type whose vector contains its address; the third entry there
    // gives index 2.
    if (!t->methods.empty() && method >= t->methods.data() &&
        method < t->methods.data() + t->methods.size()) {
      r.methodOwner = t;
      r.methodIndex = static_cast<size_t>(method - t->methods.data());
    }
  }
  if (r.methodOwner) {
    r.target = target.GetHandle();
    r.component = component;
  }
  return true;
}

void EditorEventBase::InvokeBindings(const BindValue& eventArg) const {
  static const BindValue kNothing;
  ++invoking_;
  // By index, and nothing of a binding is used after its call: a bound method may change the list
  // (see Bindings()).
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& binding = bindings_[i];
    GameObject* target = binding.target.Get();
    if (!target) continue;  // destroyed since the binding was made
    Component* component = nullptr;
    const BindableMethod* method = nullptr;
    if (!Lookup(binding, *target, component, method)) continue;
    const BindValue* value = &kNothing;
    BindValue asFloat;
    // A constant wins over the event's argument, even when both would fit.
    if (!std::holds_alternative<std::monostate>(binding.arg)) {
      value = &binding.arg;
      if (const int32_t* n = std::get_if<int32_t>(&binding.arg); n && method->kind == BindArgKind::Float) {
        asFloat = static_cast<float>(*n);
        value = &asFloat;
      }
    } else if (method->kind != BindArgKind::None) {
      if (KindOfValue(eventArg) != method->kind) {
        Log::Error("Event binding skipped: " + binding.component + "." + binding.method + " takes " +
                   KindName(method->kind) + " but the event passes " + KindName(KindOfValue(eventArg)));
        continue;
      }
      value = &eventArg;
    }
    method->call(*component, *value);
  }
  // A nested raise leaves the retired lists alone, since calls of the outer one may still refer to
  // them.
  if (--invoking_ == 0) retired_.clear();
}

}  // namespace engine
