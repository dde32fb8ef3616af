// A Person shown made-up screens, frame by frame: what it presses shows how it decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "tools/people/Person.h"
#include "tools/people/Sight.h"

namespace {

class PersonTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(input.LoadButtons(R"({"buttons": [{"name": "EngineAll", "keys": ["Space"]}]})"));
    ASSERT_EQ(input.Play(engine::InputScript("person")), "");
  }

  // Shows `person` the screen `at` makes for each frame from the next one to `frames` more.
  void Show(Person& person, uint64_t frames, const std::function<Sight(uint64_t)>& at) {
    for (uint64_t end = frame + frames; frame < end; ++frame) person.Play(at(frame), frame, input);
  }

  [[nodiscard]] std::span<const engine::InputScriptEvent> Events() const {
    return input.PlayingScript()->Events();
  }

  [[nodiscard]] int KeyPresses(const std::string& key) const {
    int presses = 0;
    for (const engine::InputScriptEvent& event : Events())
      presses += event.kind == engine::InputScriptKind::KeyDown &&
                 event.code == engine::InputScript::ScancodeOf(key);
    return presses;
  }

  // The longest the fire button was held, in frames.
  [[nodiscard]] uint64_t LongestPress() const {
    uint64_t longest = 0;
    uint64_t downAt = 0;
    for (const engine::InputScriptEvent& event : Events()) {
      if (event.kind == engine::InputScriptKind::ButtonDown) downAt = event.frame;
      if (event.kind == engine::InputScriptKind::ButtonUp) longest = std::max(longest, event.frame - downAt);
    }
    return longest;
  }

  engine::Input input;
  uint64_t frame = 1;
};

[[nodiscard]] Sight KeeperAt(float x, std::string hint = "") {
  Sight sight;
  sight.keeperInPlay = true;
  sight.keeper = {x, 0.5f};
  sight.hint = std::move(hint);
  return sight;
}

constexpr uint64_t kSecond = 60;

// Stuck for good at x 15, the person restarts from the flag at x 3 and then makes steady headway
// that stays short of 15: that is getting on, not being stuck, so it does not restart again.
TEST_F(PersonTest, HeadwayAfterARestartCountsFromTheFlagItRestartedAt) {
  Person person(Habit::SteadyTaps, 1);
  Show(person, 30 * kSecond, [](uint64_t) { return KeeperAt(15); });
  ASSERT_EQ(KeyPresses("Escape"), 1);
  // The pause panel, Restart highlighted, until the person presses Return.
  for (uint64_t shown = 0; shown < 3 * kSecond && KeyPresses("Return") == 0; ++shown) {
    Sight sight = KeeperAt(15);
    sight.pausePanel = true;
    sight.highlighted = "Restart";
    Show(person, 1, [&](uint64_t) { return sight; });
  }
  ASSERT_EQ(KeyPresses("Return"), 1);
  const uint64_t back = frame;
  Show(person, 40 * kSecond,
       [&](uint64_t f) { return KeeperAt(3 + 0.25f * static_cast<float>(f - back) / kSecond); });
  EXPECT_EQ(KeyPresses("Escape"), 1);
}

// Tap, land, tap only taps, however long the keeper stands still, until a hint on screen has said
// to hold the button; then, stalled again, it holds.
TEST_F(PersonTest, TapLandTapHoldsOnlyOnceAHintHasSaidTo) {
  Person person(Habit::TapLandTap, 1);
  Show(person, 20 * kSecond, [](uint64_t) { return KeeperAt(12); });
  EXPECT_GT(Events().size(), 10u);
  EXPECT_LT(LongestPress(), kSecond / 4) << "taps only";
  Show(person, 4 * kSecond,
       [](uint64_t) { return KeeperAt(12, "A tap cannot clear the big rock: hold the button to climb"); });
  Show(person, 10 * kSecond, [](uint64_t) { return KeeperAt(12); });
  EXPECT_GT(LongestPress(), kSecond / 2) << "a hold";
}

// A blade swung overhead a moment ago and is out of sight now: a person remembers its arc and lets
// go of a hold while the keeper is still low under it, where away from blades it climbs on.
TEST_F(PersonTest, AHoldUnderWhereABladeHasSwungEndsLow) {
  const auto heightAtLetGo = [this](bool bladeOverhead) {
    Person person(Habit::HoldRelease, 1);
    // Rolling on (not landed, so no hold yet) under the blade, or under nothing.
    const uint64_t from = frame;
    Show(person, kSecond, [&](uint64_t f) {
      Sight sight = KeeperAt(10 + 0.6f * static_cast<float>(f - from) / kSecond);
      if (bladeOverhead) sight.hazards.push_back({9.5f, 10.5f, 3.5f, 4.5f});
      return sight;
    });
    // Standing, then rising 6 m a second once the button is down.
    const size_t before = Events().size();
    std::optional<uint64_t> downAt;
    float y = 0.5f;
    for (uint64_t shown = 0; shown < 4 * kSecond; ++shown) {
      for (size_t i = before; i < Events().size(); ++i) {
        if (Events()[i].kind == engine::InputScriptKind::ButtonDown && !downAt) downAt = Events()[i].frame;
        if (Events()[i].kind == engine::InputScriptKind::ButtonUp && downAt) return y;
      }
      y = downAt ? 0.5f + 6.0f * static_cast<float>(frame - *downAt) / kSecond : 0.5f;
      Sight sight = KeeperAt(10.6f);
      sight.keeper.y = y;
      Show(person, 1, [&](uint64_t) { return sight; });
    }
    return y;
  };
  EXPECT_LT(heightAtLetGo(true), 2.5f);
  EXPECT_GT(heightAtLetGo(false), 3.5f);
}

}  // namespace
