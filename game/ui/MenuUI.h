#pragma once
// The main menu: Continue only when the save holds a game, New Game (which asks first when it would
// throw a saved game away), the menu music, and the menu's framing of its art.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class Camera2DController;
class VirtualCamera2DBase;

class MenuUI final : public engine::Component {
 public:
  // Bound to the menu's buttons.
  void ContinueClicked();
  void StartNewGameClicked();
  // Bound to the question's two buttons: start over, or keep the save and go back to the menu.
  void ConfirmNewGame();
  void CancelNewGame();
  // Bound to the Quit button (desktop only; phones have no quit).
  void QuitClicked();

  void Reflect(engine::FieldVisitor& v) override;

  std::string bgmKey = "MenuBGM";

 protected:
  void Start() override;

 private:
  [[nodiscard]] bool HasSavedGame() const;

  engine::Ref<engine::GameObject> continueButton;
  // The "start a new game?" question, shown over the menu.
  engine::Ref<engine::GameObject> newGameConfirmPanel;
  // The scene camera's controller is given the menu's framing on start (one that keeps the art in
  // view on every screen shape); either left empty, the scene camera stays as it is.
  engine::Ref<Camera2DController> cameraController;
  engine::Ref<VirtualCamera2DBase> menuCamera;
};
