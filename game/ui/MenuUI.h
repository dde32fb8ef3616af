#pragma once
// The main menu: Continue only when the save holds a game, New Game, and the menu music.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class MenuUI final : public engine::Component {
 public:
  // Bound to the menu's buttons.
  void ContinueClicked();
  void StartNewGameClicked();
  // Bound to the Quit button (desktop only; phones have no quit).
  void QuitClicked();

  void Reflect(engine::FieldVisitor& v) override;

  std::string bgmKey = "MenuBGM";

 protected:
  void Start() override;

 private:
  engine::Ref<engine::GameObject> continueButton;
};
