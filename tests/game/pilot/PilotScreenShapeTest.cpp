// The pilot flies the whole level on screens of every shape, a phone held upright included: at
// every second of game time the keeper is inside the picture, clear of the HUD's buttons, with the
// way ahead of it in view too.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/PagedFadingUI.h"
#include "tests/support/GameWorld.h"

namespace {

struct Screen {
  int width;
  int height;
};

// What the HUD keeps on screen while the level plays.
constexpr const char* kHudControls[] = {"GamePlayHUD/TokenCounter", "GamePlayHUD/PauseButton",
                                        "GamePlayHUD/EngineButton", "GamePlayHUD/LeftButton",
                                        "GamePlayHUD/RightButton"};
// The keeper's half size, and how much of the way ahead must be in view (world units).
constexpr float kKeeperHalf = 0.5f;
constexpr float kAhead = 3.0f;

// Where the keeper is on screen now, and what is wrong with that ("" when nothing is).
std::string LookAtTheKeeper(engine::World& world, const Screen& screen) {
  const GameController* controller = GameController::Instance();
  const engine::Camera* camera = engine::Camera::Main();
  if (!controller || !controller->PlayerCharacter() || !camera) return "";
  const engine::Vec3 at = controller->PlayerCharacter()->GetTransform().Position();
  const engine::Vec2 p = camera->WorldToScreenPoint(at);
  const float margin = kKeeperHalf * camera->PixelsPerUnit();
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  std::ostringstream out;
  out << "keeper at world (" << at.x << ", " << at.y << "), screen (" << p.x << ", " << p.y << "): ";
  if (p.x < margin || p.x > w - margin || p.y < margin || p.y > h - margin)
    return out.str() + "out of the picture";
  if (camera->WorldToScreenPoint(at + engine::Vec3{kAhead, 0, 0}).x > w)
    return out.str() + "the way ahead is not in view";
  for (const char* path : kHudControls) {
    const engine::GameObject* control = world.FindByPath(path);
    if (!control || !control->ActiveInHierarchy()) continue;
    const engine::RectTransform* rect = control->GetComponent<engine::RectTransform>();
    if (rect && rect->ScreenRect().Contains(p)) return out.str() + "under " + path;
  }
  return "";
}

// The ending takes the keeper out of the level (it falls through while its pages show): from its
// first page on, play is over.
bool EndingShows(const engine::World& world) {
  const engine::GameObject* pages = world.FindByPath("Chapter2Storm/EndingPages/Pages");
  const auto* overlay = pages ? pages->GetComponent<VantleUtils::PagedFadingUI>() : nullptr;
  return overlay && overlay->IsShowing();
}

class PilotScreenShapeTest : public testing::TestWithParam<Screen> {};

INSTANTIATE_TEST_SUITE_P(Screens, PilotScreenShapeTest,
                         testing::Values(Screen{1280, 720}, Screen{1920, 1080}, Screen{2400, 1080},
                                         Screen{1080, 2400}),
                         [](const testing::TestParamInfo<Screen>& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

TEST_P(PilotScreenShapeTest, TheKeeperStaysInThePictureClearOfTheButtonsAllTheWay) {
  const Screen screen = GetParam();
  GameWorld game(screen.width, screen.height);
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Random::InitState(1);
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  ASSERT_TRUE(game.LoadScene("Menu"));
  GameInstance::Instance()->StartNewGame();
  pilot.Engage(Pilot::Settings{});

  std::vector<std::string> problems;
  int looks = 0;
  bool ended = false;
  for (int frame = 1; frame < 20 * 60 * 60 && pilot.Result() == Pilot::Outcome::Flying; ++frame) {
    game.RunFrames(1);
    ended = ended || EndingShows(game.World());
    if (frame % 60 != 0 || ended) continue;
    ++looks;
    if (std::string problem = LookAtTheKeeper(game.World(), screen); !problem.empty())
      problems.push_back("at " + std::to_string(frame / 60) + " s: " + problem);
  }
  EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
  EXPECT_EQ(GameController::Instance()->Token(), 10) << pilot.Line();
  EXPECT_GT(looks, 60);
  EXPECT_TRUE(problems.empty()) << problems.size() << " of " << looks
                                << " looks, the first: " << problems.front();
}

}  // namespace
