// Named buttons, keys, gamepads, pointers and scripted input, frame by frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/HeadlessInput.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// Feeds SDL events and scripted presses to an Input object and checks what the static readers
// report frame by frame. Events go in through Input::HandleEvent or HeadlessInput and wait there
// until BeginFrame latches them, so the usual order is inject, BeginFrame, read. Touch reports are
// the exception: inside an open frame they act at once, and AfterRoutines closes that window. The
// static calls reach whichever Input object is alive, so a test needs one in scope before it
// queries or scripts anything. The bindings below put two keys and two pad inputs on one button so
// that tests can overlap their presses.
constexpr const char* kButtons = R"({"buttons": [
  {"name": "Fire", "keys": ["Space", "Return"], "gamepadButtons": ["a", "righttrigger"]},
  {"name": "Left", "keys": ["A"]}
]})";

// Fills in the scancode but no keycode, so these tests depend on bindings being matched by
// physical key position, not by the character the layout gives.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event PadButton(Uint32 type, SDL_JoystickID pad, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

// SDL gives finger coordinates as fractions of the window, so x and y run from 0 to 1 here. The
// touch device is fixed, which leaves the finger id alone to tell fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Passing SDL_TOUCH_MOUSEID as `which` marks the event as one SDL made up from a touch. Button
// events get the left button; a test that wants another overwrites that field afterwards.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, and the motion and button structs place x and y at different offsets, so
  // the member written must match the type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// What one button or key reads in a single frame. An empty `{}` has all three flags false, which
// the expected lists use for a frame at rest.
struct Frame {
  bool down, held, up;
  bool operator==(const Frame&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Frame. Without it a failed comparison would print raw bytes.
void PrintTo(const Frame& f, std::ostream* os) {
  *os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

class InputTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs against missing
  // bindings.
  void SetUp() override { ASSERT_TRUE(input.LoadButtons(kButtons)); }

  // Runs `frames` frames and reads the named button in each.
  std::vector<Frame> Run(const char* button, int frames) {
    std::vector<Frame> out;
    // The latch comes before the read, so whatever was injected before the call shows in the first
    // element. The last frame is left open on return: no AfterRoutines runs here, which matters to
    // tests that report touches next.
    for (int i = 0; i < frames; ++i) {
      input.BeginFrame();
      out.push_back({Input::GetButtonDown(button), Input::GetButton(button), Input::GetButtonUp(button)});
    }
    return out;
  }

  Input input;
};

}  // namespace

TEST_F(InputTest, KeyBoundButtonIsDownInExactlyOneFrameAndHeldUntilReleased) {
  // Six frames are read in three runs: press and two held frames, one held frame after the repeat,
  // then the release and a frame at rest.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  auto frames = Run("Fire", 3);
  // Key repeats while held change nothing.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true));
  auto more = Run("Fire", 1);
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  auto after = Run("Fire", 2);
  frames.insert(frames.end(), more.begin(), more.end());
  frames.insert(frames.end(), after.begin(), after.end());
  EXPECT_EQ(frames, (std::vector<Frame>{{true, true, false},
                                        {false, true, false},
                                        {false, true, false},
                                        {false, true, false},
                                        {false, false, true},
                                        {false, false, false}}));
  EXPECT_FALSE(Input::GetButton("Left"));
}

TEST_F(InputTest, TapBetweenTwoFramesStillReadsAsOneFrameDownThenUp) {
  // Both events arrive before the first latch, when the key is already up again. The press must
  // still get its own frame, so the release is put off to the second one.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN));
  EXPECT_EQ(Run("Fire", 3),
            (std::vector<Frame>{{true, true, false}, {false, false, true}, {false, false, false}}));
}

TEST_F(InputTest, TwoKeysOnOneButtonHoldItUntilBothAreReleased) {
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  auto frames = Run("Fire", 1);
  // Return goes down before Space comes up and both land in the same latch. The button never loses
  // its last holder, so the second frame shows neither a new press nor a release.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  auto second = Run("Fire", 1);
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RETURN));
  auto third = Run("Fire", 1);
  EXPECT_EQ(frames[0], (Frame{true, true, false}));
  EXPECT_EQ(second[0], (Frame{false, true, false}));
  EXPECT_EQ(third[0], (Frame{false, false, true}));
}

