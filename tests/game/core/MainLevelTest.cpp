// The game's own first level: the first character spawns at the start marker and lands, the camera
// follows it, a flight reaches the first checkpoint and Continue starts there, and every zone works.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/data/JsonIO.h"
#include "engine/input/HeadlessInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "game/core/BGMManager.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/level/ChapterVolumeHelper.h"
#include "game/level/CheckPointFlag.h"
#include "game/level/DeathTrigger.h"
#include "game/level/EngineFlame.h"
#include "game/level/FadeAndGrow.h"
#include "game/level/LighthouseLamp.h"
#include "game/level/WinPanelAfterEnding.h"
#include "game/player/PlayerCharacter.h"
#include "game/save/CheckPoint.h"
#include "game/save/CollectableToken.h"
#include "game/ui/GameEndingUIShowing.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/PagedFadingUI.h"
#include "tests/support/GameWorld.h"
#include "tests/support/NearAssertions.h"

TEST(MainLevel01, Single01SpawnsAtTheMarkerLandsOnTheGroundAndTheCameraFollowsIt) {
  GameWorld game;
  engine::LogCapture log;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(120);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  const auto characters = game.World().FindObjectsOfType<PlayerCharacter>();
  ASSERT_EQ(characters.size(), 1u);
  EXPECT_EQ(characters[0]->CharacterId(), "Single01");
  EXPECT_EQ(GameController::Instance()->PlayerCharacter(), characters[0]);
  const engine::Vec3 marker = game.World().FindByPath("Start")->GetTransform().Position();
  const engine::Vec3 at = characters[0]->GetTransform().Position();
  EXPECT_NEAR(at.x, marker.x, 0.5f);
  EXPECT_NEAR(at.y, 0.5f, 0.05f) << "resting on the ground's top at y 0";
  const engine::Vec3 camera = game.World().FindByPath("Main Camera")->GetTransform().Position();
  // The framing looks ahead of the keeper (the following camera's offset is (4, 2)).
  EXPECT_LT(std::hypot(camera.x - at.x, camera.y - at.y), 5.0f);
  EXPECT_EQ(camera.z, -10.0f);
}

namespace {

std::optional<GameSaveData> SavedIn(const std::string& dataDir) {
  const auto text = engine::Files::ReadAll(dataDir + "/GameSave.json");
  if (!text) return std::nullopt;
  GameSaveData record;
  std::string error;
  EXPECT_TRUE(engine::ReadJson(*text, record, {.strict = false}, error)) << error;
  return record;
}

// Four hops on the first engine, 25 frames apart, from frame 60 on; then the player lets the
// checkpoint pull the craft in.
void FlyForward(GameWorld& game, int frames) {
  for (int f = 0; f < frames; ++f) {
    if (f >= 60 && f <= 135 && (f - 60) % 25 == 0) engine::HeadlessInput::PressButton("Engine0");
    game.RunFrames(1);
  }
}

}  // namespace

TEST(MainLevel01, ANewGameFlownIntoTheFirstCheckpointThroughATokenContinuesFromThere) {
  std::string saveText;
  {
    GameWorld game;
    ASSERT_TRUE(game.LoadScene("Menu"));
    GameInstance::Instance()->StartNewGame();
    game.RunFrames(1);
    ASSERT_EQ(game.World().ActiveSceneName(), "MainLevel01");
    FlyForward(game, 240);
    const auto saved = SavedIn(game.DataDir());
    ASSERT_TRUE(saved && saved->HasValidSave()) << "the flight reached the first checkpoint";
    EXPECT_EQ(saved->savedPlayerCharacterId, "Single01");
    EXPECT_TRUE(Near(saved->savedPosition,
                     game.World().FindByPath("Chapter0Shore/CheckPoint 1")->GetTransform().Position()));
    EXPECT_EQ(saved->tokenNumber, 1);
    EXPECT_FALSE(game.World().FindByPath("Chapter0Shore/Token 1")->ActiveSelf());
    saveText = *engine::Files::ReadAll(game.DataDir() + "/GameSave.json");
  }  // quit

  GameWorld game;
  ASSERT_TRUE(engine::Files::WriteAll(game.DataDir() + "/GameSave.json", saveText).ok);
  ASSERT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartSavedGame();
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  ASSERT_NE(controller.PlayerCharacter(), nullptr);
  EXPECT_TRUE(Near(controller.PlayerCharacter()->GetTransform().Position(), {3, 1.5f, 0}, 0.05f));
  EXPECT_EQ(controller.Token(), 1);
  EXPECT_FALSE(game.World().FindByPath("Chapter0Shore/Token 1")->ActiveSelf());
  EXPECT_TRUE(game.World().FindByPath("Chapter0Shore/Token 2")->ActiveSelf());
}

