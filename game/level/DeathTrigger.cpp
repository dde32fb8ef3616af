/*
 * Ends the run when a collider on an object tagged Player enters the zone. The character is told
 * first; then the HUD decides whether this entry is the one that leaves the effect, the sound and
 * the delayed panel.
 */
#include "game/level/DeathTrigger.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"

void DeathTrigger::Reflect(engine::FieldVisitor& v) {
  v("cause", cause);
  v("effect", effect);
  v("sound", sound);
  v("panelDelay", panelDelay);
}

void DeathTrigger::OnTriggerEnter(engine::Collider2D& other) {
  if (!other.GetGameObject().CompareTag("Player")) return;
  GameController* controller = GameController::Instance();
  // Comes before the losing check, so OnDead is called for each Player collider that enters, even
  // when the loss is already under way.
  if (PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr) character->OnDead();
  GamePlayUI* hud = GamePlayUI::Instance();
  // The mark and the panel come once, however many of the keeper's colliders (or zones) it touches.
  if (hud && hud->IsLosing()) return;
  const engine::Vec3 at = other.GetTransform().Position();
  if (effect && !effect.Instantiate(at))
    engine::Log::Warning("DeathTrigger on '" + GetGameObject().Name() + "': its effect could not be made");
  if (sound) engine::AudioSource::PlayClipAtPoint(sound, at);
  // LoseAfter comes last because the IsLosing check above must still see the state from before
  // this entry.
  if (hud) hud->LoseAfter(cause, panelDelay);
}

void DeathTrigger::LosePanel() {
  if (GamePlayUI* hud = GamePlayUI::Instance()) hud->ShowLosePanel();
}
