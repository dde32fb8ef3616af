// Everything the level's HUD can show at one time, each with its longest text, on every screen
// shape the game supports and in every language: no box overlaps another, each lies inside the
// picture, and no text spills out of its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/MessageCatalog.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/level/StallHint.h"
#include "game/ui/PagedFadingUI.h"
#include "game/ui/PagedUIShowing.h"
#include "tests/support/GameWorld.h"

namespace {

struct Shape {
  int width;
  int height;
  const char* language;
};

// The hint banner of each chapter; each shows alone, over the HUD's top row.
constexpr const char* kBanners[] = {"Chapter0Shore/Hints/Banner", "Chapter1Caves/Hints/Banner",
                                    "Chapter2Storm/Hints/Banner"};
// What the HUD shows during play, the touch buttons of the character in play included.
constexpr const char* kHud[] = {"GamePlayHUD/SparkCounter", "GamePlayHUD/SparkCounter/Unkept",
                                "GamePlayHUD/TokenCounter", "GamePlayHUD/RunTimer",
                                "GamePlayHUD/PauseButton",  "GamePlayHUD/EngineButton",
                                "GamePlayHUD/LeftButton",   "GamePlayHUD/RightButton"};

// A box, by its object's path, as the screen has it (a pixel of rounding allowed).
struct Box {
  std::string path;
  engine::UIRect rect;
};

bool Overlap(const engine::UIRect& a, const engine::UIRect& b) {
  return a.min.x + 1 < b.max.x && b.min.x + 1 < a.max.x && a.min.y + 1 < b.max.y && b.min.y + 1 < a.max.y;
}

std::string Describe(const engine::UIRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
  return out.str();
}

// The longest text, as the player reads it, that the banner's hint zones and stall hints show.
std::string LongestHint(engine::World& world, const VantleUtils::PagedFadingUI& banner) {
  std::string longest;
  auto consider = [&](const std::string& english) {
    if (engine::Tr(english).size() > engine::Tr(longest).size()) longest = english;
  };
  for (const PagedUIShowing* zone : world.FindObjectsOfType<PagedUIShowing>(true))
    if (zone->FadingUI() == &banner)
      for (const auto& page : zone->Contents()) consider(page.text);
  for (const StallHint* hint : world.FindObjectsOfType<StallHint>(true))
    if (hint->fadingUI.Get() == &banner) {
      consider(hint->climbText);
      consider(hint->uprightText);
    }
  return longest;
}

// Each text of the box and below it that spills out of its own rect.
void FindSpills(const engine::GameObject& box, std::vector<std::string>& problems) {
  std::vector<engine::UIText*> texts;
  box.GetComponentsInChildren<engine::UIText>(texts, false);
  for (const engine::UIText* text : texts) {
    const engine::GameObject* object = &text->GetGameObject();
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect || text->RenderedText().empty()) continue;
    const engine::Vec2 room = rect->ScreenRect().Size();
    const engine::Vec2 used = text->RenderedSize();
    if (used.x > room.x + 1 || used.y > room.y + 1) {
      std::ostringstream out;
      out << object->Name() << " of " << box.Name() << ": \"" << text->RenderedText() << "\" needs " << used.x
          << "x" << used.y << ", its box is " << room.x << "x" << room.y;
      problems.push_back(out.str());
    }
  }
}

class HudLayoutTest : public testing::TestWithParam<Shape> {};

// The language and the timer's setting for one test, put back while the world still stands.
struct Setting {
  Setting(const char* language, GameSettings::RunTimer timer) {
    engine::MessageCatalog::Use(language);
    GameSettings::SetRunTimerMode(timer);
  }
  ~Setting() {
    engine::MessageCatalog::Use("en");
    GameSettings::SetRunTimerMode(GameSettings::RunTimer::Total);
  }
};

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest,
                         testing::Values(Shape{1280, 720, "en"}, Shape{1280, 720, "de"}, Shape{1920, 1080, "de"},
                                         Shape{2400, 1080, "en"}, Shape{2400, 1080, "de"},
                                         Shape{1080, 2400, "en"}, Shape{1080, 2400, "de"}),
                         [](const testing::TestParamInfo<Shape>& param) {
                           return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) +
                                  "_" + param.param.language;
                         });

TEST_P(HudLayoutTest, NothingOverlapsOrSpillsWithEverythingShowing) {
  const Shape shape = GetParam();
  GameWorld game(shape.width, shape.height);
  const Setting setting(shape.language, GameSettings::RunTimer::Splits);
  engine::Renderer& renderer = *game.World().GetSubsystem<engine::Renderer>();
  renderer.SetDrawOnlyScreenshotFrames(true);
  ASSERT_TRUE(game.LoadScene("MainLevel01"));
  game.RunFrames(1);
  // Ten sparks, none kept yet: the longest counts, the unkept line and the token pop all show.
  GameController::Instance()->SetToken(10);
  game.RunFrames(40);
  engine::GameObject* timer = game.World().FindByPath("GamePlayHUD/RunTimer/Time");
  ASSERT_NE(timer, nullptr);
  const engine::UIRect picture{{0, 0}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};

  std::vector<std::string> problems;
  for (const char* bannerPath : kBanners) {
    SCOPED_TRACE(bannerPath);
    engine::GameObject* bannerObject = game.World().FindByPath(bannerPath);
    ASSERT_NE(bannerObject, nullptr);
    auto* banner = bannerObject->GetComponent<VantleUtils::PagedFadingUI>();
    ASSERT_NE(banner, nullptr);
    const std::string hint = LongestHint(game.World(), *banner);
    ASSERT_FALSE(hint.empty());
    banner->ShowPageSequence({{hint, ""}}, true, true);
    game.RunFrames(60);
    // A finished chapter's split under the clock, as long as a split gets; a frame of no time
    // keeps the clock from writing over it.
    timer->GetComponent<engine::UIText>()->SetText("12:34.5\n" + engine::Tr("Caves") + " 12:34.5 (+12:34.5)");
    renderer.SetDrawOnlyScreenshotFrames(false);
    game.RunFrames(1, 0);
    renderer.SetDrawOnlyScreenshotFrames(true);

    std::vector<Box> boxes;
    for (const char* path : kHud) {
      engine::GameObject* object = game.World().FindByPath(path);
      ASSERT_NE(object, nullptr) << path;
      if (object->ActiveInHierarchy())
        boxes.push_back({path, object->GetComponent<engine::RectTransform>()->ScreenRect()});
    }
    boxes.push_back({bannerPath, bannerObject->GetComponent<engine::RectTransform>()->ScreenRect()});
    EXPECT_GE(boxes.size(), 7u) << "the counter, its unkept line, the pop, the timer, pause, a touch button, the hint";
    for (size_t i = 0; i < boxes.size(); ++i) {
      const engine::UIRect& r = boxes[i].rect;
      if (r.min.x < picture.min.x || r.min.y < picture.min.y || r.max.x > picture.max.x || r.max.y > picture.max.y)
        problems.push_back(boxes[i].path + " " + Describe(r) + " leaves the picture");
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (Overlap(r, boxes[j].rect))
          problems.push_back(boxes[i].path + " " + Describe(r) + " overlaps " + boxes[j].path + " " +
                             Describe(boxes[j].rect));
    }
    for (const char* path : kHud)
      if (const engine::GameObject* object = game.World().FindByPath(path); object->ActiveInHierarchy())
        FindSpills(*object, problems);
    FindSpills(*bannerObject, problems);
    bannerObject->SetActive(false);
  }
  std::sort(problems.begin(), problems.end());
  problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
