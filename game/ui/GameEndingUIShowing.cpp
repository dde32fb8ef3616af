/*
 * Ends the level, takes the character out of play, and picks one of two page sequences by the
 * token count. The level is ended first, so that happens even if the character or the page overlay
 * is absent.
 */
#include "game/ui/GameEndingUIShowing.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/player/CharacterInput.h"
#include "game/player/PlayerCharacter.h"

void GameEndingUIShowing::Reflect(engine::FieldVisitor& v) {
  v("goodEndingContent", goodEndingContent);
  v("badEndingContent", badEndingContent);
  v("goodEndingCollectableCount", goodEndingCollectableCount);
  v("fadingUI", fadingUI);
  v("onGoodEnding", onGoodEnding);
}

void GameEndingUIShowing::StartEnding() {
  GameController* controller = GameController::Instance();
  if (!controller) {
    engine::Log::Error("GameEndingUIShowing on '" + GetGameObject().Name() +
                       "': the level has no GameController");
    return;
  }
  controller->EndLevel();
  if (PlayerCharacter* character = controller->PlayerCharacter()) {
    if (auto* collider = character->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    // Out of collisions the keeper would fall through the world and take the camera away from
    // the lighthouse: he stays where the ending found him, and takes no more presses.
    if (auto* body = character->GetComponent<engine::Rigidbody2D>()) {
      // Gravity off stops new falling only; the speed and spin he arrived with must be cleared as
      // well, or he would drift on.
      body->SetGravityScale(0);
      body->SetVelocity({0, 0});
      body->SetAngularVelocity(0);
    }
    if (auto* input = character->GetComponent<CharacterInput>()) input->SetEnabled(false);
  }
  VantleUtils::PagedFadingUI* ui = fadingUI.Get();
  if (!ui) {
    engine::Log::Warning("GameEndingUIShowing on '" + GetGameObject().Name() +
                         "': no page overlay to show on");
    // Leaves `good_` as it was and raises no event, since no ending was chosen.
    return;
  }
  // The threshold itself is enough: with 6 required, 6 tokens earn the good ending and 5 the bad.
  // Stored before the event, so its listeners can already ask ShowedGoodEnding.
  good_ = controller->Token() >= goodEndingCollectableCount;
  if (good_) onGoodEnding.Invoke();
  ui->ShowPageSequence(good_ ? goodEndingContent : badEndingContent, false, true);
}
