// The light's fade at its fixed rate, and which music TryPlayBGM starts, keeps or stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/render/GlobalLight2D.h"
#include "game/core/BGMManager.h"
#include "game/level/ChangeLightingHelper.h"
#include "game/level/GameLightingController.h"
#include "tests/support/GameWorld.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// At the fade's rate of 2 units per second, one such frame moves the light by 2/60 = 1/30; the
// step counts below rest on this.
constexpr float kFrame = 1.0f / 60.0f;

// Builds the objects from scene text and wakes them, which the tests need before they use the
// components. The result keeps the order of the text, so callers pick objects by index. A failure
// is reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::vector<engine::GameObject*> Build(GameWorld& game, const std::string& text) {
  std::vector<engine::GameObject*> created;
  std::string error;
  EXPECT_TRUE(engine::SceneLoader::BuildSceneFromText(text, "test.json", created, error)) << error;
  game.World().WakeObjects(created);
  return created;
}

// A light at intensity 1 and a controller wired to it, with the helper on the controller's own
// object. The pointers belong to the game's world and hold only while their objects live.
class LightingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto created = Build(game, R"({"version": 1, "objects": [
        {"name": "Light", "components": [{"type": "GlobalLight2D", "intensity": 1}]},
        {"name": "Lighting", "components": [
          {"type": "GameLightingController", "globalLight": {"object": "Light", "component": "GlobalLight2D"}},
          {"type": "ChangeLightingHelper"}]}]})");
    light = created[0]->GetComponent<engine::GlobalLight2D>();
    controller = created[1]->GetComponent<GameLightingController>();
  }
  // Runs frames until the light stops changing; returns how many frames changed it.
  int FramesUntilSteady(int limit = 600) {
    // The frame that finds no change ends the loop and is not counted. Stopped time looks steady
    // too, so this is only meaningful while time runs. A light still changing after `limit` frames
    // gives `limit`.
    int changed = 0;
    for (int i = 0; i < limit; ++i) {
      const float before = light->intensity;
      game.RunFrames(1, kFrame);
      if (light->intensity == before) break;
      ++changed;
    }
    return changed;
  }

  GameWorld game;
  engine::GlobalLight2D* light = nullptr;
  GameLightingController* controller = nullptr;
};

}  // namespace

TEST_F(LightingTest, FadesAtTwoUnitsPerSecondStartingInTheCallsFrameAndLandsExactly) {
  ASSERT_EQ(GameLightingController::Instance(), controller);
  game.RunFrames(1, kFrame);  // a frame has run, so the call sees a frame's delta
  controller->ChangeGlobalLighting(0);
  EXPECT_NEAR(light->intensity, 1.0f - 1.0f / 30.0f, 1e-6f);  // first step inside the call
  // From 1 to 0 takes 30 steps of 1/30: one was made inside the call, so 29 are left for the
  // frames.
  EXPECT_EQ(FramesUntilSteady(), 29);
  // Compared exactly: the last step must land on the target itself, with no rounding left over,
  // and the frames after it must not carry the light below it.
  EXPECT_EQ(light->intensity, 0.0f);
  game.RunFrames(10, kFrame);
  EXPECT_EQ(light->intensity, 0.0f);
}

TEST_F(LightingTest, ANewFadeStopsTheOldOneWhereItIs) {
  game.RunFrames(1, kFrame);
  controller->ChangeGlobalLighting(0);
  game.RunFrames(14, kFrame);  // 15 steps of 1/30
  EXPECT_NEAR(light->intensity, 0.5f, 1e-5f);
  controller->GetGameObject().GetComponent<ChangeLightingHelper>()->ChangeGlobalLight(1);
  // The call makes the first step itself, before any frame is counted.
  const int steps = 1 + FramesUntilSteady();
  EXPECT_EQ(light->intensity, 1.0f);
  // From 0.5 to 1 at 2 units per second is 0.25 s, or 15 steps. One frame of slack allows for a
  // 16th step when rounding leaves a tiny rest. An old fade still running would pull the light
  // down meanwhile and spoil this time.
  EXPECT_NEAR(static_cast<float>(steps) * kFrame, 0.25f, kFrame + 1e-4f);
}

TEST_F(LightingTest, TheSameTargetWritesNothingAndStoppedTimeMakesNoProgress) {
  game.RunFrames(1, kFrame);
  light->intensity = 0.7f;
  controller->ChangeGlobalLighting(0.7f);
  EXPECT_EQ(light->intensity, 0.7f);

  controller->ChangeGlobalLighting(0);
  // Read after the call, because its first step is already made there; only the frames that follow
  // run with stopped time.
  const float afterCall = light->intensity;
  engine::Time::SetTimeScale(0);
  game.RunFrames(30, kFrame);
  EXPECT_EQ(light->intensity, afterCall);
  engine::Time::SetTimeScale(1);
  game.RunFrames(1, kFrame);
  // The fade was held, not dropped: it goes on once time runs again.
  EXPECT_LT(light->intensity, afterCall);
}

