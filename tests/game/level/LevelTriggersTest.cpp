// The level's trigger zones in the fixture level (tests/fixtures/level): the layer trigger's
// filters, phases and one-way side, the switch zone that works once, and the chapter helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/level/ChapterVolumeHelper.h"
#include "game/level/DeathTrigger.h"
#include "game/level/LayerTrigger2D.h"
#include "game/level/SwitchCharacterTrigger.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"
#include "tests/support/GameWorld.h"

namespace {

using Heard = std::vector<std::string>;

// A function-local static outlives every world, so the constructor of the fixture empties it
// before a test starts. The listeners here add to the same list as the methods bound from scene
// text, which puts both in one order.
Heard& Journal() {
  static Heard heard;
  return heard;
}

// What designers bind the zones' events to in these tests.
class PhaseRecorder final : public engine::Component {
 public:
  // Receives the fixed "arg" string of the binding, so the text tells which entry ran.
  void Note(std::string what) { Journal().push_back(std::move(what)); }
  void NoteCollider(engine::Collider2D* col) {
    Journal().push_back("by " + (col ? col->GetGameObject().Name() : "none"));
  }
};

class LevelTriggersTest : public ::testing::Test {
 protected:
  // The registry outlives a test, so the static flag keeps the type and its methods registered
  // once. It must happen before scene text naming PhaseRecorder is built. EXPECT is used for the
  // load because ASSERT returns from the function, which a constructor does not permit.
  LevelTriggersTest() {
    static bool registered = false;
    if (!registered) {
      engine::TypeRegistry::Get()
          .Component<PhaseRecorder>("PhaseRecorder")
          .Method("Note", &PhaseRecorder::Note)
          .Method("NoteCollider", &PhaseRecorder::NoteCollider);
      registered = true;
    }
    Journal().clear();
    EXPECT_TRUE(game.LoadScene("Level"));
    game.RunFrames(1);
  }
  // Takes one or more comma-separated JSON objects and wraps them as a scene. The objects are
  // woken before they are returned, so a test can step the world at once.
  std::vector<engine::GameObject*> Build(const std::string& objects) {
    std::vector<engine::GameObject*> created;
    std::string error;
    EXPECT_TRUE(engine::SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [)" + objects + "]}",
                                                        "zones.json", created, error))
        << error;
    game.World().WakeObjects(created);
    return created;
  }
  // A weightless box of the given layer and tag, placed by code every step.
  engine::GameObject& Mover(const std::string& name, int layer = 0, const std::string& tag = "Untagged") {
    engine::GameObject& o = game.World().CreateObject(name);
    o.SetLayer(layer);
    o.SetTag(tag);
    o.GetTransform().SetPosition({0, -10, 0});
    o.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
    o.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 0.2f});
    return o;
  }
  // Places the box, then runs a frame of one fixed step, so enter, stay and exit can be told apart
  // from one call to the next.
  void StepAt(engine::GameObject& o, float x, float y) {
    o.GetTransform().SetPosition({x, y, 0});
    game.World().RunFrame(engine::Time::FixedDeltaTime());
  }
  PlayerCharacter& Character() { return *GameController::Instance()->PlayerCharacter(); }

  GameWorld game{NOZZLE_TEST_FIXTURES "/level"};
};

// A zone at (0, 40) of 4 × 4 whose events note their name.
std::string Zone(const std::string& settings) {
  // The settings go straight into the LayerTrigger2D object and must be JSON members without a
  // trailing comma. The two Enter entries stand on either side of Stay, so a test can see that the
  // list is filtered by phase while its order is kept.
  return R"({"name": "Zone", "position": [0, 40, 0], "components": [
      {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true},
      {"type": "PhaseRecorder"},
      {"type": "LayerTrigger2D", )" +
         settings + R"(, "events": [
        {"eventType": "Enter", "boundEvent": [{"object": "Zone", "component": "PhaseRecorder", "method": "Note", "arg": "enter 1"}]},
        {"eventType": "Stay", "boundEvent": [{"object": "Zone", "component": "PhaseRecorder", "method": "Note", "arg": "stay"}]},
        {"eventType": "Enter", "boundEvent": [{"object": "Zone", "component": "PhaseRecorder", "method": "Note", "arg": "enter 2"},
                                             {"object": "Zone", "component": "PhaseRecorder", "method": "NoteCollider"}]},
        {"eventType": "Exit", "boundEvent": [{"object": "Zone", "component": "PhaseRecorder", "method": "Note", "arg": "exit"}]}]}]})";
}

