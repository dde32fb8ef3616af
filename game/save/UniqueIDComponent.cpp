/*
 * Keeps a process-wide map from stored ID to the component holding it. Loading a component's
 * fields registers its ID at once. If a live component already holds that ID, the newcomer either
 * gets a fresh one or is flagged, and Awake looks at the flag again later. Map entries outlive
 * their holders, so an empty reference counts as a free place.
 */
#include "game/save/UniqueIDComponent.h"

#include <optional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace {

// Every ID registered in this process; entries are never removed (a destroyed holder is replaced
// by the next one that reads the same ID).
std::unordered_map<std::string, engine::Ref<UniqueIDComponent>>& IDToObj() {
  static std::unordered_map<std::string, engine::Ref<UniqueIDComponent>> map;
  return map;
}

std::optional<bool>& RegenerateOverride() {
  // Unset follows the editor flag; true or false overrides it.
  static std::optional<bool> value;
  return value;
}

}  // namespace

void UniqueIDComponent::Reflect(engine::FieldVisitor& v) { v("id", id); }

void UniqueIDComponent::OnFieldsLoaded() { RegisterOrGenerateUniqueID(*this); }

void UniqueIDComponent::Awake() {
  // Only a component flagged while loading goes on, and clearing the flag means each clash is
  // judged once.
  if (!clashPending_) return;
  clashPending_ = false;
  engine::Ref<UniqueIDComponent>& holder = IDToObj()[id];
  // The earlier holder may be gone by now, in which case this component takes its place without a
  // warning.
  if (!holder || holder.Get() == this) {
    holder = this;
    return;
  }
  engine::Log::Warning("UniqueIDComponent: \"" + GetGameObject().Path() + "\" has the ID " + id + " that \"" +
                       holder->GetGameObject().Path() +
                       "\" already holds; both keep it, so their saved events are one "
                       "(nozzle-content stamp-ids gives copies their own IDs)");
}

bool UniqueIDComponent::RegeneratesClashingIDs() {
  return RegenerateOverride().value_or(engine::Application::IsEditor());
}

void UniqueIDComponent::SetRegeneratesClashingIDs(std::optional<bool> regenerate) { RegenerateOverride() = regenerate; }

UniqueIDComponent* UniqueIDComponent::Find(std::string_view id) {
  auto it = IDToObj().find(std::string(id));
  return it == IDToObj().end() ? nullptr : it->second.Get();
}

void UniqueIDComponent::RegisterOrGenerateUniqueID(UniqueIDComponent& component) {
  auto& map = IDToObj();
  if (!component.id.empty()) {
    auto [it, added] = map.try_emplace(component.id, &component);
    // try_emplace leaves an existing entry alone, so the old holder is still there to be tested.
    if (added || !it->second || it->second.Get() == &component) {
      it->second = &component;
      return;
    }
    if (!RegeneratesClashingIDs()) {
      component.clashPending_ = true;
      return;
    }
  } else if (!RegeneratesClashingIDs()) {
    engine::Log::Warning("UniqueIDComponent: \"" + component.GetGameObject().Path() +
                         "\" has no ID; it gets one for this run only, so its saved events are forgotten "
                         "at the next start (nozzle-content stamp-ids stores one)");
  }
  // Reached with an empty ID, or with a clash while regenerating. The earlier holder keeps its
  // entry; only this component changes.
  component.id = engine::NewGuidText();
  map[component.id] = &component;
}
