/*
 * Turns each trigger callback into one information line naming this object, the phase and the
 * other collider's object.
 */
#include "engine/physics/TriggerLogger.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"

namespace engine {

void TriggerLogger::Reflect(FieldVisitor& v) { v("logStay", logStay_); }

void TriggerLogger::OnTriggerEnter(Collider2D& other) { Write("enter", other); }
void TriggerLogger::OnTriggerStay(Collider2D& other) {
  // Only stays depend on the flag; enter and exit are logged even when it is off.
  if (logStay_) Write("stay", other);
}
void TriggerLogger::OnTriggerExit(Collider2D& other) { Write("exit", other); }

void TriggerLogger::Write(const char* phase, const Collider2D& other) const {
  Log::Info(GetGameObject().Name() + ": trigger " + phase + " " + other.GetGameObject().Name());
}

}  // namespace engine
