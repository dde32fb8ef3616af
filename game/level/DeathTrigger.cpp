/*
 * Reacts to a collider tagged "Player" by calling OnDead on the controller's current character and
 * then showing the lose panel.
 */
#include "game/level/DeathTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"

void DeathTrigger::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  GameController* controller = GameController::Instance();
  if (PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr) character->OnDead();
  // Reached without a controller or character too, so the panel does not depend on them.
  LosePanel();
}

void DeathTrigger::LosePanel() {
  if (GamePlayUI* hud = GamePlayUI::Instance()) hud->ShowLosePanel();
}
