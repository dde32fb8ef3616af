#pragma once
// A control that takes pointers. The UI system sends it the down and up of every pointer that goes
// down on it (the topmost UI target under the pointer being this object or a child of it); each
// pointer is tracked on its own, so two fingers can hold two buttons. The up goes to the button
// that got the down, wherever the pointer is then, as long as the button still exists; a click
// follows the up when the pointer is still over the button and the button is active, enabled and
// interactable. Events call the designer bindings first, then code listeners. Its children (the
// label) are laid out inside its rect less `padding`, so a label never touches the button's edge.
#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/math/Vec.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIButton final : public Component {
 public:
  // A button that is not interactable takes no new presses (it still blocks pointers).
  bool interactable = true;
  // Reached with the keyboard or a gamepad (menus and panels); on-screen controls that are held,
  // such as engine buttons, leave it off.
  bool selectable = false;
  // Takes the keyboard selection while nothing is selected and it can be reached: the button a
  // menu or panel offers first, so Return presses it before any Tab. The first shown wins.
  bool selectWhenShown = false;
  // The inner margin on the left and right (x) and on the top and bottom (y) in reference units;
  // a side never gives up more than a quarter of the button.
  Vec2 padding{16, 6};
  EditorEvent<UIButton> onPointerDown;
  EditorEvent<UIButton> onPointerUp;
  EditorEvent<UIButton> onClick;

  // Some pointer holds it down now.
  [[nodiscard]] bool IsPressed() const { return pressCount_ > 0; }
  // Chosen with the keyboard or a gamepad: drawn with a frame, clicked by the submit button.
  [[nodiscard]] bool IsSelected() const { return selected_; }

  // The rect the children are laid out in: `rect` (screen pixels) less `padding` times `scale`
  // (screen pixels per reference unit) on each side, each side at most a quarter of the size.
  [[nodiscard]] UIRect ContentRect(const UIRect& rect, float scale) const;

  // Called by the UI system (and tests) for one pointer.
  void PointerDown();
  void PointerUp(bool click);

  void Reflect(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  int pressCount_ = 0;
  bool selected_ = false;
};

}  // namespace engine
