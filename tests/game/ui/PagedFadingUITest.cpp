// The page overlay's timing, clicks that cut phases short, waiting for a click, the last page kept,
// an empty list, and an overlay switched off mid-sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/HeadlessInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/GameSettings.h"
#include "game/ui/PagedFadingUI.h"
#include "game/ui/PagedUIShowing.h"
#include "tests/support/GameWorld.h"

using VantleUtils::PagedFadingUI;

namespace {

// A quarter second a frame: every phase of the default timings is a whole number of frames.
constexpr float kFrame = 0.25f;

class PagedFadingUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<engine::GameObject*> created;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Overlay", "components": [{"type": "RectTransform"},
          {"type": "PagedFadingUI",
           "imageRef": {"object": "Canvas/Overlay/Content/Image", "component": "UIImage"},
           "mainTextRef": {"object": "Canvas/Overlay/Content/Main", "component": "UIText"},
           "textForImageRef": {"object": "Canvas/Overlay/Content/Caption", "component": "UIText"},
           "backgroundGroupRef": {"object": "Canvas/Overlay", "component": "CanvasGroup"},
           "contentGroupRef": {"object": "Canvas/Overlay/Content", "component": "CanvasGroup"}},
          {"type": "CanvasGroup"}],
         "children": [
          {"name": "Content", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
            {"name": "Image", "components": [{"type": "RectTransform"}, {"type": "UIImage"}]},
            {"name": "Main", "components": [{"type": "RectTransform"}, {"type": "UIText"}]},
            {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "UIText"}]}]}]}]},
      {"name": "Story", "components": [{"type": "PagedUIShowing",
        "fadingUI": {"object": "Canvas/Overlay", "component": "PagedFadingUI"},
        "endingUIContents": [{"text": "One"}, {"text": "Two"}]}]}]})",
                                                        "pages.json", created, error))
        << error;
    game.World().WakeObjects(created);
    overlay = &game.World().FindByPath("Canvas/Overlay")->GetComponent<PagedFadingUI>()->GetGameObject();
    ui = overlay->GetComponent<PagedFadingUI>();
    backdrop = overlay->GetComponent<engine::CanvasGroup>();
    content = game.World().FindByPath("Canvas/Overlay/Content")->GetComponent<engine::CanvasGroup>();
    mainText = game.World().FindByPath("Canvas/Overlay/Content/Main")->GetComponent<engine::UIText>();
    caption = game.World().FindByPath("Canvas/Overlay/Content/Caption")->GetComponent<engine::UIText>();
    image = game.World().FindByPath("Canvas/Overlay/Content/Image")->GetComponent<engine::UIImage>();
    story = game.World().FindByPath("Story")->GetComponent<PagedUIShowing>();
    ui->onShowingDone.Add([this] { ++done; });
    game.RunFrames(1, kFrame);  // the starting call sees a frame's delta
  }
  void Frames(int n) { game.RunFrames(n, kFrame); }
  // A release of the mouse button in the next frame.
  void ClickNextFrame() {
    engine::HeadlessInput::PointerDown(0, {5, 5});
    Frames(1);
    engine::HeadlessInput::PointerUp(0);
  }
  static std::vector<PagedFadingUI::PageContent> Pages(std::initializer_list<const char*> texts) {
    std::vector<PagedFadingUI::PageContent> pages;
    for (const char* t : texts) pages.push_back({t, ""});
    return pages;
  }

  GameWorld game;
  engine::GameObject* overlay = nullptr;
  PagedFadingUI* ui = nullptr;
  engine::CanvasGroup* backdrop = nullptr;
  engine::CanvasGroup* content = nullptr;
  engine::UIText* mainText = nullptr;
  engine::UIText* caption = nullptr;
  engine::UIImage* image = nullptr;
  PagedUIShowing* story = nullptr;
  int done = 0;
};

}  // namespace

