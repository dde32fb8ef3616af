/*
 * Passes a music key from a bound event to the game instance's music manager.
 */
#include "game/level/AudioTriggerHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "game/core/BGMManager.h"
#include "game/core/GameInstance.h"

void AudioTriggerHelper::Reflect(engine::FieldVisitor& v) { v("loop", loop); }

void AudioTriggerHelper::PlayBGM(const std::string& key) {
  // Both a missing game instance and one without a music manager leave this null and end in the
  // warning.
  BGMManager* music = GameInstance::HasInstance() ? GameInstance::Instance()->BGMManager() : nullptr;
  if (!music) {
    engine::Log::Warning("AudioTriggerHelper on '" + GetGameObject().Name() +
                         "': no music manager to play \"" + key + "\"");
    return;
  }
  music->TryPlayBGM(key, false, loop);
}