TEST(MainLevel01, EachZoneWorksWhenTheCharacterIsInIt) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  // Carries the character into a zone's middle and gives the physics two steps there.
  auto visit = [&](const char* zone) {
    SCOPED_TRACE(zone);
    const engine::Vec3 at = game.World().FindByPath(zone)->GetTransform().Position();
    controller.PlayerCharacter()->GetTransform().SetPosition({at.x, at.y, 0});
    game.World().RunFrame(engine::Time::FixedDeltaTime());
    game.World().RunFrame(engine::Time::FixedDeltaTime());
  };
  visit("Chapter0Shore/Token 2");
  visit("Chapter0Shore/Token 3");
  EXPECT_EQ(controller.Token(), 2);
  visit("Chapter1Caves/Chapter 1");
  EXPECT_EQ(controller.CurrentChapterIndex(), 1);
  visit("Chapter1Caves/Switch to Double01");
  EXPECT_EQ(controller.PlayerCharacter()->CharacterId(), "Double01");
  visit("Chapter0Shore/CheckPoint 2");
  game.RunFrames(120);  // pulled onto the flag, then saved
  const auto saved = SavedIn(game.DataDir());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->savedPlayerCharacterId, "Double01");
  EXPECT_EQ(saved->tokenNumber, 2);
  EXPECT_EQ(saved->chapter, 1);
  visit("Chapter0Shore/Tide Pool/Death");
  game.RunFrames(70);  // the splash's beat
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the lose panel is up";
  engine::Time::SetTimeScale(1);
}

namespace {

template <typename T>
std::vector<T*> LeftToRight(std::vector<T*> found) {
  std::sort(found.begin(), found.end(),
            [](T* a, T* b) { return a->GetTransform().Position().x < b->GetTransform().Position().x; });
  return found;
}

}  // namespace