TEST_F(InputTest, ScriptedPressesLastTheirFrameCount) {
  // A press of n frames reads held in n frames and up in frame n + 1. With n = 3 that is one down
  // frame, two more held, one up and one at rest.
  struct Case {
    int frames;
    std::vector<Frame> expected;
  };
  const std::vector<Case> cases = {
      {1, {{true, true, false}, {false, false, true}, {false, false, false}}},
      {3,
       {{true, true, false},
        {false, true, false},
        {false, true, false},
        {false, false, true},
        {false, false, false}}},
  };
  // Each expected list ends with a frame at rest, so the next case starts from a released button
  // and its first frame can read as down.
  for (const auto& c : cases) {
    ASSERT_TRUE(HeadlessInput::PressButton("Fire", c.frames));
    EXPECT_EQ(Run("Fire", static_cast<int>(c.expected.size())), c.expected) << c.frames << " frames";
  }

  // A hold has no frame count: it lasts until ReleaseButton, which again takes effect at the next
  // latch.
  ASSERT_TRUE(HeadlessInput::HoldButton("Left"));
  EXPECT_EQ(Run("Left", 2), (std::vector<Frame>{{true, true, false}, {false, true, false}}));
  ASSERT_TRUE(HeadlessInput::ReleaseButton("Left"));
  EXPECT_EQ(Run("Left", 1), (std::vector<Frame>{{false, false, true}}));

  LogCapture log;
  // An undefined name and a count of zero frames are both refused at the call, with one error for
  // each.
  EXPECT_FALSE(HeadlessInput::PressButton("Jump"));
  EXPECT_FALSE(HeadlessInput::PressButton("Fire", 0));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// The editor's view controls: the wheel's notches count in the frame after them only (flipped
// wheels read the same way), the middle button is held from its down to its up.
TEST_F(InputTest, WheelNotchesCountForOneFrameAndTheMiddleButtonIsHeldUntilReleased) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  Input::HandleEvent(wheel);
  // A flipped wheel reports its values with the sign reversed, so -2 counts as +2. Added to the
  // first event's 1, the frame reads 3.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.preciseY = -2;
  Input::HandleEvent(wheel);
  SDL_Event middle = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // The helper filled in the left button, which would have made this a primary pointer press.
  middle.button.button = SDL_BUTTON_MIDDLE;
  Input::HandleEvent(middle);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(Input::MouseWheel(), 3);
  EXPECT_TRUE(Input::MouseMiddleHeld());
  EXPECT_FALSE(Input::GetPointer()) << "the middle button is not the primary pointer";
  input.BeginFrame();
  EXPECT_FLOAT_EQ(Input::MouseWheel(), 0);
  middle.type = SDL_MOUSEBUTTONUP;
  Input::HandleEvent(middle);
  input.BeginFrame();
  EXPECT_FALSE(Input::MouseMiddleHeld());
}

TEST_F(InputTest, KeysAndEitherModifier) {
  // With no count given, the press lasts one frame: Escape reads down at the first latch and up at
  // the second.
  ASSERT_TRUE(HeadlessInput::PressKey(Key::Escape));
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RALT));
  input.BeginFrame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::Alt));
  EXPECT_TRUE(Input::GetKey(Key::RightAlt));
  EXPECT_FALSE(Input::GetKey(Key::LeftAlt));
  EXPECT_FALSE(Input::GetKeyDown(Key::R));

  // The second Alt going down while the first is held is no new press of "either Alt".
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT));
  input.BeginFrame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Alt));
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftAlt));

  // Letting go of one Alt leaves the combined key held by the other; its release comes only once
  // both are up.
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_RALT));
  input.BeginFrame();
  EXPECT_TRUE(Input::GetKey(Key::Alt));
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LALT));
  input.BeginFrame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Alt));
}

