#pragma once
// A zone that ends the run: the character that enters plays its death sound and the lose panel
// comes up (which stops game time).
#include "engine/core/Component.h"

class DeathTrigger final : public engine::Component {
 public:
  // Shows the HUD's lose panel; also for designer-bound events.
  void LosePanel();

 protected:
  void OnTriggerEnter(engine::Collider2D& other) override;
};
