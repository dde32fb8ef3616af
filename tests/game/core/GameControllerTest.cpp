// The level controller with a small fixture level (tests/fixtures/level): where and as which
// character a level starts in each mode, the start-up order of its events as a listener sees
// them, the restore from the save record, the switch in place, and its Instance across reloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonIO.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/SaveEventObject.h"
#include "game/save/SaveEventsManager.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

namespace {

using Heard = std::vector<std::string>;

// The rotation is 90 degrees in every record, which sets a start from the save apart from one at
// the marker, whose rotation is 30.
GameSaveData Record(std::string characterId, engine::Vec3 position, int32_t tokens, int32_t chapter,
                    std::vector<std::string> events = {}) {
  GameSaveData r;
  r.savedPlayerCharacterId = std::move(characterId);
  r.savedPosition = position;
  r.savedRotation = engine::Quat::FromZ(90);
  r.tokenNumber = tokens;
  r.chapter = chapter;
  r.occuredEvents = std::move(events);
  return r;
}

// One run of the fixture level. The level's components wake with its load; the helpers listen to
// the controller between its creation and its start, then run the start-up frame.
class LevelRun {
 public:
  // Opens the level as Continue does from the menu, with `record` as the save in memory.
  GameController& Continue(const GameSaveData& record) {
    EXPECT_TRUE(game.LoadScene("Menu"));
    // The menu scene provides the game instance. Its record is replaced in memory before the saved
    // game starts, so no save file is needed.
    GameInstance::Instance()->GameSave()->CurrentValue() = record;
    GameInstance::Instance()->StartSavedGame();
    game.RunFrames(1);  // the level loads at the end of this frame
    return StartListened();
  }
  // Opens a level directly, as `--scene` does.
  GameController& Open(const std::string& scene) {
    // Goes through neither StartNewGame nor StartSavedGame, so the level opens without a start
    // mode chosen.
    EXPECT_TRUE(game.LoadScene(scene));
    return StartListened();
  }
  std::vector<PlayerCharacter*> Characters() { return game.World().FindObjectsOfType<PlayerCharacter>(); }
  engine::Transform& SceneCamera() { return game.World().FindByPath("Main Camera")->GetTransform(); }

  // Scenes named in these tests, such as "Level" and "Menu", come from this fixture directory.
  GameWorld game{NOZZLE_TEST_FIXTURES "/level"};
  Heard heard;

  // Listens to the controller made by the load just done, then runs the start-up frame.
  GameController& StartListened() {
    // The controller sets its instance when it wakes with the load, but raises its start-up events
    // in the next frame. The listeners have to be added in between or they would miss the first
    // events.
    GameController* controller = GameController::Instance();
    EXPECT_NE(controller, nullptr);
    Listen(*controller);
    for (SaveEventObject* e : game.World().FindObjectsOfType<SaveEventObject>()) {
      const std::string name = e->GetGameObject().Name();
      // The name is captured by value because the local string is gone by the time the event is
      // raised.
      e->onLoadOccurred.AddListener([this, name] { heard.push_back("loaded " + name); });
    }
    game.RunFrames(1);  // start-up
    return *controller;
  }

