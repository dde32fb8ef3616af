/*
 * Fills the type registry with the level mechanics: each entry ties a name to a component class,
 * and the chained Method calls add the functions that can be bound by name. The strings are what
 * scene data refers to, so renaming a class or function in code leaves them valid, while changing
 * a string breaks the data that uses it.
 */
#include "game/level/LevelTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/level/AudioTriggerHelper.h"
#include "game/level/ChangeChaseSpeedBasedOnDistance.h"
#include "game/level/ChangeLightingHelper.h"
#include "game/level/ChapterVolumeHelper.h"
#include "game/level/DeathTrigger.h"
#include "game/level/GameLightingController.h"
#include "game/level/LayerTrigger2D.h"
#include "game/level/MovePath.h"
#include "game/level/MoveWithCurves.h"
#include "game/level/RotateWithCurves.h"
#include "game/level/SplineShapeGeneratorCircle.h"
#include "game/level/StallHint.h"
#include "game/level/SwitchCharacterTrigger.h"

void RegisterLevelTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // StartMove has three overloads, so the cast is needed to pick one. The one taking a Component
  // pointer is bound; it ignores null and keeps the path's own moveTime.
  registry.Component<MovePath>("MovePath")
      .Method("EvaluatePath", &MovePath::EvaluatePath)
      .Method("StartMove", static_cast<void (MovePath::*)(engine::Component*)>(&MovePath::StartMove))
      .Method("ResetMove", &MovePath::ResetMove);
  registry.Component<ChangeChaseSpeedBasedOnDistance>("ChangeChaseSpeedBasedOnDistance")
      .Method("SetMovePathProgress", &ChangeChaseSpeedBasedOnDistance::SetMovePathProgress);
  registry.Component<MoveWithCurves>("MoveWithCurves")
      .Method("ResetMovement", &MoveWithCurves::ResetMovement);
  registry.Component<RotateWithCurves>("RotateWithCurves")
      .Method("ResetMovement", &RotateWithCurves::ResetMovement);

  registry.Component<GameLightingController>("GameLightingController")
      .Method("ChangeGlobalLighting", &GameLightingController::ChangeGlobalLighting);
  registry.Component<ChangeLightingHelper>("ChangeLightingHelper")
      .Method("ChangeGlobalLight", &ChangeLightingHelper::ChangeGlobalLight);
  registry.Component<SplineShapeGeneratorCircle>("SplineShapeGeneratorCircle");
  registry.Component<AudioTriggerHelper>("AudioTriggerHelper")
      .Method("PlayBGM", &AudioTriggerHelper::PlayBGM);

  // Registered without its namespace, so data names it plainly. It needs no method here, since its
  // work starts from the trigger callbacks.
  registry.Component<VantleUtils::LayerTrigger2D>("LayerTrigger2D");
  registry.Component<SwitchCharacterTrigger>("SwitchCharacterTrigger");
  registry.Component<StallHint>("StallHint");
  // LosePanel skips the delay that entering the zone applies.
  registry.Component<DeathTrigger>("DeathTrigger").Method("LosePanel", &DeathTrigger::LosePanel);
  registry.Component<ChapterVolumeHelper>("ChapterVolumeHelper")
      .Method("TrySetChapter", &ChapterVolumeHelper::TrySetChapter);
}
