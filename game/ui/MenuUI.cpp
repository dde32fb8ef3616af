#include "game/ui/MenuUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/core/BGMManager.h"
#include "game/core/GameInstance.h"

void MenuUI::Reflect(engine::FieldVisitor& v) {
  v("continueButton", continueButton);
  v("bgmKey", bgmKey);
}

void MenuUI::Start() {
  GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  if (!game) {
    engine::Log::Error("MenuUI: the menu scene has no GameInstance");
    return;
  }
  const ::GameSave* save = game->GameSave();
  const bool hasSave = save && save->CurrentValue() && save->CurrentValue()->HasValidSave();
  if (engine::GameObject* button = continueButton.Get()) button->SetActive(hasSave);
  if (BGMManager* music = game->BGMManager()) music->TryPlayBGM(bgmKey, true, true);
}

void MenuUI::ContinueClicked() {
  if (GameInstance::HasInstance()) GameInstance::Instance()->StartSavedGame();
}

void MenuUI::StartNewGameClicked() {
  if (GameInstance::HasInstance()) GameInstance::Instance()->StartNewGame();
}

void MenuUI::QuitClicked() { engine::Application::Quit(); }