 private:
  // Each entry holds the event's arguments or the state seen at the moment of the call, so one
  // comparison of the list checks both the order and what a listener could rely on.
  void Listen(GameController& c) {
    c.characterChanged.Add([this, &c] {
      // The suffix is added only if the camera stack already has an entry when the event is
      // raised.
      heard.push_back(std::string("characterChanged") +
                      (c.CameraController()->CurrentVirtualCamera() ? " with camera" : ""));
    });
    c.tokenCountChanged.Add([this](int32_t d) { heard.push_back("tokenCountChanged " + std::to_string(d)); });
    c.chapterChanged.Add([this](int32_t a, int32_t b) {
      heard.push_back("chapterChanged " + std::to_string(a) + " " + std::to_string(b));
    });
    c.initCharacterSpawned.Add([this, &c] {
      // Shows whether the status had already changed to Playing when the spawn was announced.
      heard.push_back(std::string("initCharacterSpawned") +
                      (c.Status() == GamePlayStatus::Playing ? " playing" : ""));
    });
  }
};

TEST(GameControllerTest, StartUpEventsReachAListenerInOrderAndOnlyForChangedValues) {
  struct Case {
    int32_t tokens, chapter;
    Heard expected;
  };
  // A fresh controller counts from 0 tokens and chapter 0. The first record changes both and
  // raises both events; the second equals the starting values and raises neither.
  const Case cases[] = {
      {5,
       2,
       {"characterChanged", "tokenCountChanged 5", "chapterChanged 0 2", "initCharacterSpawned playing"}},
      {0, 0, {"characterChanged", "initCharacterSpawned playing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    LevelRun run;
    GameController& controller = run.Continue(Record("Single", {4, 7, 3}, c.tokens, c.chapter));
    EXPECT_EQ(run.heard, c.expected) << "the character is stored before the camera is set";
    EXPECT_EQ(controller.Token(), c.tokens);
    EXPECT_EQ(controller.CurrentChapterIndex(), c.chapter);
    run.game.RunFrames(5);
    // The list still has its start-up length after five more frames, so nothing was raised again.
    EXPECT_EQ(run.heard.size(), c.expected.size()) << "start-up happens once";
  }
}

TEST(GameControllerTest, ContinueSpawnsTheSavedCharacterAtTheSavedPlaceOnThePlayPlaneAndCutsTheCamera) {
  LevelRun run;
  // The saved z of 3 is deliberately off the play plane, and the character is expected at z 0.
  GameController& controller = run.Continue(Record("Double", {4, 7, 3}, 0, 0));
  ASSERT_EQ(run.Characters().size(), 1u);
  PlayerCharacter* character = controller.PlayerCharacter();
  ASSERT_EQ(character, run.Characters()[0]);
  EXPECT_EQ(character->CharacterId(), "Double");
  EXPECT_TRUE(Near(character->GetTransform().Position(), {4, 7, 0}));
  EXPECT_TRUE(SameRotation(character->GetTransform().Rotation(), engine::Quat::FromZ(90)));
  Camera2DController& cameras = *controller.CameraController();
  // The cast brings both sides to the same interface pointer type, so the same object is compared.
  EXPECT_EQ(cameras.CurrentVirtualCamera().Get(), static_cast<IVirtualCamera2D*>(character->PlayerCamera()));
  // Progress 1 straight after start-up means that no blend is under way.
  EXPECT_EQ(cameras.CurrentBlendingProgress(), 1.0f) << "an instant cut";
  EXPECT_TRUE(Near(run.SceneCamera().Position(), {4, 7, -10}, 1e-3f)) << "the depth is kept";
}

TEST(GameControllerTest, ARecordWithoutACharacterStartsAtTheMarkerWithTheRecordApplied) {
  LevelRun run;
  engine::LogCapture log;
  // An empty character id is what makes this record count as having no saved character. Its
  // position (4, 7) must then be ignored, while the tokens, the chapter and the token's event
  // still apply.
  GameController& controller = run.Continue(Record("", {4, 7, 3}, 3, 1, {"token-1"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "No saved data by trying to start from saved. Started as new game instead."));
  ASSERT_EQ(run.Characters().size(), 1u);
  EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Single");
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {12, 3, 0}));
  EXPECT_TRUE(SameRotation(controller.PlayerCharacter()->GetTransform().Rotation(), engine::Quat::FromZ(30)));
  // The saved events are replayed after the character is stored and before the token and chapter
  // changes are announced.
  EXPECT_EQ(run.heard, (Heard{"characterChanged", "loaded Token", "tokenCountChanged 3", "chapterChanged 0 1",
                              "initCharacterSpawned playing"}));
  EXPECT_FALSE(run.game.World().FindByPath("Start/Visual")->ActiveSelf()) << "the marker's visual is hidden";
}

TEST(GameControllerTest, ASavedCharacterTheLevelDoesNotListStartsAtTheMarkerAndLeavesTheFileAlone) {
  LevelRun run;
  GameSaveData record = Record("Triple09", {4, 7, 3}, 4, 2, {"token-1"});
  const std::string file = run.game.DataDir() + "/GameSave.json";
  // The same record goes to disk and into memory, so there is a real file for the final comparison
  // to protect.
  ASSERT_TRUE(engine::Files::WriteAll(file, engine::WriteJson(record, {})).ok);
  const auto before = engine::Files::ReadAll(file);
  engine::LogCapture log;
  GameController& controller = run.Continue(record);
  // The message has to name the id that was not found, in quotes.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Triple09\""));
  ASSERT_NE(controller.PlayerCharacter(), nullptr);
  EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Single");
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {12, 3, 0}));
  // Only the character and the place fall back to the defaults; the progress in the record is
  // applied as usual.
  EXPECT_EQ(run.heard, (Heard{"characterChanged", "loaded Token", "tokenCountChanged 4", "chapterChanged 0 2",
                              "initCharacterSpawned playing"}));
  // Compares the whole text, so the fallback must not have written the default character over the
  // player's save.
  EXPECT_EQ(engine::Files::ReadAll(file), before);
}

