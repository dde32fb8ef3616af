// The menu scene as a player meets it: Continue only with a saved game, the menu music, and the
// consent panel until the policy is accepted, remembered across starts; the art on every screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Preferences.h"
#include "engine/input/HeadlessInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"
#include "game/core/BGMManager.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PrivacyPanel.h"
#include "game/ui/SettingsPanel.h"
#include "tests/support/GameWorld.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Drives the real menu scene from the outside: a test may first put a save file or a preference in
// place, then OpenMenu starts the menu, and the test calls the panels' handlers or presses
// headless buttons. Results are read back from which scene objects are shown, the stored
// preferences, the log and the active scene's name. Whatever a start should find has to be written
// before OpenMenu, since that is where the preferences are read again and the scene is built.
class MenuTest : public ::testing::Test {
 protected:
  // Calling this again in one test stands for a second start of the game. The preferences are
  // reloaded before the scene, so its components see what is in the file and not what is left in
  // memory. A failed ASSERT here leaves only this helper, and the test goes on.
  void OpenMenu() {
    engine::Preferences::Reload();  // as a new start reads the file
    ASSERT_TRUE(game.LoadScene("Menu"));
    game.RunFrames(2);
  }
  // False means either switched off, by itself or through a parent, or not found at all. Every
  // path that these tests expect to be hidden is also expected to be shown somewhere, so a renamed
  // object still makes a test fail.
  bool Shown(const char* path) {
    engine::GameObject* object = game.World().FindByPath(path);
    return object && object->ActiveInHierarchy();
  }
  // Looked up anew on each call, because OpenMenu loads the scene again and a reference kept from
  // before would belong to the old one. The menu scene has to be loaded, as the result of the
  // lookup is used without a null check.
  PrivacyPanel& Privacy() { return *game.World().FindByPath("Menu")->GetComponent<PrivacyPanel>(); }
  MenuUI& Menu() { return *game.World().FindByPath("Menu")->GetComponent<MenuUI>(); }
  // Writes the file directly and does not touch a save that the game already holds in memory.
  void WriteCheckpointSave() {
    ASSERT_TRUE(engine::Files::WriteAll(game.DataDir() + "/GameSave.json",
                                        R"({"savedPosition": [4, 7, 0], "savedRotation": [0, 0, 0, 1],
        "savedPlayerCharacterId": "Single01", "tokenNumber": 2, "chapter": 0,
        "allowContinuousShoot": false, "occuredEvents": []})"));
  }

  // GoogleTest builds a new fixture for each test, so each one begins with its own world.
  GameWorld game;
};

}  // namespace

TEST_F(MenuTest, TheFirstRunHidesContinueShowsTheConsentPanelAndPlaysTheMenuMusic) {
  OpenMenu();
  EXPECT_FALSE(Shown("Canvas/Buttons/Continue"));
  EXPECT_TRUE(Shown("Canvas/Buttons/New Game"));
  EXPECT_TRUE(Shown("Canvas/Consent"));
  engine::AudioSource* music = GameInstance::Instance()->BGMManager()->AudioSource();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Clip()->Name(), "audio/music_menu.wav");
  EXPECT_TRUE(music->Loop());
}

TEST_F(MenuTest, ContinueAppearsAfterACheckpointButNotAfterANewGameWithoutOne) {
  WriteCheckpointSave();
  OpenMenu();
  EXPECT_TRUE(Shown("Canvas/Buttons/Continue"));
  // Over a saved game New Game asks first; keeping the save changes nothing.
  Menu().StartNewGameClicked();
  // Asking alone must not leave the menu: after this frame the question is up and the scene is
  // still the same.
  game.RunFrames(1);
  EXPECT_TRUE(Shown("Canvas/New Game Question"));
  EXPECT_EQ(game.World().ActiveSceneName(), "Menu");
  Menu().CancelNewGame();
  EXPECT_FALSE(Shown("Canvas/New Game Question"));
  EXPECT_TRUE(GameInstance::Instance()->GameSave()->CurrentValue()->HasValidSave());
  Menu().StartNewGameClicked();
  Menu().ConfirmNewGame();  // resets and writes the save, then loads the level
  game.RunFrames(1);
  EXPECT_EQ(game.World().ActiveSceneName(), "MainLevel01");
  // Continue is gone although the file was there before, so confirming has really replaced the
  // checkpoint and not only loaded the level.
  OpenMenu();
  EXPECT_FALSE(Shown("Canvas/Buttons/Continue"));

  WriteCheckpointSave();
  // The instance still holds the save that New Game reset, so the file written by hand has to be
  // loaded into it before the menu opens.
  GameInstance::Instance()->GameSave()->Load();
  OpenMenu();
  EXPECT_TRUE(Shown("Canvas/Buttons/Continue"));
  Menu().ContinueClicked();
  game.RunFrames(1);
  EXPECT_EQ(game.World().ActiveSceneName(), "MainLevel01");
  // Both ways into the level load the same scene; only this mode tells a continued game from a new
  // one.
  EXPECT_EQ(GameInstance::Instance()->StartLevelMode(), StartLevelMode::ContinueSavedGame);
}

