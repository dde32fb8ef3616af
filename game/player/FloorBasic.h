#pragma once
// A trigger zone that applies its FloorData to the bodies inside it. Bodies are listed on entry
// and claimed at the floor's next physics step; at most one floor acts on a body at a time, the
// first whose step finds it free.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/player/FloorData.h"

class PhysicObject;

class FloorBasic final : public engine::Component {
 public:
  engine::AssetRef<FloorData> floorData;
  // Bodies inside the zone in order of arrival, each once.
  std::vector<engine::Ref<PhysicObject>> onFloorObject;

  [[nodiscard]] float Drag() const { return floorData ? floorData->drag : 0.0f; }
  [[nodiscard]] float AngularDrag() const { return floorData ? floorData->angularDrag : 0.0f; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnTriggerExit(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  [[nodiscard]] bool Lists(const PhysicObject& obj) const;
};
