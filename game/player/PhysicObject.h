#pragma once
// Makes a body take part in floors: it knows the body's own drags and which floor acts on it.
// Belongs on an object with a Rigidbody2D and a collider.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}
class FloorBasic;

class PhysicObject final : public engine::Component {
 public:
  float defaultDrag = 0;
  float defaultAngularDrag = 0;

  // The floor holding the claim on this body; none once that floor is destroyed.
  [[nodiscard]] FloorBasic* CurrentFloor() const;
  void SetCurrentFloor(FloorBasic* floor);
  [[nodiscard]] bool IsClaimedBy(const FloorBasic& floor) const;
  [[nodiscard]] engine::Rigidbody2D* Body() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Ref<FloorBasic> currentFloor_;
  engine::Ref<engine::Rigidbody2D> body_;
};