TEST(LightingWithoutLight, AFadeWithNoGlobalLightIsOneWarningAndAHelperWithNoControllerToo) {
  GameWorld game;
  auto created = Build(game, R"({"version": 1, "objects": [
      {"name": "Lighting", "components": [{"type": "GameLightingController"}, {"type": "ChangeLightingHelper"}]}]})");
  LogCapture log;
  created[0]->GetComponent<ChangeLightingHelper>()->ChangeGlobalLight(0.3f);
  game.RunFrames(5, kFrame);
  // Still one after five frames, so the warning is not repeated per frame.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  game.World().DestroyImmediate(*created[0]);
  EXPECT_EQ(GameLightingController::Instance(), nullptr);
  // The first helper went with its object, so a new one is needed to call without a controller.
  auto& helper = game.World().CreateObject("Helper").AddComponent<ChangeLightingHelper>();
  helper.ChangeGlobalLight(0.3f);
  // The capture counts from its start: one warning from the missing light, one from the missing
  // controller.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(LightingInstance, IsClearedOnlyByTheControllerItPointsAt) {
  GameWorld game;
  auto first = Build(
      game,
      R"({"version": 1, "objects": [{"name": "A", "components": [{"type": "GameLightingController"}]}]})");
  auto second = Build(
      game,
      R"({"version": 1, "objects": [{"name": "B", "components": [{"type": "GameLightingController"}]}]})");
  auto* newer = second[0]->GetComponent<GameLightingController>();
  EXPECT_EQ(GameLightingController::Instance(), newer);  // the last one created wins
  // The older controller must leave the pointer alone, as it now names the newer one.
  game.World().DestroyImmediate(*first[0]);
  EXPECT_EQ(GameLightingController::Instance(), newer);
  game.World().DestroyImmediate(*second[0]);
  EXPECT_EQ(GameLightingController::Instance(), nullptr);
}

namespace {

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "MenuBGM" is listed twice with different clips, so the clip's name tells which entry was
    // taken. With playOnAwake off, the plays counted come from TryPlayBGM alone.
    auto created = Build(game, R"({"version": 1, "objects": [{"name": "BGM", "components": [
        {"type": "AudioSource", "playOnAwake": false, "music": true},
        {"type": "BGMManager", "audioSource": {"object": "BGM", "component": "AudioSource"}, "bgmDict": [
          {"key": "MenuBGM", "audio": {"asset": "audio/music_menu.wav"}},
          {"key": "Shore", "audio": {"asset": "audio/music_shore.wav"}},
          {"key": "MenuBGM", "audio": {"asset": "audio/music_storm.wav"}}]}]}]})");
    source = created[0]->GetComponent<engine::AudioSource>();
    music = created[0]->GetComponent<BGMManager>();
    silent = game.World().GetSubsystem<engine::Audio>()->Silent();
    ASSERT_NE(silent, nullptr);
  }
  // Counts since the game began, so the tests compare running totals rather than plays per call.
  size_t Plays() const {
    size_t n = 0;
    for (const auto& r : silent->Records()) n += r.action == engine::AudioAction::Play ? 1 : 0;
    return n;
  }

  GameWorld game;
  engine::AudioSource* source = nullptr;
  BGMManager* music = nullptr;
  engine::SilentAudioBackend* silent = nullptr;
};

}  // namespace

TEST_F(MusicTest, TheSameMusicIsNotRestartedUnlessAskedAndANewKeySwitches) {
  // The second argument asks for a restart of music already playing, the third sets looping.
  music->TryPlayBGM("MenuBGM", false, true);
  ASSERT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Clip()->Name(), "audio/music_menu.wav");  // the first of two equal keys
  EXPECT_TRUE(source->Loop());
  EXPECT_EQ(Plays(), 1u);

  music->TryPlayBGM("MenuBGM", false, false);
  EXPECT_EQ(Plays(), 1u);
  EXPECT_TRUE(source->Loop());  // unchanged when nothing restarts
  music->TryPlayBGM("MenuBGM", true, true);
  EXPECT_EQ(Plays(), 2u);

  // No restart is asked for, yet a different clip starts at once.
  music->TryPlayBGM("Shore", false, true);
  EXPECT_EQ(Plays(), 3u);
  EXPECT_EQ(source->Clip()->Name(), "audio/music_shore.wav");
  EXPECT_EQ(silent->Records().back().clip, "audio/music_shore.wav");

  source->Stop();
  music->TryPlayBGM("Shore", false, true);  // same clip, but it stopped: plays again
  EXPECT_EQ(Plays(), 4u);
}

TEST_F(MusicTest, AnUnknownKeyWarnsAndTheMusicGoesOnWhileAnEmptyKeyStopsIt) {
  music->TryPlayBGM("Shore", false, true);
  LogCapture log;
  music->TryPlayBGM("NoSuchMusic", false, true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchMusic"));
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->Clip()->Name(), "audio/music_shore.wav");

  // Looping is turned off here, and the call below passes false as well, so the true found at the
  // end can only come from the stop itself.
  source->SetLoop(false);
  music->TryPlayBGM("", false, false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(source->Clip());
  EXPECT_TRUE(source->Loop());
}
