#pragma once
// The level's controller, one per level scene. When the level starts it spawns the character (from
// the save, at the start marker or, in the editor, at the camera), cuts the camera to the
// character's own virtual camera, restores the one-time events, token count and chapter from the
// save record, and announces the spawn. During play it owns the token count, the chapter and the
// current character, raises their change events, and swaps the character on request.
//
// Its creation hook runs before every other game component's (execution order), so components
// that subscribe to its events in their own creation hook find Instance() set.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "game/core/CharacterData.h"
#include "game/core/GamePlayStatus.h"

class Camera2DController;
class PlayerCharacter;
struct GameSaveData;

class GameController final : public engine::Component {
 public:
  // Runs its creation hook after the game instance's and before the level's other components.
  static constexpr int kExecutionOrder = -500;

  // The controller of the loaded level, or null.
  [[nodiscard]] static GameController* Instance() { return instance.Get(); }

  // Raised once, as the last step of the level start, with Status() already Playing.
  engine::Event<GameController> initCharacterSpawned;
  // New count − old count.
  engine::Event<GameController, int32_t> tokenCountChanged;
  // Old index, new index.
  engine::Event<GameController, int32_t, int32_t> chapterChanged;
  // A character was stored: the first spawn and every switch.
  engine::Event<GameController> characterChanged;

  [[nodiscard]] int32_t Token() const { return token; }
  // Equal values change nothing; otherwise tokenCountChanged(new − old).
  void SetToken(int32_t value);
  [[nodiscard]] int32_t CurrentChapterIndex() const { return currentChapterIndex; }
  // Equal values change nothing; otherwise chapterChanged(old, new).
  void SetCurrentChapterIndex(int32_t value);
  [[nodiscard]] Camera2DController* CameraController() const;
  [[nodiscard]] ::PlayerCharacter* PlayerCharacter() const;
  [[nodiscard]] GamePlayStatus Status() const { return status_; }
  // The ending began: the run is over (its clock stops).
  void EndLevel() { status_ = GamePlayStatus::Ended; }
  // The level's entry for `characterId`, or null when the level lists no such character.
  [[nodiscard]] const CharacterData* FindCharacterData(const std::string& characterId) const;

  // Starts from the save record: the saved character at the saved place (z 0), or the default start
  // when the record names no character the level lists.
  void InitGameFromSaved();
  // Replaces the current character with one of `newCharacterId` at the same place and turn, blending
  // the camera over 1 s. The new character starts as its template is (no velocity carried over).
  void SwitchCharacterImmediately(const std::string& newCharacterId);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitGameAtCameraPosition();
  void InitGameAtDefaultStartPosition();
  void InitGameAfterSpawning();
  void InitCamera();
  // Creates the character of `characterId` at world (x, y, 0); null, with an error line naming the
  // ID, when the level lists no such character or its template does not make one.
  ::PlayerCharacter* SpawnPlayerCharacterAt(const std::string& characterId, engine::Vec2 position,
                                            engine::Quat rotation);
  // A write of the character already held changes nothing; otherwise characterChanged.
  void SetPlayerCharacter(::PlayerCharacter* character);
  // The game instance's record, or a new record when the level runs without one.
  [[nodiscard]] const GameSaveData& SaveRecord() const;

  static inline engine::Ref<GameController> instance;

  bool startAtCameraPosInEditorPlay = false;
  std::string startAtCameraCharacterId = "Single01";
  engine::Ref<Camera2DController> mainCameraController;
  std::vector<engine::AssetRef<CharacterData>> characterData;
  std::string startCharacterId = "Single01";

  int32_t token = 0;
  int32_t currentChapterIndex = 0;
  engine::Ref<::PlayerCharacter> playerCharacter;
  GamePlayStatus status_ = GamePlayStatus::None;
};
