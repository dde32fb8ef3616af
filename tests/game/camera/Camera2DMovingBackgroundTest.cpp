// The parallax background: its place after each frame and its per-chapter sprite groups, switched
// by hand and by the level controller's chapter events.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/camera/Camera2DMovingBackground.h"
#include "game/core/GameInstance.h"
#include "tests/game/camera/CameraLevel.h"
#include "tests/support/NearAssertions.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Matches the three chapter groups of the fixture, so valid indexes run from 0 to 2 and kGroups
// itself is the first index past the end.
constexpr int kGroups = 3;

class BackgroundTest : public CameraLevel {
 protected:
  // Builds the path from the group number and the letter: group 2 with 'b' gives
  // "Backdrop/Chapter2b". The object and its renderer must exist in the fixture, as both results
  // are dereferenced at once.
  engine::SpriteRenderer& Sprite(int group, char which) {
    return *Find("Backdrop/Chapter" + std::to_string(group) + which).GetComponent<engine::SpriteRenderer>();
  }
  // Both sprites of the group have this alpha and this active state.
  testing::AssertionResult GroupIs(int group, float alpha, bool active, float eps = 1e-4f) {
    for (const char which : {'a', 'b'}) {
      const engine::SpriteRenderer& s = Sprite(group, which);
      if (std::fabs(s.Alpha() - alpha) > eps || s.GetGameObject().ActiveSelf() != active)
        return testing::AssertionFailure() << "group " << group << ": alpha " << s.Alpha() << ", active "
                                           << s.GetGameObject().ActiveSelf();
    }
    return testing::AssertionSuccess();
  }
  // Counts each active tween of the current runner, not just the background's, so zero means that
  // nothing at all is animating.
  [[nodiscard]] static size_t RunningFades() { return engine::Tweens::Current()->ActiveCount(); }

  // These can be looked up in member initialisers because the CameraLevel constructor has already
  // built and woken the objects. They are bound before SetUp runs the first frame.
  Camera2DMovingBackground& background = *Find("Main Camera").GetComponent<Camera2DMovingBackground>();
  engine::GameObject& backdrop = Find("Backdrop");
};

TEST_F(BackgroundTest, FollowsTheCameraByTheFactorFromTheReferencePoint) {
  // The camera follows the falling character; the reference point is (-8, 5).
  level->PlayerCharacter()->GetComponent<engine::Rigidbody2D>()->SetGravityScale(1);
  const engine::Vec2 reference{-8, 5};
  // With the camera 4 below the reference point, factor 0 leaves the backdrop at y 5, 1 moves it
  // along to 1, 0.5 puts it at 3 and -0.5 moves it the other way to 7.
  for (const float factor : {0.0f, 1.0f, 0.5f, -0.5f}) {
    SCOPED_TRACE(factor);
    background.moveFactor = factor;
    Run(0.25f);
    const engine::Vec2 camera = background.GetTransform().Position().XY();
    // Near the reference point the four factors would give almost the same place, so the camera
    // must first be clearly away from it.
    ASSERT_GT((camera - reference).Length(), 1);
    // The factor applies to x and y only; the backdrop's depth stays at 20.
    EXPECT_TRUE(Near(backdrop.GetTransform().Position(), {reference + (camera - reference) * factor, 20}));
  }
}

TEST_F(BackgroundTest, SwitchCrossFadesTheTwoGroupsOverASecondAndLeavesTheOthersAlone) {
  background.SwitchGroup(2);
  EXPECT_EQ(background.CurrentGroup(), 2);
  Run(0.5f);
  // One frame changes a one-second fade by about 0.017, so the tolerance of 0.02 allows for being
  // a frame off the midpoint.
  EXPECT_TRUE(GroupIs(0, 0.5f, true, 0.02f));
  EXPECT_TRUE(GroupIs(2, 0.5f, true, 0.02f));
  EXPECT_TRUE(GroupIs(1, 0, false));
  // Brings the total to 1.1 seconds, past the end of the fade, when the outgoing group must also
  // be inactive.
  Run(0.6f);
  EXPECT_TRUE(GroupIs(0, 0, false));
  EXPECT_TRUE(GroupIs(2, 1, true));
  EXPECT_TRUE(GroupIs(1, 0, false));
}

TEST_F(BackgroundTest, SwitchToTheGroupShownStartsNoFade) {
  background.SwitchGroup(0);
  EXPECT_EQ(RunningFades(), 0u);
  EXPECT_TRUE(GroupIs(0, 1, true));
}

TEST_F(BackgroundTest, ChapterChangeCrossFadesAndAChangeBackWithinTheFadeShowsTheLastChapter) {
  level->SetCurrentChapterIndex(1);
  EXPECT_EQ(background.CurrentGroup(), 1);
  EXPECT_GT(RunningFades(), 0u);
  Run(0.5f);
  // Turns back while both groups are half faded. The 1.5 seconds that follow leave room for a
  // whole new fade.
  level->SetCurrentChapterIndex(0);
  Run(1.5f);
  EXPECT_TRUE(GroupIs(0, 1, true));
  EXPECT_TRUE(GroupIs(1, 0, false));
  EXPECT_EQ(RunningFades(), 0u);
}

TEST_F(BackgroundTest, SetImmediatelyStopsARunningFade) {
  background.SwitchGroup(1);
  Run(0.5f);
  background.SetGroupImmediately(0);
  EXPECT_TRUE(GroupIs(0, 1, true));
  EXPECT_TRUE(GroupIs(1, 0, false));
  Run(1);
  EXPECT_TRUE(GroupIs(0, 1, true)) << "a cut-short fade-out must not hide the group later";
}

TEST_F(BackgroundTest, SetImmediatelyWithTheCurrentGroupShowsItAtFullAlpha) {
  // Only one of the two sprites is dimmed. Unlike SwitchGroup, which starts no fade for the group
  // shown, the immediate call must still restore the alpha.
  Sprite(0, 'b').SetAlpha(0.3f);
  background.SetGroupImmediately(0);
  EXPECT_TRUE(GroupIs(0, 1, true));
}

TEST_F(BackgroundTest, ChapterWithNoGroupWarnsOnceAndChangesNothing) {
  // The first index past the end and the one before the start.
  for (const int index : {kGroups, -1}) {
    SCOPED_TRACE(index);
    LogCapture log;
    background.SwitchGroup(index);
    background.SetGroupImmediately(index);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u) << "one warning per call";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no background group " + std::to_string(index)));
    EXPECT_EQ(background.CurrentGroup(), 0);
    EXPECT_EQ(RunningFades(), 0u);
    EXPECT_TRUE(GroupIs(0, 1, true));
  }
  // With no groups left, index 1 has to warn as well, though it was valid before.
  background.backgroundGroups.clear();
  LogCapture log;
  background.SwitchGroup(1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// A level continued at chapter 2: the chapter is restored before the background listens to
// chapter changes, and the spawn announcement then shows chapter 2's group at once.
class BackgroundRestoredTest : public BackgroundTest {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, whose first frame starts the level and reads the chapter.
    GameInstance::Instance()->GameSave()->CurrentValue()->chapter = 2;
    BackgroundTest::SetUp();
  }
};

TEST_F(BackgroundRestoredTest, LevelStartShowsTheRestoredChaptersGroupAtOnce) {
  ASSERT_EQ(level->CurrentChapterIndex(), 2);
  EXPECT_EQ(background.CurrentGroup(), 2);
  EXPECT_TRUE(GroupIs(2, 1, true));
  EXPECT_TRUE(GroupIs(0, 0, false));
  EXPECT_TRUE(GroupIs(1, 0, false));
}

}  // namespace
