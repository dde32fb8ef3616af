/*
 * Runs the main menu: on start it frames the scene, shows or hides Continue and starts the music,
 * then button handlers pass the player's choice to GameInstance. One check for a saved game
 * decides both whether Continue shows and whether New Game asks first.
 */
#include "game/ui/MenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/VirtualCamera2DBase.h"
#include "game/core/BGMManager.h"
#include "game/core/GameInstance.h"

void MenuUI::Reflect(engine::FieldVisitor& v) {
  v("continueButton", continueButton);
  v("bgmKey", bgmKey);
  v("newGameConfirmPanel", newGameConfirmPanel);
  v("cameraController", cameraController);
  v("menuCamera", menuCamera);
}

// A missing GameInstance, save object or current value each counts as no saved game.
bool MenuUI::HasSavedGame() const {
  const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  const ::GameSave* save = game ? game->GameSave() : nullptr;
  return save && save->CurrentValue() && save->CurrentValue()->HasValidSave();
}

void MenuUI::Start() {
  // Comes before the GameInstance check, so the framing applies even when that check ends Start
  // early.
  if (Camera2DController* controller = cameraController.Get(); controller && menuCamera)
    controller->ChangeOrPushCamera(menuCamera, 0);
  GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  if (!game) {
    engine::Log::Error("MenuUI: the menu scene has no GameInstance");
    return;
  }
  // Set once here; nothing in this class refreshes it later.
  if (engine::GameObject* button = continueButton.Get()) button->SetActive(HasSavedGame());
  if (BGMManager* music = game->BGMManager()) music->TryPlayBGM(bgmKey, true, true);
}

void MenuUI::ContinueClicked() {
  if (GameInstance::HasInstance()) GameInstance::Instance()->StartSavedGame();
}

void MenuUI::StartNewGameClicked() {
  // A new game overwrites the save: with a game in it, the player is asked first.
  if (engine::GameObject* question = newGameConfirmPanel.Get(); question && HasSavedGame()) {
    question->SetActive(true);
    return;
  }
  // Also reached when no question panel is set, even with a saved game.
  ConfirmNewGame();
}

void MenuUI::ConfirmNewGame() {
  if (GameInstance::HasInstance()) GameInstance::Instance()->StartNewGame();
}

// Only hides the question; the save is not touched.
void MenuUI::CancelNewGame() {
  if (engine::GameObject* question = newGameConfirmPanel.Get()) question->SetActive(false);
}

void MenuUI::QuitClicked() { engine::Application::Quit(); }
