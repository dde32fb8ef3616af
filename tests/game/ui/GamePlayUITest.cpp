// The level HUD in the game's own level: panels and the time scale they own, Escape and R, the
// token counter's fades, the touch layout of each character, pause on focus loss and in a phone's
// background, and the touch buttons driving the character's engines, by hand and from input
// scripts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Window.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/player/CharacterInput.h"
#include "game/player/EngineController.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GamePlayUI.h"
#include "tests/support/Contrast.h"
#include "tests/support/GameWorld.h"

namespace {

class GamePlayUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(1);  // start-up: the character spawns, the HUD subscribes and lays out
    hud = GamePlayUI::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(GameController::Instance(), nullptr);
  }

  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* o = game.World().FindByPath("GamePlayHUD/" + path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool Shows(const std::string& path) { return Object(path).ActiveInHierarchy(); }
  // Which of the three touch buttons show, as "ELR" with '-' for a hidden one.
  std::string TouchButtons() {
    return std::string(Shows("EngineButton") ? "E" : "-") + (Shows("LeftButton") ? "L" : "-") +
           (Shows("RightButton") ? "R" : "-");
  }
  void PressKey(engine::Key key) {
    ASSERT_TRUE(engine::HeadlessInput::PressKey(key));
    game.RunFrames(1);
  }
  // Where a HUD object is on the screen, as a pointer would touch it.
  engine::Vec2 CenterOf(const std::string& path) {
    game.World().GetSubsystem<engine::UISystem>()->UpdateLayout();
    return Object(path).GetComponent<engine::RectTransform>()->ScreenRect().Center();
  }

  GameWorld game;
  GamePlayUI* hud = nullptr;
};