TEST_F(MenuTest, AcceptingIsRememberedAcrossStartsAndThePanelCanBeOpenedAgain) {
  OpenMenu();
  Privacy().AcceptPrivacy();
  EXPECT_FALSE(Shown("Canvas/Consent"));
  EXPECT_EQ(engine::Preferences::GetInt(PrivacyPanel::ConfirmedPrivacyPolicyPlayerPref), 1);
  // Written at once: a fresh read of the file has it.
  engine::Preferences::Reload();
  // The key is spelled out here on purpose of the check: if the constant's text changed,
  // acceptances already stored under this name would no longer be found.
  EXPECT_EQ(engine::Preferences::GetInt("_ConfirmedPrivacyPolicy_"), 1);

  OpenMenu();
  EXPECT_FALSE(Shown("Canvas/Consent"));
  Privacy().OpenPrivacyPanel();
  EXPECT_TRUE(Shown("Canvas/Consent"));
  Privacy().AcceptPrivacy();
  // Accepting a second time leaves the stored value at 1, and nothing on this path asks the game
  // to quit.
  EXPECT_EQ(engine::Preferences::GetInt(PrivacyPanel::ConfirmedPrivacyPolicyPlayerPref), 1);
  EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(MenuTest, RejectingClosesTheGameAndTheNextStartAsksAgain) {
  OpenMenu();
  Privacy().RejectPrivacy();
  // A refusal is stored as -1, apart from the 1 of an acceptance, and the next start shows the
  // panel for it just as it does on a first run.
  EXPECT_EQ(engine::Preferences::GetInt(PrivacyPanel::ConfirmedPrivacyPolicyPlayerPref), -1);
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The quit request outlives the scene. Left set, it would make the last check of this test fail.
  engine::Application::ClearQuit();
  OpenMenu();
  EXPECT_TRUE(Shown("Canvas/Consent"));

  // Set after the second OpenMenu, because the new scene brings a new component with its own
  // value.
  Privacy().quitGameIfRejected = false;
  Privacy().RejectPrivacy();
  EXPECT_FALSE(engine::Application::QuitRequested());
}

TEST_F(MenuTest, OnlyAWebAddressIsHandedToTheSystem) {
  OpenMenu();
  LogCapture log;
  Privacy().privacyUrl = "file:///etc/passwd";
  Privacy().OpenPrivacyUrl();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "only http and https"));
  EXPECT_FALSE(log.Contains("not opening"));
  // Emptied between the two addresses, so the check below can be met only by what the second call
  // logs.
  log.Clear();
  Privacy().privacyUrl = "https://nozzle.example/privacy";
  Privacy().OpenPrivacyUrl();
  EXPECT_TRUE(log.Contains("https://nozzle.example/privacy"));
}

