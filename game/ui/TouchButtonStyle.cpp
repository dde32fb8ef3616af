#include "game/ui/TouchButtonStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSettings.h"
#include "game/ui/PlayerInputButton.h"

void TouchButtonStyle::Start() {
  std::vector<PlayerInputButton*> found;
  GetGameObject().GetComponentsInChildren(found);
  for (PlayerInputButton* b : found) {
    engine::GameObject& o = b->GetGameObject();
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) continue;
    auto* group = o.GetComponent<engine::CanvasGroup>();
    if (!group) group = &o.AddComponent<engine::CanvasGroup>();
    buttons_.push_back(
        {engine::Ref<engine::RectTransform>(rect), engine::Ref<engine::CanvasGroup>(group), rect->size,
                         rect->offset});
  }
  Apply();
}

void TouchButtonStyle::Apply() {
  const float scale = GameSettings::TouchButtonScale();
  const float alpha = static_cast<float>(GameSettings::TouchButtonOpacityPercent()) / 100.0f;
  for (const Styled& b : buttons_) {
    if (engine::RectTransform* rect = b.rect.Get()) {
      rect->size = b.designedSize * scale;
      // The offset is the pivot's distance from the anchor: scaled with the size, the whole
      // rect scales about the anchor, whichever corner it is and wherever the pivot sits.
      rect->offset = b.designedOffset * scale;
    }
    if (engine::CanvasGroup* group = b.group.Get()) group->SetAlpha(alpha);
  }
}