TEST(GameControllerTest, ALevelWithoutAStartMarkerSaysSoAndStartsAtTheOrigin) {
  LevelRun run;
  engine::LogCapture log;
  GameController& controller = run.Open("NoMarker");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Scene \"NoMarker\" has no object tagged \"StartPosition\""));
  ASSERT_NE(controller.PlayerCharacter(), nullptr);
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {0, 0, 0}));
  // A missing marker is reported but does not keep the level from starting.
  EXPECT_EQ(controller.Status(), GamePlayStatus::Playing);
}

TEST(GameControllerTest, TheCameraStartHappensOnlyInTheEditorWithTheFlagSetAndNoStartMode) {
  struct Case {
    bool editor;
    const char* scene;
    std::string characterId;
    engine::Vec3 position;
  };
  // The first case has both the editor and the scene's flag. Each of the others lacks one of them
  // and must give the default character at the marker, (12, 3).
  const Case cases[] = {
      {true, "EditorStart", "Double", {-20, 9, 0}},
      {false, "EditorStart", "Single", {12, 3, 0}},
      {true, "Level", "Single", {12, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.editor ? " in the editor" : ""));
    // The flag is global to the process and is read as the level starts, so it is set before the
    // scene is opened.
    engine::Application::SetEditor(c.editor);
    LevelRun run;
    GameController& controller = run.Open(c.scene);
    // Reset before the first ASSERT, which would return early on failure and leave editor mode on
    // for later tests.
    engine::Application::SetEditor(false);
    ASSERT_NE(controller.PlayerCharacter(), nullptr);
    EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), c.characterId);
    EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), c.position));
  }
}

TEST(GameControllerTest, AnEditorStartWithAnUnlistedCharacterSaysSoAndStartsAsTheDefaultAtTheMarker) {
  engine::Application::SetEditor(true);
  LevelRun run;
  engine::LogCapture log;
  GameController& controller = run.Open("EditorStartUnlisted");
  engine::Application::SetEditor(false);
  // Exactly one error, so the fallback to the default character must not add a second report.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Triple09\""));
  ASSERT_NE(controller.PlayerCharacter(), nullptr);
  EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Single");
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {12, 3, 0}));
  EXPECT_EQ(controller.Status(), GamePlayStatus::Playing);
}