// No web address ships: "Read the policy" shows the policy the game carries, and Back closes it.
TEST_F(MenuTest, ReadThePolicyShowsTheShippedTextInTheGame) {
  OpenMenu();
  EXPECT_EQ(Privacy().privacyUrl, "");
  Privacy().ShowPolicy();
  EXPECT_TRUE(Shown("Canvas/Policy"));
  const std::string text =
      game.World().FindByPath("Canvas/Policy/Panel/Body")->GetComponent<engine::UIText>()->Text();
  // Ties the test to one phrase of the shipped policy; rewording that phrase means changing it
  // here as well.
  EXPECT_NE(text.find("sends nothing over the network"), std::string::npos) << text;
  Privacy().ClosePolicy();
  EXPECT_FALSE(Shown("Canvas/Policy"));
  // Reading the policy is not an answer: the consent panel is still waiting once the text is
  // closed.
  EXPECT_TRUE(Shown("Canvas/Consent"));

  LogCapture log;
  Privacy().policyFile = "resources/no-such-policy.txt";
  Privacy().ShowPolicy();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-policy.txt"));
  // The body held the real policy a moment ago, so this also shows that a failed read replaces the
  // old text with a message for the player.
  EXPECT_NE(game.World().FindByPath("Canvas/Policy/Panel/Body")->GetComponent<engine::UIText>()->Text().find(
                "could not be read"),
            std::string::npos);
}

TEST_F(MenuTest, TheKeyboardOrAGamepadMovesThroughTheButtonsThatCanBeReachedAndClicks) {
  OpenMenu();
  auto* ui = game.World().GetSubsystem<engine::UISystem>();
  auto press = [this](const char* name) {
    ASSERT_TRUE(engine::HeadlessInput::PressButton(name));
    game.RunFrames(2);
  };
  // No selection gives an empty name, so a comparison fails with a readable message instead of
  // using a null button.
  auto selected = [ui]() -> std::string {
    engine::UIButton* b = ui->Selected();
    return b ? b->GetGameObject().Name() : "";
  };
  // The consent panel covers the menu: only its own buttons can be reached, Accept offered first.
  EXPECT_EQ(selected(), "Accept");
  // The ring is Read, Accept, Reject. Two steps forward from Accept give Reject and then Read; two
  // steps back from Read give Reject and then Accept, so it wraps in both directions.
  press("UINext");
  EXPECT_EQ(selected(), "Reject");
  press("UINext");
  EXPECT_EQ(selected(), "Read");  // round again
  press("UIPrevious");
  press("UIPrevious");
  EXPECT_EQ(selected(), "Accept");
  auto* silent = engine::Audio::Current()->Silent();
  ASSERT_NE(silent, nullptr);
  // Earlier sounds are dropped so that the last record can only come from the press that follows.
  silent->ClearRecords();
  press("UISubmit");
  EXPECT_FALSE(Shown("Canvas/Consent"));
  ASSERT_FALSE(silent->Records().empty());
  EXPECT_EQ(silent->Records().back().clip, "audio/click.wav") << "a menu button clicks";
  EXPECT_EQ(engine::Preferences::GetInt(PrivacyPanel::ConfirmedPrivacyPolicyPlayerPref), 1);

  // Now the menu itself, without Continue (no save): New Game is highlighted without a Tab.
  EXPECT_EQ(selected(), "New Game");
  // With no saved game there is nothing to lose, so New Game loads the level without asking first.
  press("UISubmit");
  game.RunFrames(1);
  EXPECT_EQ(game.World().ActiveSceneName(), "MainLevel01");
}

TEST_F(MenuTest, WithASaveContinueIsHighlightedFromTheStart) {
  WriteCheckpointSave();
  // Without a stored acceptance the consent panel would cover the menu and take the highlight.
  // OpenMenu reloads the preferences, so the value has to be in the file by then.
  engine::Preferences::SetInt(PrivacyPanel::ConfirmedPrivacyPolicyPlayerPref, 1);
  OpenMenu();
  engine::UIButton* selected = game.World().GetSubsystem<engine::UISystem>()->Selected();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetGameObject().Name(), "Continue");
}

