/*
 * Makes the effect at this object's position; a failed instantiation is only logged, and the
 * caller is told nothing.
 */
#include "game/level/SparkPop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"

void SparkPop::Reflect(engine::FieldVisitor& v) { v("effect", effect); }

void SparkPop::Pop() {
  if (!effect.Instantiate(GetTransform().Position()))
    engine::Log::Warning("SparkPop on '" + GetGameObject().Name() + "': its effect could not be made");
}
