// The pilot flies the real level from the menu's New Game to the ending zone, and the ending shown
// is the one its sparks earn: the lamp relit with six or more, the flickering lamp with fewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/pilot/Pilot.h"
#include "tests/support/GameWorld.h"

namespace {

// The first page of each ending, as the level's ending zone holds them.
struct EndingTexts {
  std::string good;
  std::string bad;
};

EndingTexts ReadEndingTexts() {
  std::ifstream file(std::string(NOZZLE_SOURCE_ASSETS) + "/templates/level/Chapter2Storm.json");
  const nlohmann::json level = nlohmann::json::parse(file);
  for (const nlohmann::json& child : level["root"]["children"])
    if (child["name"] == "Ending")
      for (const nlohmann::json& component : child["components"])
        if (component["type"] == "GameEndingUIShowing")
          return {component["goodEndingContent"][0]["text"], component["badEndingContent"][0]["text"]};
  return {};
}

struct PilotRun {
  Pilot::Outcome outcome = Pilot::Outcome::Idle;
  std::string line;
  int sparks = 0;
  std::vector<std::string> pagesShown;  // every text the ending overlay showed, once each
};

PilotRun FlyToTheEnd(bool skipSparks) {
  PilotRun run;
  GameWorld game;
  // Nobody looks at the pictures: the run costs what its simulation costs, as headless runs do.
  game.World().GetSubsystem<engine::Renderer>()->SetDrawOnlyScreenshotFrames(true);
  engine::Random::InitState(1);
  Pilot& pilot = game.World().AddSubsystem(std::make_unique<Pilot>());
  if (!game.LoadScene("Menu")) return run;
  GameInstance::Instance()->StartNewGame();
  Pilot::Settings settings;
  settings.skipSparks = skipSparks;
  pilot.Engage(settings);
  // Twenty minutes of game time at most, as a person finishing the level would take.
  for (int frame = 0; frame < 20 * 60 * 60 && pilot.Result() == Pilot::Outcome::Flying; ++frame) {
    game.RunFrames(1);
    // A page's text stands alone (Main) or under its picture (Caption).
    for (const char* path : {"Chapter2Storm/EndingPages/Pages/Content/Main",
                             "Chapter2Storm/EndingPages/Pages/Content/Caption"}) {
      const engine::GameObject* object = game.World().FindByPath(path);
      const engine::UIText* text = object ? object->GetComponent<engine::UIText>() : nullptr;
      if (text && !text->text.empty() &&
          std::find(run.pagesShown.begin(), run.pagesShown.end(), text->text) == run.pagesShown.end())
        run.pagesShown.push_back(text->text);
    }
  }
  run.outcome = pilot.Result();
  run.line = pilot.Line();
  if (const GameController* controller = GameController::Instance()) run.sparks = controller->Token();
  return run;
}

std::string Pages(const PilotRun& run) {
  std::string all;
  for (const std::string& page : run.pagesShown) all += "\n  page: " + page;
  return all;
}

bool Shown(const PilotRun& run, const std::string& page) {
  return std::find(run.pagesShown.begin(), run.pagesShown.end(), page) != run.pagesShown.end();
}

}  // namespace

TEST(PilotEndingTest, NewGameFlownToTheEndWithTheSparksRelightsTheLamp) {
  const EndingTexts endings = ReadEndingTexts();
  ASSERT_FALSE(endings.good.empty());
  const PilotRun run = FlyToTheEnd(false);
  ASSERT_EQ(run.outcome, Pilot::Outcome::ReachedEnd) << run.line << Pages(run);
  EXPECT_GE(run.sparks, 6) << run.line << Pages(run);
  EXPECT_TRUE(Shown(run, endings.good)) << run.line << Pages(run);
  EXPECT_FALSE(Shown(run, endings.bad)) << run.line << Pages(run);
}

TEST(PilotEndingTest, NewGameFlownToTheEndPastTheSparksLeavesTheLampFlickering) {
  const EndingTexts endings = ReadEndingTexts();
  ASSERT_FALSE(endings.bad.empty());
  const PilotRun run = FlyToTheEnd(true);
  ASSERT_EQ(run.outcome, Pilot::Outcome::ReachedEnd) << run.line << Pages(run);
  EXPECT_LT(run.sparks, 6) << run.line << Pages(run);
  EXPECT_TRUE(Shown(run, endings.bad)) << run.line << Pages(run);
  EXPECT_FALSE(Shown(run, endings.good)) << run.line << Pages(run);
}
