#include "game/core/BGMManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

void BGMManager::Reflect(engine::FieldVisitor& v) {
  v("bgmDict", bgmDict);
  v("audioSource", audioSource);
}

const BGMKeyValues* BGMManager::Find(const std::string& key) const {
  for (const BGMKeyValues& entry : bgmDict)
    if (entry.key == key) return &entry;
  return nullptr;
}

void BGMManager::TryPlayBGM(const std::string& key, bool alwaysReplay, bool loop) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) {
    engine::Log::Warning("BGMManager on '" + GetGameObject().Name() + "': no audio source to play \"" + key +
                         "\"");
    return;
  }
  const BGMKeyValues* found = Find(key);
  if (!found && !key.empty()) {
    // An unknown key is a designer's slip (or a level from a newer version); cutting the music
    // would leave the player in silence for no reason.
    engine::Log::Warning("BGMManager: no music under the key \"" + key + "\"; the music that plays goes on");
    return;
  }
  // The empty key asks for silence.
  if (!found || found->key.empty()) {
    source->SetClip(engine::AssetRef<engine::AudioClip>());
    source->SetLoop(true);
    return;
  }
  if (source->Clip().Get() != found->audio.Get() || alwaysReplay || !source->IsPlaying()) {
    source->SetClip(found->audio);
    source->SetLoop(loop);
    source->Play();
  }
}
