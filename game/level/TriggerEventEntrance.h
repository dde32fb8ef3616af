#pragma once
// One event of a LayerTrigger2D and the phase it is raised in.
#include "engine/core/Reflect.h"
#include "game/level/TriggerEvent2D.h"
#include "game/level/TriggerEventType.h"

namespace VantleUtils {

struct TriggerEventEntrance {
  TriggerEventType eventType = TriggerEventType::Enter;
  TriggerEvent2D boundEvent;

  void Reflect(engine::FieldVisitor& v) {
    v("eventType", eventType);
    v("boundEvent", boundEvent);
  }
};

}  // namespace VantleUtils
