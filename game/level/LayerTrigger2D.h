#pragma once
// A trigger zone that raises designer-bound events per phase (enter, stay, exit) for colliders on
// chosen layers, optionally with a required tag, and optionally only on its upper side (one-way:
// a collider below the zone's local x axis is ignored in every phase).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/data/LayerMask.h"
#include "game/level/TriggerEventEntrance.h"

namespace VantleUtils {

class LayerTrigger2D final : public engine::Component {
 public:
  engine::LayerMask triggerLayer;
  // Empty: any tag.
  std::string requiredTag;
  // Held by pointer: an entry's event is bound to its place and cannot move.
  std::vector<std::unique_ptr<TriggerEventEntrance>> events;
  bool oneWay = false;

  // Appends an entry; it takes part from the next phase on.
  void AddEvent(std::unique_ptr<TriggerEventEntrance> eventToAdd);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override { RunPhase(TriggerEventType::Enter, other); }
  void OnTriggerStay(engine::Collider2D& other) override { RunPhase(TriggerEventType::Stay, other); }
  void OnTriggerExit(engine::Collider2D& other) override { RunPhase(TriggerEventType::Exit, other); }
  void OnDrawGizmos() override;

 private:
  void RunPhase(TriggerEventType type, engine::Collider2D& col);
};

}  // namespace VantleUtils
