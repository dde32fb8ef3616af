/*
 * Stores the registered types and finds them by name or by C++ type. Add either returns the
 * existing entry, creates one in both maps, or records an error and hands back a detached entry.
 * Lookups by method and by base follow the base links upwards.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/platform/Log.h"

namespace engine {

const BindableMethod* TypeInfo::FindMethod(std::string_view method) const {
  // A method registered on a base type is bindable on every type derived from it.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Comparing addresses is enough, as an accepted type has a single TypeInfo.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  const auto sameName = byName_.find(name);
  const auto sameType = byType_.find(type);
  if (sameName != byName_.end() && sameName->second->type == type) return *sameName->second;
  if (sameName != byName_.end() || sameType != byType_.end()) {
    // When both the name and the type are taken, only the name clash is reported.
    AddError(sameName != byName_.end()
                 ? "Type \"" + name + "\" is registered twice, for two different types"
                 : "Type \"" + name + "\" is already registered as \"" + sameType->second->name + "\"");
    refused_.push_back(std::make_unique<TypeInfo>());
    refused_.back()->name = std::move(name);
    refused_.back()->type = type;
    return *refused_.back();
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  // Both maps hold this raw pointer; it stays valid as types_ grows, since only the unique_ptrs
  // move.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

void TypeRegistry::AddError(std::string message) {
  // Logged first, because the next line moves the text away.
  Log::Error(message);
  errors_.push_back(std::move(message));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
