#include "engine/core/EditorEvent.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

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
    if (method->kind == BindArgKind::None || method->kind == eventArg) return "";
    return what + " takes " + KindName(method->kind) + " but the event passes " + KindName(eventArg) +
           "; give it an \"arg\"";
  }
  if (method->kind == BindArgKind::None) return what + " takes no argument";
  if (constant == method->kind || (constant == BindArgKind::Int && method->kind == BindArgKind::Float))
    return "";
  return what + " takes " + KindName(method->kind) + ", not " + KindName(constant);
}

void EditorEventBase::InvokeBindings(const BindValue& eventArg) const {
  // By index, and nothing of a binding is used after its call: a bound method may change the list.
  for (size_t i = 0; i < bindings_.size(); ++i) {
    const EventBinding& binding = bindings_[i];
    GameObject* target = binding.target.Get();
    if (!target) continue;  // destroyed since the binding was made
    Component* component = target->GetComponent(binding.component);
    if (!component) {
      Log::Warning("Event binding skipped: \"" + target->Name() + "\" has no component \"" +
                   binding.component + "\"");
      continue;
    }
    const BindableMethod* method =
        component->Type() ? component->Type()->FindMethod(binding.method) : nullptr;
    if (!method) {
      Log::Error("Event binding skipped: \"" + binding.component + "\" has no bindable method \"" +
                 binding.method + "\"");
      continue;
    }
    BindValue value;
    if (!std::holds_alternative<std::monostate>(binding.arg)) {
      value = binding.arg;
      if (const int32_t* n = std::get_if<int32_t>(&value); n && method->kind == BindArgKind::Float)
        value = static_cast<float>(*n);
    } else if (method->kind != BindArgKind::None) {
      if (KindOfValue(eventArg) != method->kind) {
        Log::Error("Event binding skipped: " + binding.component + "." + binding.method + " takes " +
                   KindName(method->kind) + " but the event passes " + KindName(KindOfValue(eventArg)));
        continue;
      }
      value = eventArg;
    }
    method->call(*component, value);
  }
}

}  // namespace engine