TEST_F(MenuTest, SettingsAreKeptInThePreferencesAtOnceAndShownOnThePanel) {
  OpenMenu();
  Privacy().AcceptPrivacy();
  // This reference may be kept, as the scene is not loaded again within this test. The panel is
  // found by its path even while it is hidden.
  SettingsPanel& settings = *game.World().FindByPath("Canvas/Settings")->GetComponent<SettingsPanel>();
  EXPECT_FALSE(Shown("Canvas/Settings"));
  settings.Open();
  EXPECT_TRUE(Shown("Canvas/Settings"));
  auto label = [this](const char* path) {
    return game.World()
        .FindByPath(std::string("Canvas/Settings/Panel/") + path)
        ->GetComponent<engine::UIText>()
        ->Text();
  };
  for (int i = 0; i < 3; ++i) settings.MusicVolumeDown();
  settings.EffectsVolumeDown();
  // One step down and fifteen up would go past the top if the value were not held at 100.
  for (int i = 0; i < 15; ++i) settings.EffectsVolumeUp();  // stops at 100 %
  settings.CycleGameSpeed();
  settings.ToggleSkipStoryPages();
  EXPECT_EQ(label("Music Value"), "70 %");
  EXPECT_EQ(label("Effects Value"), "100 %");
  EXPECT_EQ(label("Game Speed Value/Label"), "75 %");
  EXPECT_EQ(label("Skip Story Value/Label"), "On");
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);  // the menu runs at normal speed

  engine::Preferences::Reload();  // what a new start reads
  EXPECT_EQ(engine::Preferences::GetInt("MusicVolume"), 70);
  EXPECT_EQ(engine::Preferences::GetInt("EffectsVolume"), 100);
  EXPECT_EQ(GameSettings::GameSpeedPercent(), 75);
  EXPECT_FLOAT_EQ(GameSettings::PlaySpeed(), 0.75f);
  EXPECT_TRUE(GameSettings::SkipStoryPages());
  // The speeds go round in three steps: the first call above went from 100 to 75, and two more
  // come back to 100.
  settings.CycleGameSpeed();
  settings.CycleGameSpeed();
  EXPECT_EQ(GameSettings::GameSpeedPercent(), 100);
  settings.Close();
  EXPECT_FALSE(Shown("Canvas/Settings"));
  engine::Time::SetTimeScale(1);
}

// The keeper, its sparks and the lighthouse lie whole inside the picture and clear of the buttons on
// every screen shape the game supports (on an upright phone the view grows upward from the beach).
TEST(MenuArtTest, TheArtLiesInsideThePictureClearOfTheButtonsOnEveryScreenShape) {
  constexpr const char* kArt[] = {"Backdrop/Keeper", "Backdrop/Spark 1", "Backdrop/Spark 2",
                                  "Backdrop/Lighthouse"};
  for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080},
                                    engine::Vec2{2400, 1080}, engine::Vec2{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                 std::to_string(static_cast<int>(screen.y)));
    // A new world for each shape, so camera and layout are set up for that screen size from the
    // start.
    GameWorld game(static_cast<int>(screen.x), static_cast<int>(screen.y));
    ASSERT_TRUE(game.LoadScene("Menu"));
    game.RunFrames(2);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    std::vector<engine::UIRect> buttons;
    for (const engine::Transform* t : game.World().FindByPath("Canvas/Buttons")->GetTransform().Children())
      if (t->GetGameObject().ActiveInHierarchy())
        buttons.push_back(t->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect());
    // Keeps the overlap check from passing on an empty list. Hidden buttons are left out, such as
    // Continue when there is no save.
    ASSERT_GE(buttons.size(), 4u);
    for (const char* path : kArt) {
      const engine::GameObject* art = game.World().FindByPath(path);
      ASSERT_NE(art, nullptr) << path;
      const engine::Vec3 at = art->GetTransform().Position();
      const engine::Vec2 half = art->GetComponent<engine::SpriteRenderer>()->size * 0.5f;
      // World y runs up and screen y runs down, so adding the half height gives the upper left
      // corner on the screen, and b is the lower right one.
      const engine::Vec2 a = camera->WorldToScreenPoint({at.x - half.x, at.y + half.y, 0});
      const engine::Vec2 b = camera->WorldToScreenPoint({at.x + half.x, at.y - half.y, 0});
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && b.x <= screen.x && b.y <= screen.y)
          << path << " from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")";
      // Two rectangles overlap when each begins before the other ends, on both axes. Art from x
      // 100 to 200 beside a button from 200 to 300 is clear, as 200 < 200 is false; touching edges
      // are allowed.
      for (const engine::UIRect& r : buttons)
        EXPECT_FALSE(a.x < r.max.x && r.min.x < b.x && a.y < r.max.y && r.min.y < b.y)
            << path << " under a button";
    }
  }
}
