#pragma once
// A zone that turns the character into one of another ID, once per level: it removes itself when
// it fires, and also when the character the level spawns already has that ID (a Continue after
// the switch).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class SwitchCharacterTrigger final : public engine::Component {
 public:
  std::string newCharacterId = "Double01";

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  void DisableSelfIfNotNeeded();
};
