#pragma once
// One method for designer-bound events (a music zone's Enter, say): switch the background music.
#include <string>

#include "engine/core/Component.h"

class AudioTriggerHelper final : public engine::Component {
 public:
  // TryPlayBGM(key, false, loop) on the game instance's music manager; without one, a warning.
  void PlayBGM(const std::string& key);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool loop = true;
};
