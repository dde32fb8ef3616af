// Everything the level's HUD can show at one time, each with its longest text, and each panel of
// the level and the menu, on every screen shape the game supports and in every language: no box
// overlaps another, each lies inside the picture, and no text spills out of its box; the HUD's
// texts read at 4.5:1 over their boxes even where the world behind them is white.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/MessageCatalog.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/level/StallHint.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/PagedFadingUI.h"
#include "game/ui/PagedUIShowing.h"
#include "game/ui/PlayerInputButton.h"
#include "game/ui/PrivacyPanel.h"
#include "tests/support/Contrast.h"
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

// Each text of the box and below it that reads at less than 4.5:1 over the nearest box image
// above it, laid over a white world (the shore's sky by the sun is nearly white).
void FindFaintTexts(const engine::GameObject& box, std::vector<std::string>& problems) {
  std::vector<engine::UIText*> texts;
  box.GetComponentsInChildren<engine::UIText>(texts, false);
  auto over = [](const engine::Color& top, const engine::Color& under) {
    return engine::Color{top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                         top.b * top.a + under.b * (1 - top.a), 1};
  };
  for (const engine::UIText* text : texts) {
    const engine::UIImage* image = nullptr;
    for (const engine::Transform* t = &text->GetTransform(); t && !image; t = t->Parent())
      image = t->GetGameObject().GetComponent<engine::UIImage>();
    const engine::Color behind = image ? over(image->color, {1, 1, 1, 1}) : engine::Color{1, 1, 1, 1};
    const engine::Color ink = over(text->color, behind);
    const double ratio =
        ContrastRatio(Luminance(ink.r, ink.g, ink.b), Luminance(behind.r, behind.g, behind.b));
    if (ratio < 4.5)
      problems.push_back(text->GetGameObject().Name() + " of " + box.Name() + " reads at " +
                         std::to_string(ratio) + ":1 over a white world");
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

std::string ShapeName(const testing::TestParamInfo<Shape>& param) {
  return std::to_string(param.param.width) + "x" + std::to_string(param.param.height) + "_" +
         param.param.language;
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest,
                         testing::Values(Shape{1280, 720, "en"}, Shape{1280, 720, "de"},
                                         Shape{1920, 1080, "de"}, Shape{2400, 1080, "en"},
                                         Shape{2400, 1080, "de"}, Shape{1080, 2400, "en"},
                                         Shape{1080, 2400, "de"}),
                         ShapeName);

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
    EXPECT_GE(boxes.size(), 7u)
        << "the counter, its unkept line, the pop, the timer, pause, a touch button, the hint";
    for (size_t i = 0; i < boxes.size(); ++i) {
      const engine::UIRect& r = boxes[i].rect;
      if (r.min.x < picture.min.x || r.min.y < picture.min.y || r.max.x > picture.max.x ||
          r.max.y > picture.max.y)
        problems.push_back(boxes[i].path + " " + Describe(r) + " leaves the picture");
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (Overlap(r, boxes[j].rect))
          problems.push_back(boxes[i].path + " " + Describe(r) + " overlaps " + boxes[j].path + " " +
                             Describe(boxes[j].rect));
    }
    for (const char* path : kHud)
      if (const engine::GameObject* object = game.World().FindByPath(path); object->ActiveInHierarchy()) {
        FindSpills(*object, problems);
        // The touch buttons are as see-through as the player sets them.
        if (!object->GetComponent<PlayerInputButton>()) FindFaintTexts(*object, problems);
      }
    FindSpills(*bannerObject, problems);
    FindFaintTexts(*bannerObject, problems);
    bannerObject->SetActive(false);
  }
  std::sort(problems.begin(), problems.end());
  problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The panels, each shown by itself: what to switch on, and the box whose contents are checked.
struct Panel {
  const char* scene;
  const char* show;
  const char* box;
};

constexpr Panel kPanels[] = {
    {"MainLevel01", "GamePlayHUD/PausePanel", "GamePlayHUD/PausePanel/Box"},
    {"MainLevel01", "GamePlayHUD/WinPanel", "GamePlayHUD/WinPanel/Box"},
    {"MainLevel01", "GamePlayHUD/LosePanel", "GamePlayHUD/LosePanel/Box"},
    {"MainLevel01", "GamePlayHUD/ArrangeOverlay", "GamePlayHUD/ArrangeOverlay"},
    {"Menu", "Canvas/Buttons/Continue", "Canvas"},
    {"Menu", "Canvas/Consent", "Canvas/Consent/Panel"},
    {"Menu", "Canvas/Policy", "Canvas/Policy/Panel"},
    {"Menu", "Canvas/New Game Question", "Canvas/New Game Question/Panel"},
    {"Menu", "Canvas/Settings", "Canvas/Settings/Panel"},
    {"Menu", "Canvas/Settings/Controls", "Canvas/Settings/Controls/Panel"},
};

// The boxes a panel is made of: each shown object under it that draws something, looked into
// only where an object just lays its children out. A veil over the whole picture is no box.
void CollectBoxes(const engine::GameObject& under, const engine::UIRect& picture, std::vector<Box>& boxes) {
  for (const engine::Transform* child : under.GetTransform().Children()) {
    const engine::GameObject& object = child->GetGameObject();
    const auto* rect = object.GetComponent<engine::RectTransform>();
    if (!object.ActiveInHierarchy() || !rect || rect->ScreenRect() == picture) continue;
    if (object.GetComponent<engine::UIImage>() || object.GetComponent<engine::UIText>())
      boxes.push_back({object.Name(), rect->ScreenRect()});
    else
      CollectBoxes(object, picture, boxes);
  }
}

engine::UIText& Text(GameWorld& game, const char* path) {
  engine::GameObject* object = game.World().FindByPath(path);
  EXPECT_NE(object, nullptr) << path;
  static engine::UIText none;
  auto* text = object ? object->GetComponent<engine::UIText>() : nullptr;
  return text ? *text : none;
}

class PanelLayoutTest : public testing::TestWithParam<Shape> {};

INSTANTIATE_TEST_SUITE_P(Shapes, PanelLayoutTest,
                         testing::Values(Shape{1280, 720, "en"}, Shape{1280, 720, "de"},
                                         Shape{2400, 1080, "de"}, Shape{1080, 2400, "en"},
                                         Shape{1080, 2400, "de"}),
                         ShapeName);

TEST_P(PanelLayoutTest, EachPanelFitsThePictureWithNothingOverlappingOrSpilling) {
  const Shape shape = GetParam();
  GameWorld game(shape.width, shape.height);
  const Setting setting(shape.language, GameSettings::RunTimer::Splits);
  const engine::UIRect picture{{0, 0}, {static_cast<float>(shape.width), static_cast<float>(shape.height)}};
  std::vector<std::string> problems;
  std::string scene;
  for (const Panel& panel : kPanels) {
    SCOPED_TRACE(panel.box);
    if (scene != panel.scene) {
      ASSERT_TRUE(game.LoadScene(panel.scene));
      game.RunFrames(2);
      scene = panel.scene;
    }
    engine::GameObject* shown = game.World().FindByPath(panel.show);
    engine::GameObject* box = game.World().FindByPath(panel.box);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(box, nullptr);
    for (engine::Transform* t = &shown->GetTransform(); t; t = t->Parent())
      t->GetGameObject().SetActive(true);
    // The longest headlines and figures these panels get.
    if (std::string(panel.show) == "GamePlayHUD/WinPanel") {
      ASSERT_NE(GamePlayUI::Instance(), nullptr);
      GamePlayUI::Instance()->ShowEndPanel("The lamp only flickers", false);
      Text(game, "GamePlayHUD/WinPanel/Box/Splits")
          .SetText(engine::Tr("New best: {1} ({2})", {"12:34.5", "+12:34.5"}) + "\n" + engine::Tr("Shore") +
                   " 12:34.5 (+12:34.5)\n" + engine::Tr("Caves") + " 12:34.5 (+12:34.5)\n" +
                   engine::Tr("Storm") + " 12:34.5 (+12:34.5)");
    }
    if (std::string(panel.show) == "GamePlayHUD/LosePanel")
      Text(game, "GamePlayHUD/LosePanel/Box/Title").SetText("The sea put out your flame");
    if (std::string(panel.show) == "Canvas/Policy") {
      auto* privacy = game.World().FindByPath("Menu")->GetComponent<PrivacyPanel>();
      ASSERT_NE(privacy, nullptr);
      privacy->ShowPolicy();  // the policy's own text, as long as it is
    }
    game.RunFrames(1, 0);

    // A canvas itself is the whole picture.
    const auto* boxRect = box->GetComponent<engine::RectTransform>();
    const engine::UIRect whole = boxRect ? boxRect->ScreenRect() : picture;
    if (whole.min.x < 0 || whole.min.y < 0 || whole.max.x > picture.max.x || whole.max.y > picture.max.y)
      problems.push_back(std::string(panel.box) + " " + Describe(whole) + " leaves the picture");
    std::vector<Box> boxes;
    CollectBoxes(*box, picture, boxes);
    EXPECT_GE(boxes.size(), 3u);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const engine::UIRect& r = boxes[i].rect;
      if (r.min.x < whole.min.x - 1 || r.min.y < whole.min.y - 1 || r.max.x > whole.max.x + 1 ||
          r.max.y > whole.max.y + 1)
        problems.push_back(std::string(panel.box) + ": " + boxes[i].path + " " + Describe(r) +
                           " leaves its box " + Describe(whole));
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (Overlap(boxes[i].rect, boxes[j].rect))
          problems.push_back(std::string(panel.box) + ": " + boxes[i].path + " " + Describe(r) +
                             " overlaps " + boxes[j].path + " " + Describe(boxes[j].rect));
    }
    FindSpills(*box, problems);
    if (shown != box) shown->SetActive(false);
  }
  for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
