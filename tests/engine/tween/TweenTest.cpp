// Tween sequences: fades, waits and callbacks on scaled time, and targets that die.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Stands in for a sprite or a canvas group: something with an alpha.
class Faded final : public Component {
 public:
  float alpha = 1;
};

// The accessors get a plain Object, and the cast holds because the handle beside them was made
// from a Faded. Going through a handle lets a tween find out that its target has been destroyed.
TweenProperty Alpha(Faded& f) {
  return {f.GetHandle(), [](Object& o) { return static_cast<Faded&>(o).alpha; },
          [](Object& o, float a) { static_cast<Faded&>(o).alpha = a; }};
}

class TweenTest : public ::testing::Test {
 protected:
  // Tweens::Sequence and Tweens::To are static and need this subsystem in place before a test
  // calls them.
  void SetUp() override { tweens = &world.AddSubsystem(std::make_unique<Tweens>()); }

  Faded& MakeFaded(float alpha) {
    Faded& f = world.CreateObject("Faded").AddComponent<Faded>();
    f.alpha = alpha;
    return f;
  }
  void Frames(int n, float delta) {
    for (int i = 0; i < n; ++i) {
      // Counted before the frame runs, so a callback fired during the first frame records 1.
      ++frame;
      world.RunFrame(delta);
    }
  }

  World world;
  Tweens* tweens = nullptr;
  int frame = 0;
};

}  // namespace

TEST_F(TweenTest, FadeWaitFadeCompletesInOrderAtAFixedDelta) {
  struct Case {
    float delta;
    int fadedIn, waited, done;
  };
  // 0.4 s frames show that time left over from one step carries into the next.
  const std::vector<Case> cases = {
      {1.0f / 60.0f, 30, 210, 240}, {0.02f, 25, 175, 200}, {0.1f, 5, 35, 40}, {0.4f, 2, 9, 10}};
  for (const auto& c : cases) {
    Faded& f = MakeFaded(0.2f);
    std::vector<std::pair<std::string, int>> calls;
    frame = 0;
    Tweens::Sequence()
        .Append(Alpha(f), 1, 0.5f)
        .AppendCallback([&] { calls.emplace_back("in", frame); })
        .AppendInterval(3)
        .AppendCallback([&] { calls.emplace_back("waited", frame); })
        .Append(Alpha(f), 0, 0.5f)
        .OnComplete([&] { calls.emplace_back("done", frame); });

    Frames(1, c.delta);
    EXPECT_FLOAT_EQ(f.alpha, std::min(1.0f, 0.2f + 0.8f * c.delta / 0.5f)) << c.delta;
    // Runs six frames past the expected end in all, so a callback that fired twice would show up
    // as an extra entry.
    Frames(c.done + 5, c.delta);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{
                         {"in", c.fadedIn}, {"waited", c.waited}, {"done", c.done}}))
        << "delta " << c.delta;
    EXPECT_EQ(f.alpha, 0.0f);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, MidwayValuesFollowTheStartValueTakenWhenTheStepBegins) {
  Faded& f = MakeFaded(0);
  Tweens::Sequence().AppendInterval(0.5f).Append(Alpha(f), 1, 1);
  // 0.45 s in, so the 0.5 s wait is still running and the fade has not yet read its start value.
  Frames(9, 0.05f);
  f.alpha = 0.5f;  // changed by someone else before the fade starts
  Frames(11, 0.05f);
  // At 1.0 s the fade is half done: 0.5 + (1 - 0.5) * 0.5 = 0.75. A start value of 0, read when
  // the sequence was built, would give 0.5 here.
  EXPECT_NEAR(f.alpha, 0.75f, 1e-5f);
  Frames(10, 0.05f);
  EXPECT_EQ(f.alpha, 1.0f);
}