TEST_F(LevelTriggersTest, EntriesOfAPhaseRunInListOrderWithTheColliderAndOthersAreSkipped) {
  Build(Zone(R"("triggerLayer": -1)"));
  engine::GameObject& box = Mover("Box", 3);
  // The zone covers y 38 to 42: this step enters it, 40.5 is still inside and gives Stay, and 50
  // is outside and gives Exit. The entering step gives no Stay.
  StepAt(box, 0, 40);
  StepAt(box, 0, 40.5f);
  StepAt(box, 0, 50);
  EXPECT_EQ(Journal(), (Heard{"enter 1", "enter 2", "by Box", "stay", "exit"}));
}

TEST_F(LevelTriggersTest, LayerAndTagFiltersDecideWhoTriggers) {
  struct Case {
    const char* settings;
    int layer;
    const char* tag;
    bool triggers;
  };
  // Both filters have to pass: with a required tag, an accepted layer alone is not enough. -1 has
  // all bits set and takes every layer, while an empty list takes none, even for an object tagged
  // Player.
  const Case cases[] = {
      {R"("triggerLayer": -1)", 17, "Untagged", true},  // every layer, any tag
      {R"("triggerLayer": ["Player"])", 1, "Untagged", true},
      {R"("triggerLayer": ["Player"])", 0, "Untagged", false},
      {R"("triggerLayer": -1, "requiredTag": "Player")", 0, "Untagged", false},
      {R"("triggerLayer": -1, "requiredTag": "Player")", 0, "Player", true},
      {R"("triggerLayer": [])", 0, "Player", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings + std::string(" layer ") + std::to_string(c.layer) + " " + c.tag);
    Journal().clear();
    auto zone = Build(Zone(c.settings));
    engine::GameObject& box = Mover("Box" + std::to_string(n++), c.layer, c.tag);
    StepAt(box, 0, 40);
    EXPECT_EQ(!Journal().empty(), c.triggers);
    // All cases use the same spot, so the old zone and box must be gone before the next ones are
    // made; the frame carries the destruction out.
    game.World().Destroy(*zone[0]);
    game.World().Destroy(box);
    game.RunFrames(1);
  }
}

TEST_F(LevelTriggersTest, AOneWayZoneReactsOnlyOnItsUpperSide) {
  // Local y is the box's y minus 40: -1.5 at 38.5 and 0 at 40. The physical entry happened on the
  // lower side and is not made up for later, so crossing the middle gives Stay without an Enter
  // before it.
  Build(Zone(R"("triggerLayer": -1, "oneWay": true)"));
  engine::GameObject& box = Mover("Box");
  StepAt(box, 0, 38.5f);  // in from below: no enter
  StepAt(box, 0, 39.5f);
  EXPECT_TRUE(Journal().empty());
  StepAt(box, 0, 40);  // local y 0 passes
  StepAt(box, 0, 40.5f);
  EXPECT_EQ(Journal(), (Heard{"stay", "stay"}));
  StepAt(box, 0, 39);
  StepAt(box, 0, 30);  // out through the bottom: no exit
  EXPECT_EQ(Journal(), (Heard{"stay", "stay"}));
}

TEST_F(LevelTriggersTest, AnEventAddedAtRunTimeTakesPart) {
  auto zone = Build(Zone(R"("triggerLayer": -1)"));
  auto* trigger = zone[0]->GetComponent<VantleUtils::LayerTrigger2D>();
  auto added = std::make_unique<VantleUtils::TriggerEventEntrance>();
  added->eventType = VantleUtils::TriggerEventType::Exit;
  added->boundEvent.AddListener(
      [](engine::Collider2D& col) { Journal().push_back("added " + col.GetGameObject().Name()); });
  // The trigger takes ownership. The new entry runs behind the Exit entry from the scene text,
  // which is why it is the last thing noted.
  trigger->AddEvent(std::move(added));
  engine::GameObject& box = Mover("Box");
  StepAt(box, 0, 40);
  StepAt(box, 0, 50);
  EXPECT_EQ(Journal().back(), "added Box");
}

