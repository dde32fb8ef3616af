#pragma once
// The background-music manager. It lives beside the game instance because the game instance holds
// the reference every music request goes through; it keeps no state of its own (the music state is
// its audio source's clip, looping and playing).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

// One entry of the music table: a key such as "MenuBGM" and the music it names.
struct BGMKeyValues {
  std::string key;
  engine::AssetRef<engine::AudioClip> audio;

  void Reflect(engine::FieldVisitor& v) {
    v("key", key);
    v("audio", audio);
  }
};

class BGMManager final : public engine::Component {
 public:
  // Starts the music of `key` unless that music already plays (and `alwaysReplay` is false). The
  // empty key stops the music; a key the table does not hold is a warning and the music that plays
  // goes on.
  void TryPlayBGM(const std::string& key, bool alwaysReplay, bool loop);

  [[nodiscard]] engine::AudioSource* AudioSource() const { return audioSource.Get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  // The first entry whose key equals `key`, or null.
  [[nodiscard]] const BGMKeyValues* Find(const std::string& key) const;

  std::vector<BGMKeyValues> bgmDict;
  engine::Ref<engine::AudioSource> audioSource;
};