TEST_F(TweenTest, TweenOnADestroyedTargetStopsSilently) {
  Faded& doomed = MakeFaded(1);
  Faded& other = MakeFaded(1);
  bool completed = false, reached = false;
  Tweens::To(Alpha(doomed), 0, 1).OnComplete([&] { completed = true; });
  // Dies during the wait, before its fade begins: the later callback never runs either.
  Faded& waiting = MakeFaded(1);
  Tweens::Sequence().AppendInterval(0.5f).Append(Alpha(waiting), 0, 0.5f).AppendCallback([&] {
    reached = true;
  });
  Tweens::To(Alpha(other), 0, 1);

  LogCapture log;
  // After 0.25 s the first fade is a quarter done, while the other doomed sequence is still
  // waiting.
  Frames(5, 0.05f);
  world.Destroy(doomed.GetGameObject());
  world.Destroy(waiting.GetGameObject());
  // Two more seconds, longer than any of the three needs, so a sequence still alive would have set
  // its flag by now.
  Frames(40, 0.05f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(reached);
  EXPECT_EQ(other.alpha, 0.0f);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, SequenceLinkedToAnOwnerEndsWithIt) {
  Faded& owner = MakeFaded(1);
  int calls = 0;
  // No step here has a target, so only the link can stop the callback. The 30 frames below last
  // 1.5 s, well past the 1 s wait.
  Tweens::Sequence().AppendInterval(1).AppendCallback([&] { ++calls; }).SetLink(owner);
  world.Destroy(owner.GetGameObject());
  Frames(30, 0.05f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenTest, ScaledTweensWaitWhileTimeIsStoppedUnscaledOnesGoOn) {
  Faded& scaled = MakeFaded(0);
  Faded& unscaled = MakeFaded(0);
  Tweens::To(Alpha(scaled), 1, 1);
  Tweens::To(Alpha(unscaled), 1, 1).SetUnscaled(true);
  Time::SetTimeScale(0);
  Frames(10, 0.05f);
  EXPECT_EQ(scaled.alpha, 0.0f);
  EXPECT_NEAR(unscaled.alpha, 0.5f, 1e-5f);
  // The scaled fade has lost no progress and starts from 0 now, reaching 0.5 as the unscaled one
  // completes its full second.
  Time::SetTimeScale(1);
  Frames(10, 0.05f);
  EXPECT_NEAR(scaled.alpha, 0.5f, 1e-5f);
  EXPECT_EQ(unscaled.alpha, 1.0f);
}

TEST_F(TweenTest, SeveralSequencesOnOneTargetAndKilling) {
  Faded& f = MakeFaded(0);
  int completions = 0;
  TweenSequence first = Tweens::To(Alpha(f), 1, 1).OnComplete([&] { ++completions; });
  TweenSequence second = Tweens::To(Alpha(f), 0, 1).OnComplete([&] { ++completions; });
  Frames(1, 0.5f);
  // Both wrote in the order they were made: the first to 0.5, then the second, starting from that,
  // half-way back to 0.
  EXPECT_FLOAT_EQ(f.alpha, 0.25f);

  // A plain Kill leaves the value where it is and does not count as completing.
  first.Kill();
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(completions, 0);
  second.Kill(true);  // jumps to its end and completes
  EXPECT_EQ(f.alpha, 0.0f);
  EXPECT_EQ(completions, 1);

  Tweens::To(Alpha(f), 1, 1);
  Tweens::Sequence().AppendInterval(1).Append(Alpha(f), 0, 1);
  // Counts sequences, not steps, and includes the second one although its fade on this target is
  // still behind a wait.
  EXPECT_EQ(Tweens::KillTweensOf(f.GetHandle()), 2);
  EXPECT_EQ(tweens->ActiveCount(), 0u);

  // A finished sequence's handle is inert.
  LogCapture log;
  // Appending to the killed sequence does not revive it; it only logs the one warning.
  first.AppendInterval(1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(TweenTest, BadStepsAreRefusedWithAnError) {
  Faded& f = MakeFaded(0);
  LogCapture log;
  TweenSequence s = Tweens::Sequence();
  s.Append(Alpha(f), std::numeric_limits<float>::quiet_NaN(), 1);
  s.Append({f.GetHandle(), nullptr, nullptr}, 1, 1);
  // An endless wait would keep the step after it from ever being reached.
  s.AppendInterval(std::numeric_limits<float>::infinity());
  s.Append(Alpha(f), 1, -2);  // negative time: done at the first advance
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  // The three refused steps left the sequence usable, holding just the last one, so a single short
  // frame finishes it.
  Frames(1, 0.01f);
  EXPECT_EQ(f.alpha, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(TweensWithoutSubsystem, SequenceIsADeadHandleWithAnError) {
  World world;
  LogCapture log;
  // A handle still comes back when the world has no Tweens, but it is inactive from the start.
  TweenSequence s = Tweens::Sequence();
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no tween subsystem"));
}
