/*
 * Brings a level from loaded to playing and then keeps its token count, chapter and current
 * character. Start picks one of three ways in: at the editor's camera, from the save record or at
 * the default start; the first two fall back to the third when what they need is missing. Each way
 * tries to spawn a character and ends in InitGameAfterSpawning, which points the camera, applies
 * the save record, sets the status to Playing and raises initCharacterSpawned last. The setters
 * store before they raise their event, so a handler that reads the controller sees the new value.
 */
#include "game/core/GameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/core/CharacterStartPosition.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/GameSaveData.h"
#include "game/save/SaveEventsManager.h"

void GameController::Reflect(engine::FieldVisitor& v) {
  v("startAtCameraPosInEditorPlay", startAtCameraPosInEditorPlay);
  v("startAtCameraCharacterId", startAtCameraCharacterId);
  v("mainCameraController", mainCameraController);
  v("characterData", characterData);
  v("startCharacterId", startCharacterId);
}

void GameController::Awake() { instance = this; }

void GameController::OnDestroy() {
  // A reload may make the next level's controller before this one goes; that one stays.
  if (instance.Get() == this) instance.Reset();
}

void GameController::Start() {
  // InitGameFromSaved is public: when it has run before this hook the status is already Playing,
  // and a second start would spawn another character.
  if (status_ != GamePlayStatus::None) return;
  GameInstance* game = GameInstance::Instance();
  const StartLevelMode mode = game ? game->StartLevelMode() : StartLevelMode::None;
  // A requested new or saved start wins over the editor's camera start, which applies only while
  // no mode was requested.
  if (mode == StartLevelMode::None && startAtCameraPosInEditorPlay && engine::Application::IsEditor()) {
    InitGameAtCameraPosition();
  } else if (mode == StartLevelMode::ContinueSavedGame) {
    InitGameFromSaved();
  } else {
    InitGameAtDefaultStartPosition();
  }
}

Camera2DController* GameController::CameraController() const { return mainCameraController.Get(); }

::PlayerCharacter* GameController::PlayerCharacter() const { return playerCharacter.Get(); }

