/*
 * Ties the names that data uses for the small visual components to their classes, and exposes the
 * methods that can be bound by name.
 */
#include "game/level/EffectTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/CheckPointFlag.h"
#include "game/level/EngineFlame.h"
#include "game/level/FadeAndGrow.h"
#include "game/level/LighthouseLamp.h"
#include "game/level/SparkPop.h"
#include "game/level/WinPanelAfterEnding.h"

void RegisterEffectTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<EngineFlame>("EngineFlame").Method("Flash", &EngineFlame::Flash);
  // No method is exposed: its Start and Update run the whole effect by themselves once the object
  // exists.
  registry.Component<FadeAndGrow>("FadeAndGrow");
  registry.Component<SparkPop>("SparkPop").Method("Pop", &SparkPop::Pop);
  registry.Component<CheckPointFlag>("CheckPointFlag").Method("Raise", &CheckPointFlag::Raise);
  registry.Component<LighthouseLamp>("LighthouseLamp").Method("Light", &LighthouseLamp::Light);
  registry.Component<WinPanelAfterEnding>("WinPanelAfterEnding").Method("Arm", &WinPanelAfterEnding::Arm);
}
