/*
 * Turns pointer downs and ups into button events, and offers the button to the UI system as a
 * first selection while it is enabled. The press count lets several pointers hold it at once.
 */
#include "engine/ui/UIButton.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

void UIButton::PointerDown() {
  ++pressCount_;
  onPointerDown.Invoke();
}

void UIButton::PointerUp(bool click) {
  if (pressCount_ > 0) --pressCount_;
  // A listener may destroy this button's object; the click check uses the handle.
  const Ref<UIButton> self(this);
  onPointerUp.Invoke();
  // The handle is tested before any member is read, since onPointerUp may have destroyed or
  // disabled the button.
  if (click && self && IsActiveAndEnabled() && interactable) onClick.Invoke();
}

void UIButton::OnEnable() {
  if (!selectWhenShown) return;
  if (UISystem* ui = World::Get().GetSubsystem<UISystem>()) ui->AddFirstChoice(*this);
}

void UIButton::OnDisable() {
  if (UISystem* ui = World::Get().GetSubsystem<UISystem>()) ui->RemoveFirstChoice(*this);
}

UIRect UIButton::ContentRect(const UIRect& rect, float scale) const {
  const Vec2 size = rect.Size();
  // With padding 16 at scale 2, a 100-pixel-wide button gives up 25 per side, not 32; negative
  // padding counts as 0.
  const Vec2 inset{std::clamp(padding.x * scale, 0.0f, size.x / 4),
                   std::clamp(padding.y * scale, 0.0f, size.y / 4)};
  return {rect.min + inset, rect.max - inset};
}

void UIButton::Reflect(FieldVisitor& v) {
  v("interactable", interactable);
  v("selectable", selectable);
  v("selectWhenShown", selectWhenShown);
  v("padding", padding);
  v("onPointerDown", onPointerDown);
  v("onPointerUp", onPointerUp);
  v("onClick", onClick);
}

}  // namespace engine