void GameController::SetToken(int32_t value) {
  if (value == token) return;
  // In 64 bits: the change between two counts far apart does not fit 32.
  const int64_t change = static_cast<int64_t>(value) - token;
  token = value;
  // From -2,000,000,000 to 2,000,000,000 the change is 4,000,000,000, which handlers receive as
  // 2,147,483,647; the stored count is exact.
  tokenCountChanged.Invoke(static_cast<int32_t>(
      std::clamp<int64_t>(change, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
}

void GameController::SetCurrentChapterIndex(int32_t value) {
  if (value == currentChapterIndex) return;
  const int32_t old = currentChapterIndex;
  currentChapterIndex = value;
  chapterChanged.Invoke(old, value);
}

void GameController::SetPlayerCharacter(::PlayerCharacter* character) {
  // A destroyed character reads as none, so it equals an empty reference.
  if (playerCharacter.Get() == character) return;
  playerCharacter = character;
  characterChanged.Invoke();
}

const GameSaveData& GameController::SaveRecord() const {
  // Returned by reference, so the fallback record has to outlive the call; it stays at the
  // defaults and is shared by every call that finds no save.
  static const GameSaveData none;
  GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  if (!game || !game->GameSave() || !game->GameSave()->CurrentValue()) return none;
  return *game->GameSave()->CurrentValue();
}

void GameController::InitGameAtCameraPosition() {
  engine::Camera* camera = CameraController() ? CameraController()->Camera() : nullptr;
  if (!camera) {
    engine::Log::Error("GameController has no scene camera to start at; it uses the default start");
    InitGameAtDefaultStartPosition();
    return;
  }
  // As for a save that names a character the level lost: the run still starts, as the default one.
  if (!FindCharacterData(startAtCameraCharacterId)) {
    engine::Log::Error("The editor start names the character \"" + startAtCameraCharacterId +
                       "\", which this level does not list. Started at the default start instead.");
    InitGameAtDefaultStartPosition();
    return;
  }
  // Only the camera's x and y are taken, since characters spawn at z 0. They are read before
  // InitGameAfterSpawning gives the camera to the character.
  const engine::Transform& at = camera->GetTransform();
  SetPlayerCharacter(
      SpawnPlayerCharacterAt(startAtCameraCharacterId, {at.Position().x, at.Position().y}, at.Rotation()));
  InitGameAfterSpawning();
}

void GameController::InitGameFromSaved() {
  const GameSaveData& record = SaveRecord();
  if (record.savedPlayerCharacterId.empty()) {
    engine::Log::Error("No saved data by trying to start from saved. Started as new game instead.");
    InitGameAtDefaultStartPosition();
    return;
  }
  // An edited save, or a character a newer version removed: start as for no saved character, with
  // the record's progress still applied. The file stays as it is until the next checkpoint.
  if (!FindCharacterData(record.savedPlayerCharacterId)) {
    engine::Log::Error("The save names the character \"" + record.savedPlayerCharacterId +
                       "\", which this level does not list. Started at the default start instead.");
    InitGameAtDefaultStartPosition();
    return;
  }
  SetPlayerCharacter(SpawnPlayerCharacterAt(
      record.savedPlayerCharacterId, {record.savedPosition.x, record.savedPosition.y}, record.savedRotation));
  InitGameAfterSpawning();
}

void GameController::InitGameAtDefaultStartPosition() {
  engine::Vec2 position{};
  engine::Quat rotation = engine::Quat::Identity();
  if (CharacterStartPosition* start = CharacterStartPosition::GetStartPos()) {
    const engine::Transform& at = start->GetTransform();
    position = {at.Position().x, at.Position().y};
    rotation = at.Rotation();
  } else {
    engine::Log::Error("Scene \"" + engine::World::Get().ActiveSceneName() + "\" has no object tagged \"" +
                       CharacterStartPosition::Tag +
                       "\" with a CharacterStartPosition; the character starts at the origin");
  }
  // A failed spawn gives null here: InitCamera then logs an error and leaves the camera alone, and
  // the level still takes the record's progress and goes to Playing.
  SetPlayerCharacter(SpawnPlayerCharacterAt(startCharacterId, position, rotation));
  InitGameAfterSpawning();
}

void GameController::InitGameAfterSpawning() {
  InitCamera();
  const GameSaveData& record = SaveRecord();
  SaveEventsManager& events = SaveEventsManager::Instance();
  events.LoadDataFromSave(record.occuredEvents);
  events.InitializeEventsInScene(engine::World::Get().ActiveSceneName());
  // On a first start the count is 0, so a record with 5 tokens raises tokenCountChanged(5), ahead
  // of initCharacterSpawned, and a record with 0 raises nothing.
  SetToken(record.tokenNumber);
  SetCurrentChapterIndex(record.chapter);
  status_ = GamePlayStatus::Playing;
  initCharacterSpawned.Invoke();
}

void GameController::InitCamera() {
  Camera2DController* controller = CameraController();
  ::PlayerCharacter* character = PlayerCharacter();
  if (!controller || !character) {
    engine::Log::Error(std::string("GameController cannot point the camera at the character: ") +
                       (controller ? "there is no character" : "mainCameraController is not set"));
    return;
  }
  controller->Clear();
  // A blend time of 0 cuts to the character instead of gliding there.
  controller->ChangeOrPushCamera(character->PlayerCamera(), 0);
}

const CharacterData* GameController::FindCharacterData(const std::string& characterId) const {
  // Empty entries are skipped, and when two entries share an ID the first one wins.
  for (const auto& data : characterData)
    if (data && data->characterId == characterId) return data.Get();
  return nullptr;
}

::PlayerCharacter* GameController::SpawnPlayerCharacterAt(const std::string& characterId,
                                                          engine::Vec2 position, engine::Quat rotation) {
  const CharacterData* data = FindCharacterData(characterId);
  if (!data) {
    engine::Log::Error("GameController lists no character \"" + characterId + "\"; nothing was spawned");
    return nullptr;
  }
  engine::GameObject* root = data->characterTemplate.Instantiate({position.x, position.y, 0}, rotation);
  if (!root) return nullptr;  // the loader said why
  auto* character = root->GetComponent<::PlayerCharacter>();
  if (!character) {
    engine::Log::Error("Template \"" + data->characterTemplate.path + "\" of character \"" + characterId +
                       "\" has no PlayerCharacter on its root; nothing was spawned");
    // The template's object is already in the level by now, so it has to be destroyed, or it would
    // stay there with nothing holding it.
    engine::World::Get().Destroy(*root);
    return nullptr;
  }
  // Set before the caller stores the character, so handlers of characterChanged and
  // initCharacterSpawned find the ID in place.
  character->SetCharacterId(characterId);
  return character;
}

// Creates the new character before touching the old one, so a failed spawn leaves the game as it
// was, and destroys the old one only after the camera change has read its virtual camera. For a
// moment both characters stand at the same place.
void GameController::SwitchCharacterImmediately(const std::string& newCharacterId) {
  ::PlayerCharacter* old = PlayerCharacter();
  if (!old) {
    engine::Log::Error("GameController has no character to switch to \"" + newCharacterId + "\"");
    return;
  }
  const engine::Transform& at = old->GetTransform();
  ::PlayerCharacter* next =
      SpawnPlayerCharacterAt(newCharacterId, {at.Position().x, at.Position().y}, at.Rotation());
  if (!next) return;  // the old character plays on
  if (Camera2DController* controller = CameraController())
    (void)controller->ChangeCamera(old->PlayerCamera(), next->PlayerCamera(), 1);
  engine::World::Get().Destroy(old->GetGameObject());
  // Stored last, so characterChanged handlers run with the new character in PlayerCharacter() and
  // the camera change already requested.
  SetPlayerCharacter(next);
}
