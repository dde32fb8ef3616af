/*
 * Walks one fixed list of module functions to fill the shared type registry the first time it is
 * asked, and reports from the registry's error list whether that went through.
 */
#include "app/RegisterAllTypes.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/level/EffectTypes.h"
#include "game/level/LevelTypes.h"
#include "game/pilot/PilotTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/save/SaveTypes.h"
#include "game/ui/GamePlayUiTypes.h"
#include "game/ui/ScreenTypes.h"

std::span<const TypeRegistration> ProgramTypeRegistrations() {
  // Static, because the returned span only points at the array: a plain local would be gone once
  // the function returned.
  static constexpr TypeRegistration kRegistrations[] = {
      engine::RegisterCoreTypes, engine::RegisterPhysicsTypes, engine::RegisterAudioTypes,
      engine::RegisterRenderTypes, engine::RegisterUiTypes, RegisterSaveTypes, RegisterGameCoreTypes,
      RegisterPlayerTypes, RegisterCameraTypes, RegisterGamePlayUiTypes, RegisterLevelTypes,
      RegisterScreenTypes, RegisterEffectTypes, RegisterPilotTypes,
  };
  return kRegistrations;
}

bool RegisterAllTypes() {
  // Tests make several worlds in one process; the types are registered once.
  static bool registered = false;
  if (registered) return engine::TypeRegistry::Get().Errors().empty();
  // Set before the loop, so no later call registers again, even after a refusal.
  registered = true;
  for (TypeRegistration registration : ProgramTypeRegistrations()) registration();
  return engine::TypeRegistry::Get().Errors().empty();
}
