#pragma once
// The level's default start: the character spawns at this object's position and turn. Its object
// carries the tag "StartPosition"; `visual` is a marker seen only while editing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

class CharacterStartPosition final : public engine::Component {
 public:
  static constexpr const char* Tag = "StartPosition";

  engine::Ref<engine::GameObject> visual;

  // The marker on the first active object tagged "StartPosition"; null when there is none or it
  // has no CharacterStartPosition.
  [[nodiscard]] static CharacterStartPosition* GetStartPos();
  // One entry per active tagged object, in the engine's order (null where it has no such component).
  [[nodiscard]] static std::vector<CharacterStartPosition*> GetStartPositions();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnDrawGizmos() override;
};
