// The ending chosen at the token threshold, with the character taken out of the world, in the small
// fixture level (tests/fixtures/level): a controller and a character are all the ending needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/UIText.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"
#include "game/ui/GameEndingUIShowing.h"
#include "game/ui/PagedFadingUI.h"
#include "tests/support/GameWorld.h"

// Each pass builds its own game world, loads the fixture level, sets the token count, adds a
// canvas with a paged text and the ending from inline JSON, and starts the ending. The text on the
// canvas then tells which list of pages was chosen.
TEST(GameEndingTest, FiveTokensGiveTheBadEndingSixTheGoodOneAndTheCharacterLeavesTheWorld) {
  // Five and six are neighbours, so a threshold off by one in either direction fails one of the
  // two passes.
  for (const auto& [tokens, expected] : {std::pair{5, "Flickering"}, std::pair{6, "Relit"}}) {
    SCOPED_TRACE(tokens);
    GameWorld game{NOZZLE_TEST_FIXTURES "/level"};
    // A failed ASSERT leaves the whole test, not just this pass, so the six-token case would not
    // run after it.
    ASSERT_TRUE(game.LoadScene("Level"));
    game.RunFrames(2);
    GameController* controller = GameController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->PlayerCharacter(), nullptr);
    controller->SetToken(tokens);

    std::vector<engine::GameObject*> created;
    std::string error;
    // Each list holds a single page with its own word, so the text alone identifies the ending.
    ASSERT_TRUE(engine::SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ending", "components": [{"type": "RectTransform"},
          {"type": "PagedFadingUI", "mainTextRef": {"object": "Canvas/Ending/Text", "component": "UIText"}}],
         "children": [{"name": "Text", "components": [{"type": "RectTransform"}, {"type": "UIText"}]}]}]},
      {"name": "Lamp", "components": [{"type": "GameEndingUIShowing",
        "fadingUI": {"object": "Canvas/Ending", "component": "PagedFadingUI"},
        "goodEndingContent": [{"text": "Relit"}], "badEndingContent": [{"text": "Flickering"}]}]}]})",
                                                        "ending.json", created, error))
        << error;
    game.World().WakeObjects(created);
    auto* ending = game.World().FindByPath("Lamp")->GetComponent<GameEndingUIShowing>();
    auto* text = game.World().FindByPath("Canvas/Ending/Text")->GetComponent<engine::UIText>();
    auto* ui = game.World().FindByPath("Canvas/Ending")->GetComponent<VantleUtils::PagedFadingUI>();

    ending->StartEnding();
    // At 60 frames a second, 70 frames are about 1.17 s.
    game.RunFrames(70);  // past the backdrop's second
    EXPECT_EQ(text->Text(), expected);
    // The character object is still there; its disabled collider is what shows it has left play.
    auto* collider = controller->PlayerCharacter()->GetComponent<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->Enabled());

    // Ten more seconds end the sequence, yet its object stays active with the text unchanged.
    game.RunFrames(600);  // the last page stays
    EXPECT_FALSE(ui->IsShowing());
    EXPECT_TRUE(ui->GetGameObject().ActiveSelf());
    EXPECT_EQ(text->Text(), expected);
    // No frame runs before the check, so the call itself must set the showing state.
    ending->StartEnding();  // no IsShowing check: it starts again
    EXPECT_TRUE(ui->IsShowing());
  }
}
