/*
 * Takes one snapshot of a running world and returns it as plain values, holding nothing between
 * calls. The character and the panels come from the GameController and GamePlayUI singletons,
 * while the selected button, overlays and death zones come from the world passed in. Each source
 * may be absent, and its fields then keep the defaults that Sight declares. The camera is read
 * before the death zones because they are filtered by the view it gives.
 */
#include "tools/people/Sight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/level/DeathTrigger.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/PagedFadingUI.h"

namespace {

[[nodiscard]] bool Showing(const engine::Ref<engine::GameObject>& panel) {
  return panel && panel->ActiveInHierarchy();
}

// Faded below half its strength, a text is not read yet (or any more).
constexpr float kReadableAlpha = 0.5f;

// The alpha the fading groups from `text` up to `overlay` leave a text with.
[[nodiscard]] float ShownAlpha(const engine::UIText& text, const engine::GameObject& overlay) {
  // Alphas multiply up the parent chain, so a group at 0.8 inside an overlay at 0.6 leaves 0.48,
  // which is under kReadableAlpha.
  float alpha = 1;
  for (const engine::Transform* t = &text.GetTransform(); t; t = t->Parent()) {
    if (const auto* group = t->GetGameObject().GetComponent<engine::CanvasGroup>()) alpha *= group->Alpha();
    // Checked after the multiplication, so the overlay's own group counts while groups above it do
    // not.
    if (&t->GetGameObject() == &overlay) break;
  }
  return alpha;
}

}  // namespace

Sight Sight::Look(const engine::World& world) {
  Sight sight;
  if (const GameController* controller = GameController::Instance();
      controller && controller->PlayerCharacter()) {
    const PlayerCharacter& character = *controller->PlayerCharacter();
    const engine::Vec3 p = character.GetTransform().Position();
    sight.keeperInPlay = character.GetGameObject().ActiveInHierarchy();
    sight.keeper = {p.x, p.y};
    // Brings accumulated turns into -180..180: 350 degrees becomes -10, and 190 becomes -170.
    sight.tilt = std::remainder(character.GetTransform().Rotation().ZDegrees(), 360.0f);
    sight.characterId = character.CharacterId();
  }
  if (const GamePlayUI* hud = GamePlayUI::Instance()) {
    sight.losePanel = Showing(hud->losePanelRef);
    sight.pausePanel = Showing(hud->pausePanelRef);
    sight.winPanel = Showing(hud->winPanelRef);
  }
  if (const engine::UISystem* ui = world.GetSubsystem<engine::UISystem>(); ui && ui->Selected())
    sight.highlighted = ui->Selected()->GetGameObject().Name();
  // Each readable text overwrites the hint, so with several on screen the last one visited is
  // kept.
  for (const VantleUtils::PagedFadingUI* overlay : world.FindObjectsOfType<VantleUtils::PagedFadingUI>()) {
    if (!overlay->IsShowing()) continue;
    std::vector<engine::UIText*> texts;
    overlay->GetGameObject().GetComponentsInChildren(texts, false);
    for (const engine::UIText* text : texts)
      if (!text->Text().empty() && ShownAlpha(*text, overlay->GetGameObject()) >= kReadableAlpha)
        sight.hint = text->Text();
  }
  if (const engine::Camera* camera = engine::Camera::Main()) {
    const engine::Vec3 c = camera->GetTransform().Position();
    const engine::Vec2 half = camera->HalfExtents();
    sight.viewMin = {c.x - half.x, c.y - half.y};
    sight.viewMax = {c.x + half.x, c.y + half.y};
  }
  for (const DeathTrigger* death : world.FindObjectsOfType<DeathTrigger>()) {
    // A blade or a zone of another shape is seen as about a metre across.
    const engine::BoxCollider2D* box = death->GetComponent<engine::BoxCollider2D>();
    const engine::Vec2 half = box ? box->Size() * 0.5f : engine::Vec2{0.5f, 0.5f};
    const engine::Vec3 at = death->GetTransform().Position();
    // A box of size 4 by 2 at (10, 1) gives left 8, right 12, bottom 0 and top 2.
    const Hazard hazard{at.x - half.x, at.x + half.x, at.y - half.y, at.y + half.y};
    // Water lies below the picture while the keeper flies high; a person still knows it is there.
    if (hazard.right >= sight.viewMin.x && hazard.left <= sight.viewMax.x) sight.hazards.push_back(hazard);
  }
  return sight;
}
