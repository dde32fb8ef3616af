// The character's input pass: touch presses and named buttons become shot requests on its engines,
// once per press or every frame while held, and held requests reach every physics step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "game/player/CharacterInput.h"
#include "game/player/EngineController.h"
#include "game/player/EngineData.h"
#include "game/player/PlayerCharacter.h"
#include "tests/support/GameWorld.h"

namespace {

// Two engines; the input names three buttons, so the last one has no engine.
constexpr const char* kCraft = R"({"version": 1, "objects": [
  {"name": "Craft", "tag": "Player", "components": [
    {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0},
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "PlayerCharacter", "engines": [{"object": "Craft/E0"}, {"object": "Craft/E1"}]},
    {"type": "CharacterInput", "shootButtons": ["Engine0", "Engine1", "Engine2"],
     "shootAllButton": "EngineAll", "touchInputLayoutID": "Double"}],
   "children": [
    {"name": "E0", "components": [{"type": "EngineController", "effectedParent": {"object": "Craft"},
       "forceTransform": {"object": "Craft/E0"}, "engineAudio": {"object": "Craft"}}]},
    {"name": "E1", "components": [{"type": "EngineController", "effectedParent": {"object": "Craft"},
       "forceTransform": {"object": "Craft/E1"}, "engineAudio": {"object": "Craft"}}]}]}]})";

// A headless game world with the craft in it.
struct CraftWorld {
  CraftWorld() {
    std::vector<engine::GameObject*> created;
    std::string error;
    EXPECT_TRUE(engine::SceneLoader::BuildSceneFromText(kCraft, "craft.json", created, error)) << error;
    game.World().WakeObjects(created);
    input = game.World().FindByPath("Craft")->GetComponent<CharacterInput>();
    tuning->shootClip = engine::AssetRef<engine::AudioClip>(engine::AudioClip::Load("audio/puff.wav"));
    for (const char* path : {"Craft/E0", "Craft/E1"}) {
      EngineController* e = game.World().FindByPath(path)->GetComponent<EngineController>();
      e->engineData = engine::AssetRef<EngineData>(tuning);
      e->onShootOnce.AddListener([this, i = engines.size()](engine::Vec2) { ++shots[i]; });
      engines.push_back(e);
    }
  }

  // Runs one frame of one physics step and says which engines the frame's input pass requested
  // ("10": engine 0 only). The step at the start of the frame consumed the previous requests.
  std::string Frame() {
    game.World().RunFrame(engine::Time::FixedDeltaTime());
    return std::string(engines[0]->WillShootNext() ? "1" : "0") + (engines[1]->WillShootNext() ? "1" : "0");
  }

  GameWorld game;
  std::shared_ptr<EngineData> tuning = std::make_shared<EngineData>();
  CharacterInput* input = nullptr;
  std::vector<EngineController*> engines;
  int shots[2] = {0, 0};
};

class CharacterInputTest : public ::testing::Test, protected CraftWorld {};

