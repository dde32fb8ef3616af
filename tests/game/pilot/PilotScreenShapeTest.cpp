// The pilot flies the whole level on screens of every shape, a phone held upright included: at
// every second of game time the keeper is inside the picture, clear of the HUD's buttons, with the
// way ahead of it in view too, and the water and the ground in view reach down past the bottom of
// the picture (no sky under them).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/LayerMask.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShapeRenderer.h"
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

// Where a fill lies in the world (its object neither turned nor scaled, as the level's fills are).
struct Extent {
  std::string name;
  float left = 0, right = 0, bottom = 0, top = 0;
};

// What stands on the bottom of the picture: the ground shapes that run down below the ground line
// (not a boulder on them or a ceiling) and each pool's deep water.
std::vector<Extent> Floors(engine::World& world) {
  std::vector<Extent> floors;
  const int ground = engine::LayerMask::NameToLayer("Ground");
  for (const engine::SpriteShapeRenderer* shape : world.FindObjectsOfType<engine::SpriteShapeRenderer>()) {
    if (shape->GetGameObject().Layer() != ground || shape->Points().empty()) continue;
    const engine::Vec3 at = shape->GetTransform().Position();
    Extent e{shape->GetGameObject().Name(), 1e9f, -1e9f, 1e9f, -1e9f};
    for (const engine::Vec3& p : shape->Points()) {
      e.left = std::min(e.left, at.x + p.x);
      e.right = std::max(e.right, at.x + p.x);
      e.bottom = std::min(e.bottom, at.y + p.y);
      e.top = std::max(e.top, at.y + p.y);
    }
    if (e.bottom < -2) floors.push_back(e);
  }
  for (const engine::SpriteRenderer* sprite : world.FindObjectsOfType<engine::SpriteRenderer>()) {
    if (sprite->GetGameObject().Name() != "Deep") continue;
    const engine::Vec3 at = sprite->GetTransform().Position();
    const engine::Vec2 half = sprite->size * 0.5f;
    floors.push_back({"Deep of " + sprite->GetTransform().Parent()->GetGameObject().Name(), at.x - half.x,
                      at.x + half.x, at.y - half.y, at.y + half.y});
  }
  return floors;
}

// Each fill in view that stops above the bottom of the picture.
std::string LookUnderTheFills(engine::World& world, const Screen& screen) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return "";
  const auto h = static_cast<float>(screen.height);
  const engine::Vec3 bottomLeft = camera->ScreenToWorldPoint({0, h});
  const engine::Vec3 bottomRight = camera->ScreenToWorldPoint({static_cast<float>(screen.width), h});
  std::string short_;
  for (const Extent& fill : Floors(world)) {
    const bool inView = fill.right > bottomLeft.x && fill.left < bottomRight.x && fill.top > bottomLeft.y;
    if (inView && fill.bottom > bottomLeft.y)
      short_ += fill.name + " ends at y " + std::to_string(fill.bottom) +
                " above the picture's bottom at y " + std::to_string(bottomLeft.y) + "; ";
  }
  return short_;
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
    if (std::string problem = LookUnderTheFills(game.World(), screen); !problem.empty())
      problems.push_back("at " + std::to_string(frame / 60) + " s: " + problem);
  }
  EXPECT_EQ(pilot.Result(), Pilot::Outcome::ReachedEnd) << pilot.Line();
  EXPECT_EQ(GameController::Instance()->Token(), 10) << pilot.Line();
  EXPECT_GT(looks, 60);
  EXPECT_TRUE(problems.empty()) << problems.size() << " of " << looks
                                << " looks, the first: " << problems.front();
}

}  // namespace