TEST(MainLevel01, TenSparksThreeChaptersInOrderCheckpointsLeftToRightAndOneEndingAtTheFarEnd) {
  GameWorld game;
  engine::LogCapture log;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  const float start = game.World().FindByPath("Start")->GetTransform().Position().x;

  const auto sparks = game.World().FindObjectsOfType<CollectableToken>();
  EXPECT_EQ(sparks.size(), 10u);
  const auto endings = game.World().FindObjectsOfType<GameEndingUIShowing>();
  ASSERT_EQ(endings.size(), 1u);
  const float end = endings[0]->GetTransform().Position().x;
  for (const CollectableToken* spark : sparks) {
    EXPECT_GT(spark->GetTransform().Position().x, start - 1) << spark->GetGameObject().Name();
    EXPECT_LT(spark->GetTransform().Position().x, end) << spark->GetGameObject().Name();
  }

  // Checkpoints are numbered in the order the keeper meets them, all between start and ending.
  const auto checkpoints = LeftToRight(game.World().FindObjectsOfType<CheckPoint>());
  ASSERT_EQ(checkpoints.size(), 6u);
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    EXPECT_EQ(checkpoints[i]->GetGameObject().Name(), "CheckPoint " + std::to_string(i + 1));
    EXPECT_GT(checkpoints[i]->GetTransform().Position().x, start);
    EXPECT_LT(checkpoints[i]->GetTransform().Position().x, end);
  }

  // The chapter zones tile the level left to right: flying into each sets its chapter, and the
  // chapters met run 0, 1, 2 without going back.
  const auto chapters = LeftToRight(game.World().FindObjectsOfType<ChapterVolumeHelper>());
  ASSERT_GE(chapters.size(), 3u);
  int last = -1;
  for (const ChapterVolumeHelper* zone : chapters) {
    SCOPED_TRACE(zone->GetGameObject().Name());
    // Just inside the zone's left edge, clear of rock.
    const float left =
        zone->GetTransform().Position().x - zone->GetComponent<engine::BoxCollider2D>()->Size().x / 2;
    controller.PlayerCharacter()->GetTransform().SetPosition({left + 4, 5, 0});
    game.RunFrames(2);
    EXPECT_EQ(controller.CurrentChapterIndex(), zone->chapter);
    EXPECT_TRUE(zone->chapter == last || zone->chapter == last + 1);
    last = zone->chapter;
  }
  EXPECT_EQ(last, 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(MainLevel01, TheEndingZoneShowsTheEndingPagesThenTheWinPanel) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  PlayerCharacter& character = *controller.PlayerCharacter();
  character.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  const engine::Vec3 ending =
      game.World().FindObjectsOfType<GameEndingUIShowing>()[0]->GetTransform().Position();
  auto* pages = game.World().FindByPath("Chapter2Storm/EndingPages/Pages");
  ASSERT_NE(pages, nullptr);
  auto* ui = pages->GetComponent<VantleUtils::PagedFadingUI>();
  // Quicker pages than the game's, so the test is short; the order of things is the same.
  ui->backgroundInTime = ui->inTime = ui->outTime = ui->stayTime = 0.25f;
  character.GetTransform().SetPosition(ending);
  game.RunFrames(30);
  EXPECT_TRUE(pages->ActiveInHierarchy());
  EXPECT_FALSE(GamePlayUI::Instance()->winPanelRef->ActiveSelf()) << "not over the pages yet";
  game.RunFrames(240);  // two quick pages, then the win panel's delay of 1.5 s
  EXPECT_TRUE(GamePlayUI::Instance()->winPanelRef->ActiveSelf());
  EXPECT_FALSE(pages->ActiveInHierarchy()) << "the frozen last page does not hide the panel";
  engine::Time::SetTimeScale(1);
}

TEST(MainLevel01, AShotFlashesTheFlameASparkPopsAndACheckpointRaisesItsFlag) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(90);
  auto* flame = game.World().FindObjectsOfType<EngineFlame>()[0]->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(flame->Alpha(), 0.0f);
  engine::HeadlessInput::PressButton("EngineAll");
  game.RunFrames(2);
  EXPECT_GT(flame->Alpha(), 0.5f);
  game.RunFrames(30);
  EXPECT_EQ(flame->Alpha(), 0.0f);
  GameSettings::SetReducedFlashing(true);
  engine::HeadlessInput::PressButton("EngineAll");
  game.RunFrames(2);
  EXPECT_GT(flame->Alpha(), 0.0f) << "the shot still shows";
  EXPECT_LE(flame->Alpha(), GameSettings::FlashStrength()) << "as a glow, not a flash";
  EXPECT_LT(GameSettings::FlashStrength(), 0.5f);
  GameSettings::SetReducedFlashing(false);

  GameController& controller = *GameController::Instance();
  auto carry = [&](const char* path) {
    const engine::Vec3 at = game.World().FindByPath(path)->GetTransform().Position();
    controller.PlayerCharacter()->GetTransform().SetPosition(at);
    game.RunFrames(2);
  };
  carry("Chapter0Shore/Token 2");
  EXPECT_FALSE(game.World().FindObjectsOfType<FadeAndGrow>().empty()) << "the spark pops";
  game.RunFrames(60);
  EXPECT_TRUE(game.World().FindObjectsOfType<FadeAndGrow>().empty()) << "the pop is gone";

  auto* flag = game.World().FindByPath("Chapter0Shore/CheckPoint 2")->GetComponent<CheckPointFlag>();
  EXPECT_FALSE(flag->IsRaised());
  carry("Chapter0Shore/CheckPoint 2");
  EXPECT_TRUE(flag->IsRaised());
  EXPECT_TRUE(game.World().FindByPath("Chapter0Shore/CheckPoint 2/Raised")->ActiveSelf());
  EXPECT_FALSE(game.World().FindByPath("Chapter0Shore/CheckPoint 2/Lowered")->ActiveSelf());
}