TEST_F(LevelTriggersTest, AnEventAddedByABoundCallWaitsForTheNextPhase) {
  auto zone = Build(R"({"name": "Zone", "position": [0, 40, 0], "components": [
    {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true},
    {"type": "LayerTrigger2D", "triggerLayer": -1}]})");
  auto* trigger = zone[0]->GetComponent<VantleUtils::LayerTrigger2D>();
  auto adder = std::make_unique<VantleUtils::TriggerEventEntrance>();
  adder->eventType = VantleUtils::TriggerEventType::Enter;
  // This listener adds to the list that is being run. On the first entry only "adder" is noted; on
  // the second, "adder" and the entry added the first time. The one added during the second entry
  // waits in turn.
  adder->boundEvent.AddListener([trigger](engine::Collider2D&) {
    Journal().push_back("adder");
    auto added = std::make_unique<VantleUtils::TriggerEventEntrance>();
    added->eventType = VantleUtils::TriggerEventType::Enter;
    added->boundEvent.AddListener([](engine::Collider2D&) { Journal().push_back("added"); });
    trigger->AddEvent(std::move(added));
  });
  trigger->AddEvent(std::move(adder));
  engine::GameObject& box = Mover("Box");
  StepAt(box, 0, 40);
  EXPECT_EQ(Journal(), (Heard{"adder"}));
  StepAt(box, 0, 50);
  StepAt(box, 0, 40);
  EXPECT_EQ(Journal(), (Heard{"adder", "adder", "added"}));
}

TEST_F(LevelTriggersTest, TheChapterHelperSetsLowerAndHigherChapters) {
  auto helper =
      Build(R"({"name": "Chapter", "components": [{"type": "ChapterVolumeHelper", "chapter": 0}]})");
  GameController& controller = *GameController::Instance();
  std::vector<std::pair<int32_t, int32_t>> changes;
  controller.chapterChanged.Add([&](int32_t a, int32_t b) { changes.emplace_back(a, b); });
  ASSERT_EQ(controller.CurrentChapterIndex(), 1);
  // The controller starts in chapter 1, so 0 is a step back and is accepted. The second call asks
  // for the chapter already set and raises no further change.
  helper[0]->GetComponent<ChapterVolumeHelper>()->TrySetChapter();
  helper[0]->GetComponent<ChapterVolumeHelper>()->TrySetChapter();
  EXPECT_EQ(controller.CurrentChapterIndex(), 0);
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
}

// Zones A and B lie 20 units apart and share a target, so a character can be in only one at a
// time. The third has no collider: it can act only by comparing its target with the current
// character.
constexpr const char* kSwitches = R"(
  {"name": "Switch A", "position": [0, 40, 0], "components": [
    {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}, {"type": "SwitchCharacterTrigger", "newCharacterId": "Double"}]},
  {"name": "Switch B", "position": [0, 60, 0], "components": [
    {"type": "BoxCollider2D", "size": [4, 4], "isTrigger": true}, {"type": "SwitchCharacterTrigger", "newCharacterId": "Double"}]},
  {"name": "Already", "components": [{"type": "SwitchCharacterTrigger", "newCharacterId": "Single"}]})";

TEST_F(LevelTriggersTest, ASwitchZoneSwitchesOnceAndOneForTheStartingCharacterRemovesItself) {
  Build(kSwitches);
  std::vector<PlayerCharacter*> seen;
  GameController::Instance()->characterChanged.Add(
      [&] { seen.push_back(GameController::Instance()->PlayerCharacter()); });
  game.RunFrames(1);
  EXPECT_EQ(game.World().FindByPath("Already"), nullptr) << "the level starts as Single already";

  // Two colliders of one character enter in the same step.
  PlayerCharacter& single = Character();
  // A child of the character with the Player tag, so one step reports two entries for the same
  // character; the switch must still happen once.
  engine::GameObject& extra = game.World().CreateObject("Extra", &single.GetTransform());
  extra.SetTag("Player");
  extra.AddComponent<engine::BoxCollider2D>().SetOffset({0.3f, 0});
  single.GetTransform().SetPosition({0, 40, 0});
  game.World().RunFrame(engine::Time::FixedDeltaTime());
  game.RunFrames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Character().CharacterId(), "Double");
  EXPECT_EQ(game.World().FindByPath("Switch A"), nullptr);

  // The other zone with the same target was not checked again: it makes a fresh Double.
  ASSERT_NE(game.World().FindByPath("Switch B"), nullptr);
  PlayerCharacter* first = &Character();
  first->GetTransform().SetPosition({0, 60, 0});
  game.World().RunFrame(engine::Time::FixedDeltaTime());
  game.RunFrames(1);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NE(&Character(), first);
  EXPECT_EQ(Character().CharacterId(), "Double");
}

}  // namespace

