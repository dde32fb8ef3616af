#pragma once
// The level's overlay: the token counter that shows briefly on every change, pause and continue,
// the win and lose panels, restart from the last save, back to the menu, and the touch buttons of
// the current character. It owns the game's time scale: a panel that interrupts play sets it to 0,
// continuing sets it back to the running speed (1, or the slower game speed of the settings), and
// so does disabling the HUD (a scene unload too), so no scene starts with stopped time. Pause, Continue, the panels, Restart and GoToMenu
// are meant for designer-bound controls as well.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "game/ui/InputLayoutEntry.h"

class GamePlayUI final : public engine::Component {
 public:
  // The HUD made last; never cleared.
  [[nodiscard]] static GamePlayUI* Instance() { return instance.Get(); }

  std::string menuSceneName;
  engine::Ref<engine::GameObject> winPanelRef;
  engine::Ref<engine::GameObject> losePanelRef;
  engine::Ref<engine::GameObject> pausePanelRef;
  engine::Ref<engine::GameObject> pauseButtonRef;
  engine::Ref<engine::CanvasGroup> tokenCountGroup;
  engine::Ref<engine::UIText> tokenCountText;
  // Two touch buttons, for designers; nothing here reads them.
  engine::Ref<engine::GameObject> leftButton;
  engine::Ref<engine::GameObject> rightButton;
  std::vector<InputLayoutEntry> inputLayouts;

  void Pause();
  // Hides the pause panel. Time runs again only when no win or lose panel is up: a character
  // that lost must not fly on behind the lose panel.
  void Continue();
  void ShowWinPanel();
  void ShowLosePanel();
  // Starts the level again from the last save.
  void Restart();
  void GoToMenu();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetActiveAndPause(engine::GameObject* panel);
  void SetDeactiveAndUnpause(engine::GameObject* panel);
  void OnTokenCountChanged(int32_t change);
  void ApplyTouchLayout();
  void OnFocusChanged(bool focused);
  [[nodiscard]] bool EndPanelShowing() const;

  static inline engine::Ref<GamePlayUI> instance;
};