TEST(GameControllerTest, ASwitchKeepsThePoseBlendsOneSecondDestroysTheOldOneAndRaisesOnce) {
  LevelRun run;
  GameController& controller = run.Open("Level");
  PlayerCharacter* old = controller.PlayerCharacter();
  old->GetTransform().SetPositionAndRotation({5, 6, 0}, engine::Quat::FromZ(45));
  // A moving character makes the later check of zero velocity meaningful: the new one must not
  // inherit this speed.
  old->GetComponent<engine::Rigidbody2D>()->SetVelocity({3, 0});
  run.game.RunFrames(1);
  // Read after the frame, because the velocity of 3 has moved the character from x 5 in the
  // meantime.
  const engine::Vec3 at = old->GetTransform().Position();
  // Drops the start-up entries, so the list holds only what the switch raises.
  run.heard.clear();

  controller.SwitchCharacterImmediately("Double");
  PlayerCharacter* next = controller.PlayerCharacter();
  ASSERT_NE(next, old);
  EXPECT_EQ(next->CharacterId(), "Double");
  EXPECT_TRUE(Near(next->GetTransform().Position(), at));
  // The old character can still be read here, as it goes away only with the frames run below.
  EXPECT_TRUE(SameRotation(next->GetTransform().Rotation(), old->GetTransform().Rotation()));
  EXPECT_TRUE(Near(next->GetComponent<engine::Rigidbody2D>()->Velocity(), {0, 0}))
      << "starts as its template";
  Camera2DController& cameras = *controller.CameraController();
  EXPECT_EQ(cameras.CurrentVirtualCamera().Get(), static_cast<IVirtualCamera2D*>(next->PlayerCamera()));
  // The blend to the new character's camera has been started but no frame has advanced it yet.
  EXPECT_EQ(cameras.CurrentBlendingProgress(), 0.0f);
  run.game.RunFrames(30);
  // 30 frames at 60 per second are half of the one-second blend.
  EXPECT_NEAR(cameras.CurrentBlendingProgress(), 0.5f, 1e-4f) << "a one-second blend";
  EXPECT_EQ(run.Characters(), (std::vector<PlayerCharacter*>{next})) << "the old character is gone";
  // Unlike at start-up, the stack already holds a camera when the change is raised, so the entry
  // has the suffix. A single entry also shows that tokens, chapter and spawn are not announced
  // again.
  EXPECT_EQ(run.heard, (Heard{"characterChanged with camera"}));
}

TEST(GameControllerTest, ASwitchToACharacterThatCannotBeMadeKeepsTheOldOne) {
  LevelRun run;
  GameController& controller = run.Open("Level");
  PlayerCharacter* old = controller.PlayerCharacter();
  run.heard.clear();
  // Both ids must fail the same way, with one error each and the present character kept.
  for (const char* id : {"Nobody", "Broken"}) {
    engine::LogCapture log;
    controller.SwitchCharacterImmediately(id);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << id;
  }
  // Gives a delayed removal of the old character, or a leftover half-made one, the chance to show
  // up in the checks below.
  run.game.RunFrames(1);
  EXPECT_EQ(run.Characters(), (std::vector<PlayerCharacter*>{old}));
  EXPECT_TRUE(run.heard.empty());
}

TEST(GameControllerTest, ANewGameOrALevelOpenedDirectlyAppliesTheDefaultRecordLikeTheOtherModes) {
  // The fixture's default record holds 2 tokens, chapter 1 and the token's event.
  const Heard expected{"characterChanged", "loaded Token", "tokenCountChanged 2", "chapterChanged 0 1",
                       "initCharacterSpawned playing"};
  {
    // The inner scope ends this run before the next one is made, so two game worlds never exist
    // side by side with their shared instances.
    LevelRun run;
    ASSERT_TRUE(run.game.LoadScene("Menu"));
    // Values unlike the defaults in every field: if the new game kept any part of this record, the
    // character, the place or the events would differ.
    GameInstance::Instance()->GameSave()->CurrentValue() = Record("Double", {4, 7, 3}, 9, 9);
    GameInstance::Instance()->StartNewGame();
    // The level replaces the menu at the end of this frame, and only then is there a controller to
    // listen to.
    run.game.RunFrames(1);
    GameController& controller = run.StartListened();
    EXPECT_EQ(run.heard, expected);
    EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Single");
    EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {12, 3, 0}));
  }
  LevelRun run;
  // Opening the level directly must raise the same events as the new game above.
  run.Open("Level");
  EXPECT_EQ(run.heard, expected);
}