TEST_F(CharacterInputTest, TouchPressesAndNamedButtonsRequestShotsAsThePressesSay) {
  struct Case {
    const char* name;
    bool continuous;
    // What happens before each frame: "+Name"/"-Name" touch press/release, "K+Name"/"K-Name" the
    // named input button held/released as a key would.
    std::vector<std::vector<std::string>> before;
    std::vector<std::string> requested;  // per frame, as Frame() reports
  };
  const std::vector<Case> cases = {
      {"a touch down and up within one frame still requests once",
       false,
       {{"+Engine0", "-Engine0"}, {}, {}},
       {"10", "00", "00"}},
      {"held without continuous shooting: one request",
       false,
       {{"+Engine0"}, {}, {}, {}, {"-Engine0"}},
       {"10", "00", "00", "00", "00"}},
      {"held with continuous shooting: a request every frame",
       true,
       {{"+Engine0"}, {}, {}, {"-Engine0"}, {}},
       {"10", "10", "10", "00", "00"}},
      {"a touch on a name already held by a key sets no down flag",
       false,
       {{"K+Engine1"}, {"+Engine1"}, {}, {"-Engine1", "K-Engine1"}},
       {"01", "00", "00", "00"}},
      {"two controls on one name: releasing either releases the name",
       true,
       {{"+Engine0"}, {"+Engine0"}, {"-Engine0"}, {}},
       {"10", "10", "00", "00"}},
      {"one control for two engines requests both in one pass",
       false,
       {{"+Engine0", "+Engine1"}, {"-Engine0", "-Engine1"}},
       {"11", "00"}},
      {"a name past the engine list requests nothing",
       true,
       {{"+Engine2"}, {}, {"-Engine2"}},
       {"00", "00", "00"}},
      {"the fire-all name requests every engine",
       false,
       {{"K+EngineAll"}, {}, {"K-EngineAll"}},
       {"11", "00", "00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input->allowContinuousShoot = c.continuous;
    std::vector<std::string> seen;
    for (const auto& actions : c.before) {
      for (const std::string& a : actions) {
        if (a.starts_with("K+")) {
          EXPECT_TRUE(engine::HeadlessInput::HoldButton(a.substr(2)));
        } else if (a.starts_with("K-")) {
          EXPECT_TRUE(engine::HeadlessInput::ReleaseButton(a.substr(2)));
        } else {
          input->SetButtonPressed(a.substr(1), a[0] == '+');
        }
      }
      seen.push_back(Frame());
    }
    EXPECT_EQ(seen, c.requested);
    // Settle before the next case: nothing held, nothing pending.
    for (int i = 0; i < 3; ++i) (void)Frame();
  }
}

// Touch and keys press the same named button: one state, read the same way by every reader.
TEST_F(CharacterInputTest, TouchAndKeysShareTheNamedButtonsState) {
  input->SetButtonPressed("Engine0", true);
  EXPECT_FALSE(engine::Input::GetButton("Engine0")) << "a report between frames counts from the next";
  (void)Frame();
  EXPECT_TRUE(engine::Input::GetButtonDown("Engine0"));
  EXPECT_TRUE(input->GetButton("Engine0"));
  EXPECT_TRUE(engine::HeadlessInput::HoldButton("Engine0"));
  (void)Frame();
  input->SetButtonPressed("Engine0", false);
  (void)Frame();
  EXPECT_TRUE(input->GetButton("Engine0")) << "the key still holds the button the touch let go";
  EXPECT_FALSE(input->GetButtonDown("Engine0"));
  EXPECT_TRUE(engine::HeadlessInput::ReleaseButton("Engine0"));
  (void)Frame();
  EXPECT_TRUE(engine::Input::GetButtonUp("Engine0"));
  EXPECT_EQ(input->touchInputLayoutID, "Double");
}

// Holding a continuous-fire button for one second fires the same shots at any frame rate: every
// physics step of a frame gets the held request, also when a slow frame holds several steps.
// The first frame, from one second on, whose span holds a physics step boundary (not at its end).
int FirstFrameWithAStepAfterOneSecond(int fps) {
  constexpr double kStep = 0.02;
  for (int n = fps + 1;; ++n) {
    const double start = (n - 1) / static_cast<double>(fps), end = n / static_cast<double>(fps);
    if (std::floor(end / kStep - 1e-6) > std::floor(start / kStep + 1e-6)) return n;
  }
}

// Holding a continuous-fire button for one second fires the same shots at any frame rate: every
// physics step of a frame gets the held request, also when a slow frame holds several steps.
TEST(CharacterInputFrameRateTest, HoldingOneSecondFiresTheSameShotsAtAnyFrameRate) {
  struct Case {
    int spacing;  // minFixedUpdateBetweenShoots
    int shots;    // 50 physics steps of 0.02 s in the second; a shot in every (spacing + 1)th
  };
  for (const Case& c : {Case{0, 50}, Case{2, 17}}) {
    for (const int fps : {25, 60, 144}) {
      SCOPED_TRACE("spacing " + std::to_string(c.spacing) + " at " + std::to_string(fps) + " fps");
      CraftWorld w;
      w.input->allowContinuousShoot = true;
      w.tuning->minFixedUpdateBetweenShoots = c.spacing;
      const float delta = 1.0f / static_cast<float>(fps);
      // A second of idle first, so every engine is ready. The hold starts in a frame that has a
      // physics step, so the frame of its release has one too: otherwise the last frame's request
      // would wait for the next step, one more shot at some rates and not at others.
      w.game.RunFrames(FirstFrameWithAStepAfterOneSecond(fps) - 1, delta);
      ASSERT_TRUE(engine::HeadlessInput::PressButton("Engine0", fps));
      w.game.RunFrames(2 * fps, delta);
      EXPECT_EQ(w.shots[0], c.shots);
      EXPECT_EQ(w.shots[1], 0);
    }
  }
}

}  // namespace