// A restart reloads the level while the old one still stands: the sparks' IDs are theirs again,
// not clashes.
TEST(MainLevel01, AReloadIsNoClashOfTheSparksIds) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  engine::LogCapture log;
  game.World().LoadScene("MainLevel01");
  game.RunFrames(2);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "already holds"));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Each chapter's zone switches the music and sets the light: the silent backend records the
// chapter's music starting, and the global light is at the chapter's intensity.
TEST(MainLevel01, EachChapterZoneSwitchesTheMusicAndTheLight) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(2);
  GameController& controller = *GameController::Instance();
  auto* silent = game.World().GetSubsystem<engine::Audio>()->Silent();
  ASSERT_NE(silent, nullptr);
  const auto chapters = LeftToRight(game.World().FindObjectsOfType<ChapterVolumeHelper>());
  const struct {
    int chapter;
    const char* music;
  } expected[] = {{0, "audio/music_shore.wav"}, {1, "audio/music_caves.wav"}, {2, "audio/music_storm.wav"}};
  std::vector<float> lights;
  for (const auto& e : expected) {
    SCOPED_TRACE(e.music);
    const ChapterVolumeHelper* zone = nullptr;
    for (const ChapterVolumeHelper* z : chapters)
      if (z->chapter == e.chapter && !zone) zone = z;
    ASSERT_NE(zone, nullptr);
    const float left =
        zone->GetTransform().Position().x - zone->GetComponent<engine::BoxCollider2D>()->Size().x / 2;
    silent->ClearRecords();
    controller.PlayerCharacter()->GetTransform().SetPosition({left + 4, 5, 0});
    game.RunFrames(40);  // the light moves 2 units a second: 0.65 takes 20 frames
    engine::AudioSource* music = GameInstance::Instance()->BGMManager()->AudioSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip()->Name(), e.music);
    // The shore's music started with the level; the others start at their zone.
    bool played = false;
    for (const auto& r : silent->Records())
      played = played || (r.action == engine::AudioAction::Play && r.clip == e.music);
    EXPECT_EQ(played, e.chapter != 0);
    lights.push_back(engine::GlobalLight2D::Current()->intensity);
  }
  // Every chapter plays in full light: the caves and the storm are dark through their backdrops,
  // which keeps the keeper and the hazards standing out from them.
  for (const float light : lights) EXPECT_FLOAT_EQ(light, 1.0f);
}

// Each piece of feedback is heard: a shot puffs, a spark and a checkpoint chime, the water plays
// the death sound, and the lose panel that follows names the key and the button that retry.
TEST(MainLevel01, AShotASparkACheckpointAndTheWaterEachHaveTheirSound) {
  GameWorld game;
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(90);
  auto* silent = game.World().GetSubsystem<engine::Audio>()->Silent();
  ASSERT_NE(silent, nullptr);
  // How often the clip started (on a source, as a one-shot or at a point) since the last look.
  auto plays = [&](std::string_view clip) {
    int n = 0;
    for (const auto& r : silent->Records())
      n += r.clip == clip && r.action != engine::AudioAction::Stop &&
           r.action != engine::AudioAction::ClipChange;
    silent->ClearRecords();
    return n;
  };
  GameController& controller = *GameController::Instance();
  auto carry = [&](engine::Vec3 at) {
    controller.PlayerCharacter()->GetTransform().SetPosition(at);
    game.RunFrames(2);
  };
  auto at = [&](const char* path) { return game.World().FindByPath(path)->GetTransform().Position(); };

  silent->ClearRecords();
  engine::HeadlessInput::PressButton("EngineAll");
  game.RunFrames(2);
  EXPECT_EQ(plays("audio/puff.wav"), 1);
  carry(at("Chapter0Shore/Token 2"));
  EXPECT_EQ(plays("audio/token.wav"), 1);
  carry(at("Chapter0Shore/CheckPoint 2"));
  EXPECT_EQ(plays("audio/checkpoint.wav"), 1);
  game.RunFrames(60);

  const auto pits = LeftToRight(game.World().FindObjectsOfType<DeathTrigger>());
  ASSERT_FALSE(pits.empty());
  carry(pits[0]->GetTransform().Position());
  size_t splashes = 0;
  for (const auto& r : silent->Records()) splashes += r.clip == "audio/splash.wav" ? 1 : 0;
  EXPECT_EQ(splashes, 1u) << "the sea's own sound";
  EXPECT_EQ(plays("audio/death.wav"), 1);
  game.RunFrames(70);  // the beat before the panel
  const engine::GameObject* lose = GamePlayUI::Instance()->losePanelRef.Get();
  ASSERT_TRUE(lose && lose->ActiveInHierarchy());
  EXPECT_EQ(GamePlayUI::Instance()->loseCauseText->Text(), "The sea put out your flame");
  const engine::UIText* hint =
      game.World().FindByPath("GamePlayHUD/LosePanel/Box/Hint")->GetComponent<engine::UIText>();
  EXPECT_NE(hint->Text().find("Press R"), std::string::npos) << hint->Text();
  EXPECT_NE(hint->Text().find("Restart"), std::string::npos) << hint->Text();
  engine::Time::SetTimeScale(1);
}