namespace {

// In the game's own level, with its HUD.
TEST(DeathTriggerTest, ThePlayerDiesOnceForEachColliderAndTheLosePanelStopsTime) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  engine::GameObject& pit = game.World().CreateObject("Pit");
  pit.GetTransform().SetPosition({0, 50, 0});
  pit.AddComponent<engine::BoxCollider2D>().SetSize({6, 6});
  pit.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  pit.AddComponent<DeathTrigger>().cause = "The pit took you";
  auto* silent = engine::Audio::Current()->Silent();

  engine::GameObject& rock = game.World().CreateObject("Rock");  // no tag "Player"
  rock.AddComponent<engine::Rigidbody2D>().SetGravityScale(0);
  rock.AddComponent<engine::BoxCollider2D>();
  rock.GetTransform().SetPosition({0, 50, 0});
  silent->ClearRecords();
  game.World().RunFrame(engine::Time::FixedDeltaTime());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

  PlayerCharacter& character = *GameController::Instance()->PlayerCharacter();
  engine::GameObject& second = game.World().CreateObject("Second collider", &character.GetTransform());
  second.SetTag("Player");
  second.AddComponent<engine::BoxCollider2D>().SetOffset({0.2f, 0});
  character.GetTransform().SetPosition({0, 50, 0});
  game.World().RunFrame(engine::Time::FixedDeltaTime());
  size_t deaths = 0;
  // Each collider entry plays the sound, while the run counts one death; the character's own
  // collider and the added one make two.
  for (const auto& r : silent->Records()) deaths += r.clip == "audio/death.wav" ? 1 : 0;
  EXPECT_EQ(deaths, 2u) << "one death sound per collider";
  EXPECT_EQ(GameInstance::Instance()->RunDeaths(), 1) << "one death however many colliders";
  // A beat to see what happened, then the panel with this death's own words.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(GamePlayUI::Instance()->losePanelRef->ActiveSelf());
  // The panel is still closed in the step of the death and has to be open within these 62 frames;
  // a time scale of 0 then marks the game as stopped.
  game.RunFrames(62);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_TRUE(GamePlayUI::Instance()->losePanelRef->ActiveSelf());
  EXPECT_EQ(GamePlayUI::Instance()->loseCauseText->Text(), "The pit took you");
  // The time scale is engine-wide, so leaving it at 0 could freeze the tests that follow in this
  // process.
  engine::Time::SetTimeScale(1);
}

// A slow machine runs several physics steps in one frame. The level's switch zone swaps Single01
// for Double01 in the first of them, at the same spot; the craft that is going must not shove the
// one taking over in the others (at 20 frames a second it did: Double01 started drifting and
// spinning, and the pilot lost it by the first sea gap).
TEST(SwitchCharacterTriggerTest, AtTwentyFramesASecondDouble01TakesOverUnshoved) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  const engine::GameObject* zone = game.World().FindByPath("Chapter1Caves/Switch to Double01");
  ASSERT_NE(zone, nullptr);
  PlayerCharacter& single = *GameController::Instance()->PlayerCharacter();
  ASSERT_EQ(single.CharacterId(), "Single01");
  single.GetTransform().SetPosition(zone->GetTransform().Position());
  auto* singleBody = single.GetComponent<engine::Rigidbody2D>();
  // With the old craft at rest, any sideways drift or spin seen on the new one must come from the
  // switch itself.
  singleBody->SetVelocity({0, 0});
  singleBody->SetAngularVelocity(0);

  const auto* physics = engine::PhysicsWorld::Find();
  const uint64_t before = physics->StepCount();
  // A frame of 0.05 s has to hold at least two physics steps. With a single step there would be
  // none left after the switch in which the old craft could push the new one, and the test would
  // prove nothing.
  game.World().RunFrame(1.0f / 20.0f);
  ASSERT_GE(physics->StepCount(), before + 2) << "a slow frame";
  const PlayerCharacter& double01 = *GameController::Instance()->PlayerCharacter();
  ASSERT_EQ(double01.CharacterId(), "Double01");
  const auto* body = double01.GetComponent<engine::Rigidbody2D>();
  // Gravity alone acts on it: straight down, no turn.
  EXPECT_EQ(body->Velocity().x, 0.0f);
  // Falling shows that steps acted on the new body after the switch, so the zeros around it are
  // not just those of a body not yet moved.
  EXPECT_LT(body->Velocity().y, 0.0f);
  EXPECT_EQ(body->AngularVelocity(), 0.0f);
  EXPECT_EQ(body->Rotation(), 0.0f);
}

}  // namespace