TEST_F(GamePlayUITest, PanelsStopTimeAndContinueRunsItAgain) {
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(Shows("PauseButton"));
  hud->Pause();
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_FALSE(Shows("PauseButton"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  const uint64_t steps = engine::PhysicsWorld::Find()->StepCount();
  game.RunFrames(30);
  EXPECT_EQ(engine::PhysicsWorld::Find()->StepCount(), steps) << "no physics steps while paused";
  hud->Continue();
  EXPECT_FALSE(Shows("PausePanel"));
  EXPECT_TRUE(Shows("PauseButton"));
  EXPECT_EQ(engine::Time::TimeScale(), 1);

  // A slower game speed from the settings is what Continue goes back to.
  GameSettings::SetGameSpeedPercent(75);
  hud->Pause();
  hud->Continue();
  EXPECT_EQ(engine::Time::TimeScale(), 0.75f);

  hud->ShowWinPanel();
  EXPECT_TRUE(Shows("WinPanel"));
  EXPECT_FALSE(Shows("PauseButton"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
}

// Escape opens the pause panel over the lose panel; Continue then closes it but keeps time stopped,
// so the lost character does not fly on behind the lose panel. R restarts from the last save.
TEST_F(GamePlayUITest, EscapeOverTheLosePanelPausesAndContinueKeepsTimeStopped) {
  hud->ShowLosePanel();
  PressKey(engine::Key::Escape);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_TRUE(Shows("LosePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  hud->Continue();
  EXPECT_FALSE(Shows("PausePanel"));
  EXPECT_TRUE(Shows("LosePanel"));
  EXPECT_FALSE(Shows("PauseButton"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  const uint64_t steps = engine::PhysicsWorld::Find()->StepCount();
  game.RunFrames(10);
  EXPECT_EQ(engine::PhysicsWorld::Find()->StepCount(), steps);

  EXPECT_EQ(GameInstance::Instance()->StartLevelMode(), StartLevelMode::None);
  PressKey(engine::Key::R);
  EXPECT_EQ(GameInstance::Instance()->StartLevelMode(), StartLevelMode::ContinueSavedGame);
  EXPECT_EQ(game.World().ActiveSceneName(), "MainLevel01");
  EXPECT_NE(GamePlayUI::Instance(), hud) << "the level was loaded again";
  EXPECT_EQ(engine::Time::TimeScale(), 1) << "the old HUD's disable set time running";
}

TEST_F(GamePlayUITest, EscapeTogglesThePausePanelAsContinueDoes) {
  PressKey(engine::Key::Escape);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  game.RunFrames(1);  // the key comes up
  PressKey(engine::Key::Escape);
  EXPECT_FALSE(Shows("PausePanel"));
  EXPECT_TRUE(Shows("PauseButton"));
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(GamePlayUITest, RestartsOnROnlyWithTheLosePanel) {
  PressKey(engine::Key::R);
  hud->Pause();
  PressKey(engine::Key::R);
  hud->Continue();
  hud->ShowWinPanel();
  PressKey(engine::Key::R);
  EXPECT_EQ(GameInstance::Instance()->StartLevelMode(), StartLevelMode::None);
  EXPECT_EQ(GamePlayUI::Instance(), hud);
}

// The run clock at the top, as minutes, seconds and tenths, shown and hidden as the setting changes.
TEST_F(GamePlayUITest, TheRunTimerShowsTheRunClockWhileTheSettingAsksForIt) {
  const engine::UIText* clock = Object("RunTimer/Time").GetComponent<engine::UIText>();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(Shows("RunTimer")) << "on by default";
  struct Case {
    float added;
    const char* shown;
  };
  // A frame of play (a 60th of a second) passes before each reading.
  const Case cases[] = {{754.3f, "12:34.3"}, {5.6f, "12:39.9"}, {3600.0f, "72:39.9"}};
  for (const Case& c : cases) {
    GameInstance::Instance()->AddRunSeconds(c.added);
    game.RunFrames(1);
    EXPECT_EQ(clock->Text(), c.shown);
  }
  GameSettings::SetRunTimerMode(GameSettings::RunTimer::Off);
  game.RunFrames(1);
  EXPECT_FALSE(Shows("RunTimer"));
  GameSettings::SetRunTimerMode(GameSettings::RunTimer::Total);
  game.RunFrames(1);
  EXPECT_TRUE(Shows("RunTimer"));
}

TEST_F(GamePlayUITest, TimeRunsAgainWhenTheLevelUnloads) {
  hud->ShowLosePanel();
  hud->GoToMenu();
  game.RunFrames(1);
  EXPECT_EQ(game.World().ActiveSceneName(), "Menu");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(GamePlayUITest, LosingTheFocusWhilePlayingPausesAndComingBackDoesNotResume) {
  engine::Window::ReportFocus(false);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  engine::Window::ReportFocus(true);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);

  // Over the lose panel time stands still already; the pause panel does not cover it.
  hud->Continue();
  hud->ShowLosePanel();
  engine::Window::ReportFocus(false);
  EXPECT_FALSE(Shows("PausePanel"));
}

// A phone's life cycle, as SDL events: the background pauses and writes a save that failed before;
// coming back shows the pause panel and never resumes, even when something resumed meanwhile.
TEST_F(GamePlayUITest, ThePhonesBackgroundPausesWritesThePendingSaveAndComesBackPaused) {
  engine::AppLifecycle::Reset();
  auto push = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  const std::filesystem::path file = std::filesystem::path(game.DataDir()) / "GameSave.json";
  GameInstance& instance = *GameInstance::Instance();
  std::filesystem::create_directories(file);  // a folder in the save's place: the write fails
  EXPECT_FALSE(instance.SaveToFile());
  EXPECT_TRUE(instance.SavePending());
  std::filesystem::remove(file);

  push(SDL_APP_WILLENTERBACKGROUND);
  push(SDL_APP_DIDENTERBACKGROUND);
  game.RunFrames(1);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the save was written before the background";
  EXPECT_FALSE(instance.SavePending());

  hud->Continue();
  push(SDL_APP_DIDENTERFOREGROUND);
  game.RunFrames(3);
  EXPECT_TRUE(Shows("PausePanel"));
  EXPECT_EQ(engine::Time::TimeScale(), 0);
  EXPECT_FALSE(engine::AppLifecycle::InBackground());
}

// Two token changes a second apart: the newest total shows at once, and each change runs its own
// fade in, wait and fade out, so the older sequence's fade out hides the counter at 4 s.
TEST_F(GamePlayUITest, TokenChangesShowTheNewTotalAndTheirFadesOverlap) {
  engine::CanvasGroup& group = *Object("TokenCounter").GetComponent<engine::CanvasGroup>();
  const engine::UIText& text = *Object("TokenCounter/Count").GetComponent<engine::UIText>();
  Object("TokenCounter").SetActive(false);
  const size_t before = engine::Tweens::Current()->ActiveCount();
  GameController::Instance()->SetToken(3);
  EXPECT_EQ(text.Text(), "3");
  EXPECT_TRUE(Object("TokenCounter").ActiveSelf());
  game.RunFrames(30);  // 0.5 s
  EXPECT_NEAR(group.Alpha(), 1, 1e-4);
  game.RunFrames(30);
  GameController::Instance()->SetToken(1);
  EXPECT_EQ(text.Text(), "1");
  EXPECT_EQ(engine::Tweens::Current()->ActiveCount(), before + 2);
  game.RunFrames(150);  // 3.5 s: the first sequence starts fading out
  EXPECT_NEAR(group.Alpha(), 1, 1e-4);
  game.RunFrames(15);
  EXPECT_NEAR(group.Alpha(), 0.5f, 0.02f);
  game.RunFrames(15);  // 4 s: the first is done; the second still waits
  EXPECT_NEAR(group.Alpha(), 0, 1e-4);
  EXPECT_EQ(engine::Tweens::Current()->ActiveCount(), before + 1);
  game.RunFrames(60);
  EXPECT_EQ(engine::Tweens::Current()->ActiveCount(), before);
  EXPECT_NEAR(group.Alpha(), 0, 1e-4);
  EXPECT_TRUE(Object("TokenCounter").ActiveSelf()) << "the counter stays active at alpha 0";
}

TEST_F(GamePlayUITest, EachCharacterShowsItsTouchLayout) {
  EXPECT_EQ(TouchButtons(), "E--");
  GameController::Instance()->SwitchCharacterImmediately("Double01");
  EXPECT_EQ(TouchButtons(), "-LR");
  GameController::Instance()->SwitchCharacterImmediately("Single01");
  EXPECT_EQ(TouchButtons(), "E--");

  // A layout that lists some buttons leaves the others as the last layout set them.
  hud->inputLayouts[1].buttonsEnable.erase(hud->inputLayouts[1].buttonsEnable.begin());
  GameController::Instance()->SwitchCharacterImmediately("Double01");
  EXPECT_EQ(TouchButtons(), "ELR");

  // A character whose layout the HUD does not know keeps the buttons as they were.
  GameController::Instance()->SwitchCharacterImmediately("Single01");
  EXPECT_EQ(TouchButtons(), "E--");
  hud->inputLayouts.erase(hud->inputLayouts.begin() + 1);
  GameController::Instance()->SwitchCharacterImmediately("Double01");
  EXPECT_EQ(TouchButtons(), "E--");
}

// A key or pad press hides the touch buttons; a touch brings back the current character's layout,
// and a character switch while they are hidden leaves them hidden.
TEST_F(GamePlayUITest, TouchButtonsHideForKeysAndComeBackOnATouch) {
  ASSERT_TRUE(engine::HeadlessInput::PressButton("EngineAll"));
  game.RunFrames(1);
  EXPECT_EQ(TouchButtons(), "---");
  GameController::Instance()->SwitchCharacterImmediately("Double01");
  EXPECT_EQ(TouchButtons(), "---");
  ASSERT_TRUE(engine::HeadlessInput::PointerDown(1, {20, 20}));
  game.RunFrames(1);
  EXPECT_EQ(TouchButtons(), "-LR");
  EXPECT_TRUE(hud->TouchButtonsShown());
  // One engine's own button of the character played now hides them too.
  ASSERT_TRUE(engine::HeadlessInput::PressButton("Engine1"));
  game.RunFrames(1);
  EXPECT_EQ(TouchButtons(), "---");
}

// The counter stays on screen with the goal; sparks taken since the last flag are marked until a
// flag keeps them or the level ends.
TEST_F(GamePlayUITest, TheSparkCounterShowsTheGoalAndTheSparksNotKeptYet) {
  const engine::UIText& count = *Object("SparkCounter/Count").GetComponent<engine::UIText>();
  const engine::UIText& unkept = *Object("SparkCounter/Unkept").GetComponent<engine::UIText>();
  EXPECT_EQ(count.Text(), "0/10 · 6 relight the lamp");
  EXPECT_FALSE(Shows("SparkCounter/Unkept"));
  GameController::Instance()->SetToken(3);
  game.RunFrames(1);
  EXPECT_EQ(count.Text(), "3/10 · 6 relight the lamp");
  EXPECT_TRUE(Shows("SparkCounter/Unkept"));
  EXPECT_EQ(unkept.Text(), "3 not kept until the next flag");
  GameInstance::Instance()->GameSave()->CurrentValue()->tokenNumber = 2;  // a flag kept two
  game.RunFrames(1);
  EXPECT_EQ(unkept.Text(), "1 not kept until the next flag");
  GameInstance::Instance()->GameSave()->CurrentValue()->tokenNumber = 3;
  game.RunFrames(1);
  EXPECT_FALSE(Shows("SparkCounter/Unkept"));
  EXPECT_TRUE(Shows("SparkCounter")) << "the counter itself never hides";
  // At the end of the level there is no restart left to lose sparks to.
  GameController::Instance()->SetToken(5);
  game.RunFrames(1);
  EXPECT_TRUE(Shows("SparkCounter/Unkept"));
  GameController::Instance()->EndLevel();
  game.RunFrames(1);
  EXPECT_FALSE(Shows("SparkCounter/Unkept"));
  EXPECT_EQ(count.Text(), "5/10 · 6 relight the lamp");
}

// The two endings' panels tell themselves apart at a glance: the lesser one is dimmer than the
// good one, each keeps its text readable (4.5:1 over the box, the dimmed scene showing through
// it at its brightest), and a good ending after a lesser one has its own colour back.
TEST_F(GamePlayUITest, TheLesserEndingsPanelIsDimmerAndBothStayReadable) {
  const engine::UIImage& box = *Object("WinPanel/Box").GetComponent<engine::UIImage>();
  auto backdrop = [&] {
    // Over the panel's 60 % black veil, the scene is at most 0.4 white.
    const engine::Color c = box.color;
    return Luminance(c.r * c.a + 0.4 * (1 - c.a), c.g * c.a + 0.4 * (1 - c.a), c.b * c.a + 0.4 * (1 - c.a));
  };
  std::vector<double> shown;
  for (const bool good : {false, true}) {
    SCOPED_TRACE(good ? "good ending" : "lesser ending");
    hud->ShowEndPanel(good ? "You made it!" : "The lamp only flickers", good);
    ASSERT_TRUE(Shows("WinPanel"));
    shown.push_back(backdrop());
    for (const char* text : {"WinPanel/Box/Title", "WinPanel/Box/Stats", "WinPanel/Box/Splits"}) {
      const engine::Color c = Object(text).GetComponent<engine::UIText>()->color;
      EXPECT_GE(ContrastRatio(Luminance(c.r, c.g, c.b), shown.back()), 4.5) << text;
    }
  }
  EXPECT_LT(shown[0] * 1.2, shown[1]) << "the lesser panel is visibly dimmer";
}

// A finger on the HUD's engine button: the input pass of that frame requests the shot, and the
// next physics step fires it.
TEST_F(GamePlayUITest, AScriptedTouchOnTheEngineButtonFiresAtTheNextPhysicsStep) {
  PlayerCharacter* character = GameController::Instance()->PlayerCharacter();
  EngineController* engine = character->Engines()[0].Get();
  std::vector<uint64_t> shotSteps;
  engine->onShootOnce.AddListener(
      [&](engine::Vec2) { shotSteps.push_back(engine::PhysicsWorld::Find()->StepCount()); });
  game.RunFrames(60);  // the engine is ready long since
  const engine::Vec2 at = CenterOf("EngineButton");
  std::string script =
      "65 pointer 1 down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n66 pointer 1 up\n";
  std::string error;
  std::optional<engine::InputScript> parsed = engine::InputScript::Parse(script, "touch.txt", error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(game.World().GetSubsystem<engine::Input>()->Play(std::move(*parsed)), "");
  while (engine::Time::FrameCount() < 65) game.RunFrames(1);
  EXPECT_TRUE(engine->WillShootNext()) << "requested by the pass of the touch's frame";
  const uint64_t stepsAtTouch = engine::PhysicsWorld::Find()->StepCount();
  EXPECT_TRUE(shotSteps.empty());
  game.RunFrames(2);
  ASSERT_EQ(shotSteps.size(), 1u);
  EXPECT_EQ(shotSteps[0], stepsAtTouch) << "fired in the first step after the touch";
  for (const auto& r : engine::Audio::Current()->Silent()->Records())
    EXPECT_NE(r.clip, "audio/click.wav") << "a control of the game makes its own sound, not a click";
}

// A finger held on one touch button while another lifts: each button presses its own names, and the
// one held keeps the engine firing with continuous shooting.
TEST_F(GamePlayUITest, TwoFingersHoldTheTwoButtonsOfDouble01) {
  GameController::Instance()->SwitchCharacterImmediately("Double01");
  game.RunFrames(60);
  PlayerCharacter* character = GameController::Instance()->PlayerCharacter();
  ASSERT_EQ(character->CharacterId(), "Double01");
  int shots[2] = {0, 0};
  for (int i = 0; i < 2; ++i)
    character->Engines()[static_cast<size_t>(i)]->onShootOnce.AddListener(
        [&shots, i](engine::Vec2) { ++shots[i]; });
  ASSERT_TRUE(engine::HeadlessInput::PointerDown(1, CenterOf("LeftButton")));
  ASSERT_TRUE(engine::HeadlessInput::PointerDown(2, CenterOf("RightButton")));
  game.RunFrames(2);
  EXPECT_EQ(shots[0], 1);
  EXPECT_EQ(shots[1], 1);
  CharacterInput* input = character->GetComponent<CharacterInput>();
  EXPECT_TRUE(input->GetButton("Engine0"));
  EXPECT_TRUE(input->GetButton("Engine1"));
  ASSERT_TRUE(engine::HeadlessInput::PointerUp(1));
  game.RunFrames(120);  // two seconds held: the right engine fires whenever it is ready again
  EXPECT_FALSE(input->GetButton("Engine0"));
  EXPECT_EQ(shots[0], 1);
  EXPECT_GT(shots[1], 3);
}

}  // namespace

// Every text of the panels and touch buttons fits inside its button (or its panel's box) on a
// desktop window and on a phone held either way, the canvas scaled from the reference resolution.
TEST(GamePlayUILayoutTest, EveryTextFitsInsideItsButtonAtDesktopAndPhoneSizes) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1280, 720}, Size{2400, 1080}, Size{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    GameWorld game(size.width, size.height);
    ASSERT_TRUE(game.LoadScene("MainLevel01"));
    game.RunFrames(1);
    for (const char* shown :
         {"PausePanel", "WinPanel", "LosePanel", "EngineButton", "LeftButton", "RightButton"})
      game.World().FindByPath(std::string("GamePlayHUD/") + shown)->SetActive(true);
    game.RunFrames(1);  // drawn: the texts are rendered at this size

    const engine::UIRect screen{{0, 0}, {static_cast<float>(size.width), static_cast<float>(size.height)}};
    int checked = 0;
    for (engine::UIText* text : game.World().FindObjectsOfType<engine::UIText>()) {
      engine::Transform* owner = text->GetTransform().Parent();
      if (!owner || text->Text().empty()) continue;
      const engine::UIRect rect = text->GetComponent<engine::RectTransform>()->ScreenRect();
      const engine::UIRect box = owner->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect();
      const engine::Vec2 drawn = text->RenderedSize();
      const std::string what = owner->GetGameObject().Name() + "/" + text->GetGameObject().Name();
      EXPECT_GT(drawn.x, 0) << what;
      // Centred in its rect, which lies inside the box, which lies on the screen.
      EXPECT_LE(drawn.x, rect.Size().x + 0.5f) << what;
      EXPECT_LE(drawn.y, rect.Size().y + 0.5f) << what;
      for (const auto& [inner, outer] : {std::pair{rect, box}, std::pair{box, screen}}) {
        EXPECT_GE(inner.min.x, outer.min.x - 0.5f) << what;
        EXPECT_GE(inner.min.y, outer.min.y - 0.5f) << what;
        EXPECT_LE(inner.max.x, outer.max.x + 0.5f) << what;
        EXPECT_LE(inner.max.y, outer.max.y + 0.5f) << what;
      }
      // A button's label at least as large as a finger's text should be: 18 px.
      EXPECT_GE(drawn.y, 18) << what;
      ++checked;
    }
    EXPECT_GE(checked, 17);
  }
}

TEST(GamePlayUIGameSpeedTest, ALevelRunsAtThePlayersChosenGameSpeedAndTheMenuAtNormalSpeed) {
  GameWorld game;
  GameSettings::SetGameSpeedPercent(50);
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
  GamePlayUI::Instance()->Pause();
  GamePlayUI::Instance()->Continue();
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
  GamePlayUI::Instance()->GoToMenu();
  game.RunFrames(1);
  EXPECT_EQ(game.World().ActiveSceneName(), "Menu");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  GameSettings::SetGameSpeedPercent(100);
}