TEST_F(InputTest, GamepadButtonAndTriggerDriveTheNamedButton) {
  // No device-added event comes first, so a button event from a pad id not seen before must be
  // enough to drive the binding.
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_A));
  auto frames = Run("Fire", 2);
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, 7, SDL_CONTROLLER_BUTTON_A));
  auto released = Run("Fire", 1);
  EXPECT_EQ(frames, (std::vector<Frame>{{true, true, false}, {false, true, false}}));
  EXPECT_EQ(released, (std::vector<Frame>{{false, false, true}}));

  // A button the name is not bound to does nothing.
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_B));
  EXPECT_EQ(Run("Fire", 1)[0], (Frame{false, false, false}));

  // The trigger presses past half-way and releases below a quarter.
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 7;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // Trigger axes run from 0 to 32767, so 20000 is about 61 percent, 12000 about 37 percent and
  // 1000 about 3 percent. The gap between the two thresholds keeps a trigger resting near one of
  // them from flickering.
  axis.caxis.value = 20000;
  Input::HandleEvent(axis);
  EXPECT_TRUE(Run("Fire", 1)[0].down);
  axis.caxis.value = 12000;  // between the thresholds: still held
  Input::HandleEvent(axis);
  EXPECT_TRUE(Run("Fire", 1)[0].held);
  axis.caxis.value = 1000;
  Input::HandleEvent(axis);
  EXPECT_TRUE(Run("Fire", 1)[0].up);
}

TEST_F(InputTest, UnpluggedGamepadReleasesWhatItHeld) {
  // Two pads hold the same switch, so the button has to track its holders per pad; a single shared
  // flag would drop the press when the first pad goes.
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A));
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(input.GamepadCount(), 2);
  EXPECT_TRUE(Run("Fire", 1)[0].down);

  // No button-up is sent for the pad that goes away. Its removal alone must let go of what it
  // held, or the button would stay down for good.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  Input::HandleEvent(removed);
  EXPECT_EQ(input.GamepadCount(), 1);
  EXPECT_EQ(Run("Fire", 1)[0], (Frame{false, true, false}));  // pad 4 still holds it

  removed.cdevice.which = 4;
  Input::HandleEvent(removed);
  EXPECT_EQ(input.GamepadCount(), 0);
  EXPECT_EQ(Run("Fire", 1)[0], (Frame{false, false, true}));
}

TEST_F(InputTest, TwoFingersHeldAtOnceKeepTheirOwnIds) {
  // Finger fractions are scaled by this size: 0.25 of 800 and 0.5 of 600 give the position (200,
  // 300).
  input.SetWindowSize({800, 600});
  // SDL's finger ids are arbitrary numbers. Readers see small ids handed out in order of touch
  // instead, so 9001 becomes 1 and 42 becomes 2.
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 42, 0.75f, 0.5f));
  input.BeginFrame();
  auto events = Input::PointerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, 1);
  EXPECT_EQ(events[0].type, PointerEventType::Down);
  EXPECT_EQ(events[0].position, (Vec2{200, 300}));
  EXPECT_EQ(events[1].id, 2);
  EXPECT_EQ(events[1].position, (Vec2{600, 300}));

  // Both stay down over later frames; the first finger is the primary pointer.
  input.BeginFrame();
  input.BeginFrame();
  EXPECT_TRUE(Input::PointerEvents().empty());
  ASSERT_EQ(Input::ActivePointers().size(), 2u);
  EXPECT_EQ(Input::ActivePointers()[0].id, 1);
  EXPECT_EQ(Input::ActivePointers()[1].id, 2);
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 300}));

  // The second finger moves (two moves merge into one event) and the first lifts.
  Input::HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  Input::HandleEvent(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f));
  Input::HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  input.BeginFrame();
  events = Input::PointerEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, 2);
  EXPECT_EQ(events[0].type, PointerEventType::Move);
  EXPECT_EQ(events[0].position, (Vec2{400, 150}));
  EXPECT_EQ(events[1].id, 1);
  EXPECT_EQ(events[1].type, PointerEventType::Up);
  EXPECT_TRUE(Input::GetPointerUp());
  ASSERT_EQ(Input::ActivePointers().size(), 1u);
  EXPECT_EQ(Input::ActivePointers()[0].id, 2);

  // A new finger takes the freed id; it is not primary while finger 2 is down.
  Input::HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
  input.BeginFrame();
  ASSERT_EQ(Input::PointerEvents().size(), 1u);
  EXPECT_EQ(Input::PointerEvents()[0].id, 1);
  // Finger 2 is not promoted when the primary finger lifts, so for now two pointers are active and
  // neither is primary.
  EXPECT_FALSE(Input::GetPointer());
}

