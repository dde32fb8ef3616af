#pragma once
// The UI canvas subsystem. In step 1 of the frame (BeginFrame, so add it after Input) it sends this
// frame's pointer events to the buttons under them; as an overlay of the Renderer it draws every
// Canvas after the world, unlit. Sizes are in reference units (project.json "ui"), scaled to the
// logical screen by one factor.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/input/InputButton.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/RenderOverlay.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISettings.h"

namespace engine {

class Input;

class Renderer;
class Canvas;
class GameObject;
class Transform;
class UIButton;
class AudioClip;

class UISystem final : public Subsystem, public RenderOverlay {
 public:
  // Draws through `renderer` while it exists (add the Renderer to the World first).
  UISystem(Renderer& renderer, UISettings settings);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  void BeginFrame() override;
  void DrawOverlay(Renderer& renderer, GeometryBatch& batch) override;

  [[nodiscard]] const UISettings& Settings() const { return settings_; }
  // The canvas size in pixels (the logical screen) and pixels per reference unit.
  [[nodiscard]] Vec2 CanvasSize() const;
  [[nodiscard]] float Scale() const { return ScaleFor(CanvasSize(), settings_); }
  [[nodiscard]] static float ScaleFor(Vec2 canvasSize, const UISettings& settings);

  // Lays out every canvas now, updating each RectTransform's ScreenRect (drawing and pointer
  // handling do this themselves).
  void UpdateLayout();
  // The topmost pointer target at a screen point: the last drawn active object whose rect holds
  // the point and which has an enabled raycast-target graphic or an enabled button, outside any
  // group that lets pointers through. Null over nothing.
  [[nodiscard]] GameObject* RaycastAt(Vec2 screenPoint);
  // The button a pointer there presses: the nearest UIButton from the topmost target up, if it is
  // enabled and interactable; null otherwise (a target without a button swallows the pointer).
  [[nodiscard]] UIButton* ButtonAt(Vec2 screenPoint);
  // Handles one pointer event as BeginFrame does for Input's events.
  void HandlePointer(const PointerEvent& event);
  // Moves the selection by `step` (+1 next, -1 previous) through the reachable selectable buttons,
  // or clicks the selected one (step 0). BeginFrame calls it for the navigation buttons.
  void Navigate(int step);
  [[nodiscard]] UIButton* Selected() const;
  // Buttons marked selectWhenShown register while enabled; BeginFrame selects the first of them
  // that can be reached when nothing is selected.
  void AddFirstChoice(UIButton& button);
  void RemoveFirstChoice(UIButton& button);

 private:
  struct Walk;
  void SortCanvases();
  void WalkAll(Walk& walk);

  Vec2 lastCanvasSize_{1280, 720};
  UISettings settings_;
  FontCache fonts_;
  std::vector<Canvas*> canvases_;
  void CollectSelectable();
  void Select(UIButton* button);
  void SelectFirstChoice();
  // Releases the button for one pointer (or the submit button) and, when that clicks a menu's or a
  // panel's button, plays the click sound.
  void Release(UIButton& button, bool click);

  // A navigation button, looked up by name once for each Input (an index lasts as long as the
  // Input's table) rather than every frame.
  struct NavButton {
    const char* name;
    const Input* of = nullptr;
    InputButton button;
  };
  [[nodiscard]] static bool Pressed(NavButton& b);
  NavButton next_{"UINext", nullptr, {}}, previous_{"UIPrevious", nullptr, {}},
      submit_{"UISubmit", nullptr, {}};

  std::array<Ref<UIButton>, kMaxTouchPointers + 1> pressed_{};
  Ref<UIButton> selected_;
  std::vector<UIButton*> selectable_;  // scratch, reused every navigation
  std::vector<Ref<UIButton>> firstChoices_;
  std::shared_ptr<AudioClip> clickClip_;  // loaded at the first click
  bool clickLoaded_ = false;  // in the order they were shown; a handful at most
};

}  // namespace engine