TEST_F(PagedFadingUITest, TwoPagesWithTheDefaultsTakeTheirTimesPlusOneFrameBetweenPhases) {
  story->StartShowing();
  EXPECT_TRUE(ui->IsShowing());
  EXPECT_EQ(backdrop->Alpha(), 0.0f);
  Frames(2);
  EXPECT_EQ(backdrop->Alpha(), 0.5f);
  Frames(3);  // the backdrop is in after 1 s; page one's text is set in the same step
  EXPECT_EQ(backdrop->Alpha(), 1.0f);
  EXPECT_EQ(mainText->Text(), "One");
  EXPECT_EQ(content->Alpha(), 0.0f);
  Frames(4);
  EXPECT_EQ(content->Alpha(), 0.5f);  // 1 s of the 2 s fade-in
  // 15 s of phases (60 frames) and six single-frame waits, counted from the starting call.
  Frames(65 - 9);
  EXPECT_TRUE(ui->IsShowing());
  EXPECT_EQ(mainText->Text(), "Two");
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_FALSE(ui->IsShowing());
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(backdrop->Alpha(), 0.0f);
  EXPECT_EQ(content->Alpha(), 0.0f);
}

TEST_F(PagedFadingUITest, ASequenceStartedWhenTheFirstIsDoneIsShownToItsOwnEnd) {
  bool chained = false;
  ui->onShowingDone.Add([&] {
    if (chained) return;
    chained = true;
    ui->ShowPageSequence(Pages({"Next"}), true, false);
  });
  ui->ShowPageSequence({}, true, false);
  Frames(4);  // the backdrop's fade-out ends the first sequence
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(chained);
  EXPECT_TRUE(ui->IsShowing());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(mainText->Text(), "Next");
  Frames(1 + 8 + 1 + 12 + 6 + 4);  // page in, stay, out; the backdrop out
  EXPECT_TRUE(ui->IsShowing());
  Frames(1);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(ui->IsShowing());
  EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(PagedFadingUITest, StartingImmediatelyShowsTheBackdropAndTheFirstTextInTheCall) {
  ui->ShowPageSequence(Pages({"Now"}), true, false);
  EXPECT_EQ(backdrop->Alpha(), 1.0f);
  EXPECT_EQ(mainText->Text(), "Now");
}

TEST_F(PagedFadingUITest, AClickCutsThePhaseItFallsInAndCountsForEveryTestOfThatStep) {
  ui->autoContinue = false;
  ui->ShowPageSequence(Pages({"One", "Two"}), true, false);
  Frames(1 + 8 + 1);  // page one is fully in
  EXPECT_EQ(content->Alpha(), 1.0f);
  Frames(40);  // far past its stay: it waits for a click
  EXPECT_EQ(content->Alpha(), 1.0f);
  EXPECT_EQ(mainText->Text(), "One");
  ClickNextFrame();
  Frames(1);  // the click passes the go-on test at once; the fade-out starts next frame at alpha 1
  Frames(2);
  EXPECT_LT(content->Alpha(), 1.0f);
  EXPECT_GT(content->Alpha(), 0.0f);
  ClickNextFrame();  // cuts the fade-out: page two comes
  Frames(1);
  EXPECT_EQ(content->Alpha(), 0.0f);
  EXPECT_EQ(mainText->Text(), "Two");
}

TEST_F(PagedFadingUITest, WithoutClickingForwardOnlyTheBackdropFadeInYieldsToAClick) {
  ui->allowClickingForward = false;
  ui->autoContinue = false;
  ui->ShowPageSequence(Pages({"One", "Two"}), false, false);
  ClickNextFrame();
  Frames(1);
  EXPECT_EQ(backdrop->Alpha(), 1.0f);  // skipped after a quarter of its second
  for (int i = 0; i < 5; ++i) {
    ClickNextFrame();
    Frames(20);
  }
  EXPECT_EQ(mainText->Text(), "One");  // never past the first page
  EXPECT_TRUE(ui->IsShowing());
}

TEST_F(PagedFadingUITest, EndingOnTheLastPageKeepsItAndTheBackdropAndEndsInTheFrameAfterTheGoOnTest) {
  ui->ShowPageSequence(Pages({"Last"}), true, true);
  // Set content, its wait; 8 fade-in frames and one wait; 12 stay frames; the go-on test's wait.
  Frames(1 + 8 + 1 + 12);
  EXPECT_TRUE(ui->IsShowing());
  Frames(1);
  EXPECT_FALSE(ui->IsShowing());
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(content->Alpha(), 1.0f);
  EXPECT_EQ(backdrop->Alpha(), 1.0f);
  Frames(20);
  EXPECT_EQ(done, 1);
}

TEST_F(PagedFadingUITest, AnEmptyListFadesTheBackdropInAndOut) {
  ui->ShowPageSequence({}, false, false);
  Frames(4);
  EXPECT_EQ(backdrop->Alpha(), 1.0f);
  Frames(3);
  EXPECT_TRUE(ui->IsShowing());
  Frames(1);
  EXPECT_FALSE(ui->IsShowing());
  EXPECT_FALSE(overlay->ActiveSelf());
}

TEST_F(PagedFadingUITest, AShowingStoryIsNotRestartedButAnOverlaySwitchedOffCanShowAgain) {
  story->StartShowing();
  Frames(10);
  const float alpha = content->Alpha();
  story->StartShowing();  // ignored while showing
  EXPECT_EQ(content->Alpha(), alpha);

  overlay->SetActive(false);  // a scene change or the win panel
  EXPECT_FALSE(ui->IsShowing());
  story->StartShowing();
  EXPECT_TRUE(ui->IsShowing());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_EQ(backdrop->Alpha(), 0.0f);  // restarted from the beginning
  EXPECT_EQ(done, 0);
}

TEST_F(PagedFadingUITest, APictureTakesTheTextAsItsCaptionAndAPlainPageHidesThePicture) {
  ui->ShowPageSequence({{"A lamp", "sprites/lamp.png"}, {"Plain", ""}}, true, false);
  EXPECT_EQ(caption->Text(), "A lamp");
  EXPECT_EQ(mainText->Text(), "");
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->Sprite(), "sprites/lamp.png");
  ClickNextFrame();
  Frames(1);  // cut the fade-in
  ClickNextFrame();
  Frames(2);  // cut the stay, pass the go-on test
  ClickNextFrame();
  Frames(1);  // cut the fade-out; page two is set in the same step
  EXPECT_EQ(mainText->Text(), "Plain");
  EXPECT_EQ(caption->Text(), "");
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(image->Sprite(), "");
}

TEST_F(PagedFadingUITest, TheSkipStoryAssistLeavesTheStoryOut) {
  GameSettings::SetSkipStoryPages(true);
  story->StartShowing();
  EXPECT_FALSE(ui->IsShowing());
  GameSettings::SetSkipStoryPages(false);
  story->StartShowing();
  EXPECT_TRUE(ui->IsShowing());
}

// A person at a keyboard gets on with Space or Return as with a click.
TEST_F(PagedFadingUITest, SpaceAndReturnCutAPageShortAsAClickDoes) {
  for (const engine::Key key : {engine::Key::Space, engine::Key::Return}) {
    ui->autoContinue = false;
    ui->ShowPageSequence(Pages({"One", "Two"}), true, false);
    Frames(1 + 8 + 1 + 40);  // page one is in and waits
    ASSERT_EQ(mainText->Text(), "One");
    ASSERT_TRUE(engine::HeadlessInput::PressKey(key));
    Frames(1);  // ends the stay and passes the go-on test
    Frames(1);
    ASSERT_TRUE(engine::HeadlessInput::PressKey(key));
    Frames(1);  // cuts the fade-out: page two comes
    EXPECT_EQ(mainText->Text(), "Two") << static_cast<int>(key);
  }
}