TEST_F(InputTest, MouseIsPointerZeroAndTouchEmulatedMouseIsIgnored) {
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  // One touch can arrive both as a finger event and as an emulated mouse event. Counting the
  // second would report the same contact twice, so a single event is expected.
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID));
  input.BeginFrame();
  ASSERT_EQ(Input::PointerEvents().size(), 1u);
  EXPECT_EQ(Input::PointerEvents()[0].id, kMousePointerId);
  EXPECT_TRUE(Input::GetPointerDown());

  // Down and up in one frame: both events arrive, the release counts in the next frame.
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 12, 22));
  input.BeginFrame();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::PointerPosition(), (Vec2{12, 22}));
  // The event list keeps both changes in the frame they arrived in, but the primary pointer flags
  // spread them over two frames, so code that polls sees a press and then a release.
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 30, 30));
  Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 31, 30));
  input.BeginFrame();
  ASSERT_EQ(Input::PointerEvents().size(), 2u);
  EXPECT_EQ(Input::PointerEvents()[1].type, PointerEventType::Up);
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_FALSE(Input::GetPointerUp());
  input.BeginFrame();
  EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(InputTest, ScriptedPointersAreAppliedAtTheNextFrame) {
  ASSERT_TRUE(HeadlessInput::PointerDown(1, {100, 100}));
  ASSERT_TRUE(HeadlessInput::PointerDown(2, {300, 100}));
  // The script calls only queue their changes; nothing is visible until BeginFrame applies them.
  EXPECT_TRUE(Input::PointerEvents().empty());
  input.BeginFrame();
  EXPECT_EQ(Input::PointerEvents().size(), 2u);
  EXPECT_EQ(Input::ActivePointers().size(), 2u);

  // PointerUp takes no position, so its event carries the place where the pointer was last, here
  // (300, 100).
  ASSERT_TRUE(HeadlessInput::PointerUp(2));
  input.BeginFrame();
  ASSERT_EQ(Input::PointerEvents().size(), 1u);
  EXPECT_EQ(Input::PointerEvents()[0].id, 2);
  EXPECT_EQ(Input::PointerEvents()[0].position, (Vec2{300, 100}));

  LogCapture log;
  // The two errors come at different times. An id that is not accepted is refused at the call,
  // whereas an up for a pointer that is not down is accepted and dropped with an error at the
  // latch.
  EXPECT_FALSE(HeadlessInput::PointerDown(11, {}));
  ASSERT_TRUE(HeadlessInput::PointerUp(2));  // not down any more: dropped when applied
  input.BeginFrame();
  EXPECT_TRUE(Input::PointerEvents().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(InputSettings, BadEntriesAreNamedAndSkippedWhileGoodOnesLoad) {
  Input input;
  LogCapture log;
  // A false result does not mean that nothing loaded. Fire keeps its good key although the
  // misspelt one is dropped, and the nameless entry is reported by its zero-based index, 2.
  EXPECT_FALSE(input.LoadButtons(R"({"buttons": [
      {"name": "Fire", "keys": ["Space", "Spcae"]},
      {"name": "Pause", "gamepadButtons": ["start"]},
      {"keys": ["R"]}
  ]})"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Spcae\""));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "project.json: input: buttons[2].name: missing"));
  EXPECT_TRUE(Input::HasButton("Fire"));
  EXPECT_TRUE(Input::HasButton("Pause"));

  HeadlessInput::PressKey(Key::Space);
  input.BeginFrame();
  EXPECT_TRUE(Input::GetButtonDown("Fire"));

  EXPECT_FALSE(input.LoadButtons("[1, 2]"));
  EXPECT_TRUE(input.LoadButtons(""));

  // An undefined name reads false and warns once.
  log.Clear();
  EXPECT_FALSE(Input::GetButton("Missing"));
  EXPECT_FALSE(Input::GetButtonDown("Missing"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(InputSettings, BadKeysAndTypesAreReportedLikeEveryDataFileAndDefineNothing) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Unlike a misspelt key name, a wrong type or an unknown key costs the button itself. In the
  // last case even the well-formed Jump entry is not defined, because its neighbour is no object.
  const Case cases[] = {
      {R"({"buttons": [{"name": "Jump", "keys": "Space"}]})",
       "project.json: input: buttons[0].keys: expected an array, got a string"},
      {R"({"buttons": [{"name": "Jump", "colour": 1}]})",
       "project.json: input: buttons[0].colour: unknown key"},
      {R"({"button": [{"name": "Jump"}]})", "project.json: input: button: unknown key"},
      {R"({"buttons": {"name": "Jump"}})", "project.json: input: buttons: expected an array of objects"},
      {R"({"buttons": [{"name": "Jump"}, 3]})", "project.json: input: buttons[1]: expected an object"},
  };
  for (const Case& c : cases) {
    // A new Input and a new capture for each case keep one case's buttons and messages from
    // satisfying the next one's checks.
    Input input;
    LogCapture log;
    EXPECT_FALSE(input.LoadButtons(c.text)) << c.text;
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.text;
    EXPECT_FALSE(Input::HasButton("Jump")) << c.text;
  }
}

TEST(InputWithoutSubsystem, QueriesReadFalseAndScriptsAreRefused) {
  // No Input object exists in this test. Readers fall back to false or an empty list, while a
  // script call fails with an error, since its press would otherwise be lost unnoticed.
  LogCapture log;
  EXPECT_FALSE(Input::GetButtonDown("Fire"));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  EXPECT_TRUE(Input::PointerEvents().empty());
  EXPECT_FALSE(HeadlessInput::PressKey(Key::R));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "without an Input subsystem"));
}

