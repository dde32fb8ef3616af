#pragma once
// A zone that ends the run. The character that enters plays its death sound and takes no more
// presses; the zone leaves its own mark (a splash, a clang) where the character is, and after a
// short beat the lose panel comes up headed by what happened (which stops game time).
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/data/TemplateRef.h"

class DeathTrigger final : public engine::Component {
 public:
  // The lose panel's headline for this death ("The sea put out your flame"); empty keeps the
  // panel's own.
  std::string cause;
  // Made at the character's position when it enters; none for no effect.
  engine::TemplateRef effect;
  engine::AssetRef<engine::AudioClip> sound;
  // Seconds of game time between the death and the lose panel.
  float panelDelay = 1;

  // Shows the HUD's lose panel at once; also for designer-bound events.
  void LosePanel();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override;
};