TEST(GameControllerTest, TokenAndChapterWritesRaiseTheirChangesOnly) {
  LevelRun run;
  GameController& controller = run.Open("Level");
  run.heard.clear();
  ASSERT_EQ(controller.Token(), 2);
  // The token event carries the difference, the chapter event the old and the new value. From 2
  // tokens, writing 3 gives 1 and writing 1 gives -2. Repeating a value raises nothing.
  controller.SetToken(3);
  controller.SetToken(1);
  controller.SetToken(1);
  controller.SetCurrentChapterIndex(4);
  controller.SetCurrentChapterIndex(4);
  EXPECT_EQ(run.heard, (Heard{"tokenCountChanged 1", "tokenCountChanged -2", "chapterChanged 1 4"}));
}

// Subscribes in its own creation hook, as the parallax background does.
class EarlySubscriber final : public engine::Component {
 public:
  // Records the result in the hook itself, since looking up the instance after waking would
  // succeed whatever the order.
  bool found = false;

 protected:
  void Awake() override {
    if (GameController* controller = GameController::Instance()) {
      found = true;
      controller->initCharacterSpawned.Add(this, [] {});
    }
  }
};

TEST(GameControllerTest, AComponentListedBeforeTheControllerFindsItsInstanceInItsCreationHook) {
  GameWorld game{NOZZLE_TEST_FIXTURES "/level"};
  // The loader creates components by their type name, so the test's own type has to be registered
  // before the scene text is built.
  engine::TypeRegistry::Get().Component<EarlySubscriber>("EarlySubscriber");
  std::vector<engine::GameObject*> created;
  std::string error;
  // The order of the two objects is the point of the test: the subscriber is listed, and so woken,
  // before the object with the controller.
  ASSERT_TRUE(engine::SceneLoader::BuildSceneFromText(
      R"({"version": 1, "objects": [{"name": "Background", "components": [{"type": "EarlySubscriber"}]},
                                     {"name": "Controller", "components": [{"type": "GameController"}]}]})",
      "order.json", created, error))
      << error;
  // Building and waking are separate steps. Both objects already exist when the first creation
  // hook runs.
  game.World().WakeObjects(created);
  // Index 0 is the Background object, the first in the scene text.
  EXPECT_TRUE(created[0]->GetComponent<EarlySubscriber>()->found);
}

TEST(GameControllerTest, InstanceIsClearedOnlyByTheControllerItPointsAt) {
  LevelRun run;
  GameController& old = run.Open("Level");
  // A reload that makes the next controller before the old one goes.
  engine::GameObject& next = run.game.World().CreateObject("Next Controller");
  // The newer controller takes over the instance as soon as it is added, while the old one is
  // still alive.
  GameController& fresh = next.AddComponent<GameController>();
  ASSERT_EQ(GameController::Instance(), &fresh);
  // The old controller's clean-up must compare the instance with itself first. Clearing it without
  // that check would leave the game without its new controller.
  run.game.World().DestroyImmediate(old.GetGameObject());
  EXPECT_EQ(GameController::Instance(), &fresh);
  // Now the instance points at the controller being destroyed, so it has to be cleared and not
  // left dangling.
  run.game.World().DestroyImmediate(next);
  EXPECT_EQ(GameController::Instance(), nullptr);
}

}  // namespace