// The HUD reports touches after the latch: inside a frame they act at once, between frames at the
// next latch, and a quick tap is one frame down either way, never two.
TEST_F(InputTest, TouchReportsShareTheButtonAndActInTheFrameThatSeesThem) {
  const InputButton fire = Input::FindButton("Fire");
  ASSERT_TRUE(fire.Valid());
  // Reads without latching, unlike Run, so it shows what a touch changes within the current frame.
  auto read = [&] {
    return Frame{Input::GetButtonDown(fire), Input::GetButton(fire), Input::GetButtonUp(fire)};
  };
  // Ends the open frame. Touches reported after this wait for the next latch; without the call
  // they would still act at once.
  auto endFrame = [&] { input.AfterRoutines(0, 0); };

  input.BeginFrame();
  // All of the tap falls inside one open frame, so down and up are both true while held is already
  // false. The next latch must not replay it.
  Input::SetTouchPressed(fire, true);
  Input::SetTouchPressed(fire, false);
  EXPECT_EQ(read(), (Frame{true, false, true})) << "a tap inside the frame";
  endFrame();
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, false}})) << "and not again next frame";
  endFrame();

  // The frame has been closed, so this tap is queued and spread over two frames: down and held
  // first, then up.
  Input::SetTouchPressed(fire, true);
  Input::SetTouchPressed(fire, false);
  EXPECT_EQ(Run("Fire", 2), (std::vector<Frame>{{true, true, false}, {false, false, true}}))
      << "a tap between frames, like a key";
  endFrame();

  // Key and touch share one button. The touch adds no second press and its release no up, because
  // Space is down throughout; the up comes when the key is let go.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  input.BeginFrame();
  Input::SetTouchPressed(fire, true);
  EXPECT_EQ(read(), (Frame{true, true, false})) << "already down by the key: no second press";
  Input::SetTouchPressed(fire, false);
  EXPECT_EQ(read(), (Frame{true, true, false})) << "the key still holds it";
  endFrame();
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, true}}));

  Input::SetTouchPressed(InputButton{}, true);  // names no button: ignored
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, false}}));
}

// Only changed keys are latched again; a key that was down must still fall back to up and rest.
TEST_F(InputTest, KeysLatchedOnlyOnChangeStillRiseAndFall) {
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  std::vector<Frame> a, escape;
  // Both keys are read after the same latch. Escape was tapped before the first frame and A is let
  // go before the third, so each key's fall has to be noticed in a frame where the other may not
  // change.
  for (int i = 0; i < 4; ++i) {
    if (i == 2) Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    input.BeginFrame();
    a.push_back({Input::GetKeyDown(Key::A), Input::GetKey(Key::A), Input::GetKeyUp(Key::A)});
    escape.push_back(
        {Input::GetKeyDown(Key::Escape), Input::GetKey(Key::Escape), Input::GetKeyUp(Key::Escape)});
  }
  EXPECT_EQ(a, (std::vector<Frame>{{true, true, false}, {false, true, false}, {false, false, true}, {}}));
  EXPECT_EQ(escape, (std::vector<Frame>{{true, true, false}, {false, false, true}, {}, {}}));
}

