#include "game/player/FloorBasic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/player/PhysicObject.h"

void FloorBasic::Start() {
  if (!floorData) engine::Log::Error("FloorBasic on \"" + GetGameObject().Name() + "\" has no floorData");
}

bool FloorBasic::Lists(const PhysicObject& obj) const {
  return std::any_of(onFloorObject.begin(), onFloorObject.end(),
                     [&obj](const engine::Ref<PhysicObject>& r) { return r.GetHandle() == obj.GetHandle(); });
}

void FloorBasic::OnTriggerEnter(engine::Collider2D& other) {
  // Only the collider's own object counts: a child collider of a PhysicObject is not the body.
  PhysicObject* obj = other.GetGameObject().GetComponent<PhysicObject>();
  if (!obj || Lists(*obj)) return;
  onFloorObject.emplace_back(obj);
}

void FloorBasic::OnTriggerExit(engine::Collider2D& other) {
  // A body being destroyed does not leave: it drops out of the list at the next floor step.
  if (other.GetGameObject().IsDestroyPending()) return;
  PhysicObject* obj = other.GetGameObject().GetComponent<PhysicObject>();
  if (!obj || !Lists(*obj)) return;
  std::erase_if(onFloorObject,
                [obj](const engine::Ref<PhysicObject>& r) { return r.GetHandle() == obj->GetHandle(); });
  // Whichever floor holds the claim, leaving this one restores the body's defaults.
  if (floorData) floorData->OnExit(*obj);
  if (obj->IsClaimedBy(*this)) obj->SetCurrentFloor(nullptr);
}

void FloorBasic::FixedUpdate() {
  size_t i = 0;
  while (i < onFloorObject.size()) {
    PhysicObject* obj = onFloorObject[i].Get();
    if (!obj) {
      onFloorObject.erase(onFloorObject.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!obj->CurrentFloor()) {
      obj->SetCurrentFloor(this);
      if (floorData) floorData->OnEnter(*obj);
    } else if (obj->IsClaimedBy(*this)) {
      if (floorData) floorData->OnFixedUpdate(*obj);
    }
    ++i;
  }
}

void FloorBasic::OnDestroy() {
  if (!floorData) return;
  for (const engine::Ref<PhysicObject>& ref : onFloorObject) {
    PhysicObject* obj = ref.Get();
    if (obj && obj->IsClaimedBy(*this)) floorData->OnExit(*obj);
  }
}

void FloorBasic::Reflect(engine::FieldVisitor& v) { v("floorData", floorData); }