// The ending the sparks earn, to its last panel: only the good one says the keeper made it and
// lights the level's own lighthouse; both panels give the run's sparks, time and deaths.
TEST(MainLevel01, TheTwoEndingsDifferToTheEnd) {
  struct Case {
    int sparks;
    const char* title;
    bool lit;
  };
  for (const Case c : {Case{5, "The lamp only flickers", false}, Case{6, "You made it!", true}}) {
    SCOPED_TRACE(c.sparks);
    GameWorld game;
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(62);
    GameController::Instance()->SetToken(c.sparks);
    engine::GameObject* ending = game.World().FindByPath("Chapter2Storm/Ending");
    ASSERT_NE(ending, nullptr);
    // Quick pages: the order of things is under test, not the designed pace.
    auto* pages = game.World().FindByPath("Chapter2Storm/EndingPages/Pages")->GetComponent<VantleUtils::PagedFadingUI>();
    pages->backgroundInTime = pages->inTime = pages->stayTime = pages->outTime = 0.1f;
    ending->GetComponent<WinPanelAfterEnding>()->delay = 0.1f;
    ending->GetComponent<WinPanelAfterEnding>()->Arm();
    ending->GetComponent<GameEndingUIShowing>()->StartEnding();
    const auto* lamp = game.World().FindByPath("Chapter2Storm/Lighthouse")->GetComponent<LighthouseLamp>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->IsLit(), c.lit);
    EXPECT_EQ(game.World().FindByPath("Chapter2Storm/Lighthouse")->GetComponent<engine::SpriteRenderer>()->sprite,
              c.lit ? "sprites/lighthouse_lit.png" : "sprites/lighthouse_dark.png");
    const engine::Vec3 keeperAt = GameController::Instance()->PlayerCharacter()->GetTransform().Position();
    GamePlayUI* hud = GamePlayUI::Instance();
    for (int frame = 0; frame < 60 * 30 && !hud->winPanelRef->ActiveSelf(); ++frame) game.RunFrames(1);
    ASSERT_TRUE(hud->winPanelRef->ActiveSelf());
    const engine::Vec3 keeperNow = GameController::Instance()->PlayerCharacter()->GetTransform().Position();
    EXPECT_NEAR(keeperNow.y, keeperAt.y, 0.1f) << "the keeper stays in sight of the lamp, out of collisions";
    EXPECT_EQ(hud->endTitleText->Text(), c.title);
    const std::string stats = hud->endStatsText->Text();
    EXPECT_NE(stats.find("Sparks " + std::to_string(c.sparks) + "/10"), std::string::npos) << stats;
    EXPECT_NE(stats.find("Time 0:0"), std::string::npos) << stats;  // minutes, seconds and tenths
    EXPECT_EQ(stats.find("Time 0:00.0"), std::string::npos) << "the run's clock ran: " << stats;
    EXPECT_NE(stats.find("Deaths 0"), std::string::npos) << stats;
    engine::Time::SetTimeScale(1);
  }
}