// Rebinding: a capture takes the next press away from every reader, and a new binding acts from the
// next latch while the defaults stay as the settings gave them.
TEST_F(InputTest, CaptureTakesThePressAndRebindActsAtTheNextLatch) {
  const InputButton fire = Input::FindButton("Fire");
  input.SetCapturing(true);
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, false}}));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  // The captured press names the device along with the code, since a key and a pad switch could
  // share the same number.
  EXPECT_EQ(input.TakeCapturedPress(), (InputPress{InputPress::Device::Key, SDL_SCANCODE_SPACE}));
  EXPECT_EQ(input.TakeCapturedPress(), std::nullopt) << "handed out once";
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(input.TakeCapturedPress(), (InputPress{InputPress::Device::Pad, SDL_CONTROLLER_BUTTON_A}));
  input.SetCapturing(false);
  // Capturing is off by now, but these releases belong to presses that no reader saw. Letting them
  // through would show an up without a down.
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
  Input::HandleEvent(PadButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, false}}))
      << "their releases are swallowed too";

  const ButtonBinding defaults = input.DefaultBinding(fire);
  EXPECT_EQ(defaults.keys, (std::vector<int>{SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}));
  LogCapture log;
  // One bad entry in each list makes the call return false, yet the valid F and Y still replace
  // the old binding.
  EXPECT_FALSE(input.Rebind(fire, {{SDL_SCANCODE_F, 0}, {SDL_CONTROLLER_BUTTON_Y, 99}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "scancode 0 and switch 99 are none";
  EXPECT_EQ(input.Binding(fire), (ButtonBinding{{SDL_SCANCODE_F}, {SDL_CONTROLLER_BUTTON_Y}}));
  EXPECT_EQ(input.DefaultBinding(fire), defaults);
  // Space goes down as well and stays down, so the release of F below shows that the old key has
  // no hold on the button any more.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F));
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{true, true, false}}));
  Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F));
  EXPECT_EQ(Run("Fire", 1), (std::vector<Frame>{{false, false, true}})) << "Space no longer holds it";
  EXPECT_EQ(Input::KeyName(SDL_SCANCODE_LALT), "Left Alt");
  EXPECT_EQ(Input::PadSwitchName(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "dpleft");
  EXPECT_EQ(Input::KeyName(0), "");
}

// Frames where nothing moves leave every button as it is; a binding, a scripted hold or a touch
// changed in such frames still counts at the next latch, though no key moved.
TEST_F(InputTest, ChangesMadeInQuietFramesActAtTheNextLatch) {
  const InputButton left = Input::FindButton("Left");
  // B is not bound to anything yet, but its state is still tracked; the rebind below relies on it
  // being down already.
  Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_B));
  EXPECT_EQ(Run("Left", 3), (std::vector<Frame>{{}, {}, {}}));
  // The new binding is judged by the keys as they are now. B is held, so the button reads a fresh
  // press at the next latch without another key event.
  ASSERT_TRUE(input.Rebind(left, {{SDL_SCANCODE_B}, {}}));
  EXPECT_EQ(Run("Left", 3),
            (std::vector<Frame>{{true, true, false}, {false, true, false}, {false, true, false}}));
  // Moving the binding to A, which is up, takes away the button's only holder and reads as a
  // release, although B is still down.
  ASSERT_TRUE(input.Rebind(left, {{SDL_SCANCODE_A}, {}}));
  EXPECT_EQ(Run("Left", 3), (std::vector<Frame>{{false, false, true}, {}, {}}));

  ASSERT_TRUE(HeadlessInput::HoldButton("Left"));
  EXPECT_EQ(Run("Left", 3),
            (std::vector<Frame>{{true, true, false}, {false, true, false}, {false, true, false}}));
  ASSERT_TRUE(HeadlessInput::ReleaseButton("Left"));
  EXPECT_EQ(Run("Left", 3), (std::vector<Frame>{{false, false, true}, {}, {}}));

  // Within a frame a touch counts at once (see SetTouchPressed), and its flag falls at the next latch.
  Input::SetTouchPressed(left, true);
  EXPECT_TRUE(Input::GetButtonDown(left));
  EXPECT_EQ(Run("Left", 2), (std::vector<Frame>{{false, true, false}, {false, true, false}}));
  Input::SetTouchPressed(left, false);
  EXPECT_TRUE(Input::GetButtonUp(left));
  EXPECT_EQ(Run("Left", 2), (std::vector<Frame>{{}, {}}));
}
