/*
 * Moves a background object in proportion to the camera and switches sprite groups on events from
 * the GameController. The character-spawn event sets the current chapter's group at once, while a
 * chapter change cross-fades to the new one. Both paths stop running fades on the sprites they
 * touch and handle the outgoing group before the incoming one. currentGroup ties them together, as
 * it names the group that the next switch hides.
 */
#include "game/camera/Camera2DMovingBackground.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"

namespace {

constexpr float kFadeSeconds = 1;

// A sprite fades one way at a time: a fade still running from an earlier switch is stopped first,
// so a chapter changed back within a second leaves the right group showing (and a fade-out that
// was cut short never hides a sprite that is shown again).
void StopFade(engine::SpriteRenderer& sprite) { engine::Tweens::KillTweensOf(sprite.GetHandle()); }

// Each live sprite of the group in list order, its running fade stopped first.
template <class Fn>
void ForEachSprite(const Camera2DMovingBackground::BackgroundGroup& group, Fn fn) {
  for (const auto& ref : group.backgrounds) {
    if (engine::SpriteRenderer* sprite = ref.Get()) {
      // Stopped before fn runs, because fn may start a new fade on the same sprite that must
      // survive.
      StopFade(*sprite);
      fn(*sprite);
    }
  }
}

}  // namespace

void Camera2DMovingBackground::BackgroundGroup::Reflect(engine::FieldVisitor& v) {
  v("backgrounds", backgrounds);
}

void Camera2DMovingBackground::Reflect(engine::FieldVisitor& v) {
  v("referencePosition", referencePosition);
  v("moveFactor", moveFactor);
  v("backgroundRef", backgroundRef);
  v("backgroundGroups", backgroundGroups);
}

void Camera2DMovingBackground::Awake() {
  GameController* controller = GameController::Instance();
  if (!controller) {
    engine::Log::Warning("Camera2DMovingBackground on '" + GetGameObject().Name() +
                         "' found no GameController: its groups will not follow the chapter");
    return;
  }
  controller->initCharacterSpawned.Add(this, [this] { OnInitCharacterSpawned(); });
}

void Camera2DMovingBackground::Start() {
  if (GameController* controller = GameController::Instance())
    controller->chapterChanged.Add(this, [this](int32_t o, int32_t n) { InstanceOnChapterChanged(o, n); });
}

void Camera2DMovingBackground::OnDestroy() {
  // The handlers capture this, so they are removed before the component goes away. The controller
  // may already be gone by then, hence the null check.
  if (GameController* controller = GameController::Instance()) {
    controller->initCharacterSpawned.RemoveAll(this);
    controller->chapterChanged.RemoveAll(this);
  }
}

void Camera2DMovingBackground::LateUpdate() {
  engine::GameObject* background = backgroundRef.Get();
  if (!background) return;
  const engine::Vec2 camera = GetTransform().Position().XY();
  engine::Transform& t = background->GetTransform();
  // With the reference at x = 10, the camera at 30 and a factor of 0.25, the background lands at
  // 10 + 20 * 0.25 = 15.
  const engine::Vec2 placed = referencePosition + (camera - referencePosition) * moveFactor;
  // Only x and y follow the camera; the background keeps its own depth.
  t.SetPosition({placed, t.Position().z});
}

void Camera2DMovingBackground::InstanceOnChapterChanged(int32_t /*oldChapter*/, int32_t newChapter) {
  SwitchGroup(newChapter);
}

void Camera2DMovingBackground::OnInitCharacterSpawned() {
  if (GameController* controller = GameController::Instance())
    SetGroupImmediately(controller->CurrentChapterIndex());
}

bool Camera2DMovingBackground::HasGroup(int32_t groupIndex) const {
  if (groupIndex >= 0 && static_cast<size_t>(groupIndex) < backgroundGroups.size()) return true;
  engine::Log::Warning("Camera2DMovingBackground on '" + GetGameObject().Name() +
                       "' has no background group " + std::to_string(groupIndex) + " (it has " +
                       std::to_string(backgroundGroups.size()) + "); the groups stay as they are");
  return false;
}

// Unchecked access: the index must have passed HasGroup first.
Camera2DMovingBackground::BackgroundGroup& Camera2DMovingBackground::Group(int32_t groupIndex) {
  return backgroundGroups[static_cast<size_t>(groupIndex)];
}

void Camera2DMovingBackground::SwitchGroup(int32_t groupIndex) {
  // Without this test the shown group would be faded out and in again.
  if (groupIndex == currentGroup) return;
  if (!HasGroup(groupIndex)) return;
  // With any group present the current index is valid too: it starts at 0 and only takes
  // checked values.
  ForEachSprite(Group(currentGroup), [](engine::SpriteRenderer& sprite) {
    // The sprite stays active until its fade ends, so the fade can be seen. The callback holds a
    // Ref because the sprite may be destroyed within that second.
    engine::SpriteTweens::FadeAlpha(sprite, 0, kFadeSeconds).OnComplete([ref = engine::Ref(sprite)] {
      if (ref) ref->GetGameObject().SetActive(false);
    });
  });
  // Runs second so that a sprite listed in both groups stays visible: its new fade-out is stopped
  // here before it can deactivate the object.
  ForEachSprite(Group(groupIndex), [](engine::SpriteRenderer& sprite) {
    sprite.GetGameObject().SetActive(true);
    engine::SpriteTweens::FadeAlpha(sprite, 1, kFadeSeconds);
  });
  currentGroup = groupIndex;
}

// Has no early return for the current group, so calling it with that index still forces alpha 1
// and active objects. Hiding comes first for this reason: the same sprites are then shown again.
void Camera2DMovingBackground::SetGroupImmediately(int32_t groupIndex) {
  if (!HasGroup(groupIndex)) return;
  ForEachSprite(Group(currentGroup), [](engine::SpriteRenderer& sprite) {
    sprite.SetAlpha(0);
    sprite.GetGameObject().SetActive(false);
  });
  ForEachSprite(Group(groupIndex), [](engine::SpriteRenderer& sprite) {
    sprite.SetAlpha(1);
    sprite.GetGameObject().SetActive(true);
  });
  currentGroup = groupIndex;
}
