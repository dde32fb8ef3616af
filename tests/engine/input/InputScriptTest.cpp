// Input scripts: reading and writing the text, playing it frame by frame, and a recording of real
// device events that plays back to the same frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"

using namespace engine;

namespace {

// Checks input scripts from three sides: parsing text into events and back, playing events into
// Input frame by frame, and recording live input as a script. The builders below make SDL events
// for a made-up session, and Observe turns what a frame can read from Input into one line of text.
// The last test ties these together by recording the session in one world, playing the text in a
// second and comparing the lines. Random numbers and the quit request are shared by the whole
// process, so the tests seed or clear them explicitly.
constexpr const char* kButtons = R"({"buttons": [
  {"name": "Fire", "keys": ["Space"], "gamepadButtons": ["a"]},
  {"name": "Left", "keys": ["A", "Left"]}
]})";

// Fails the test with the parser's message when the text is bad, then returns an empty script so
// that the caller can go on without touching an empty optional.
InputScript MustParse(std::string_view text) {
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(text, "test.txt", error);
  EXPECT_TRUE(script.has_value()) << error;
  return script ? std::move(*script) : InputScript{};
}

// Loses the window focus in one frame, before Input latches, as the window backend would.
struct FocusLoss final : Subsystem {
  // Frame numbers start at 1 here, so the default 0 matches no frame and the loss stays off until
  // a test sets it.
  uint64_t frame = 0;
  void BeginFrame() override {
    if (Time::FrameCount() == frame) Input::Current()->RecordFocus(false);
  }
};

// A world with only Input, like the program's as far as input goes.
struct InputWorld {
  // Members are initialized in the order they are declared: the world first, then FocusLoss, then
  // Input. Keep FocusLoss ahead of Input, because the focus change has to be recorded before Input
  // latches the frame.
  World world;
  FocusLoss& focusLoss = world.AddSubsystem(std::make_unique<FocusLoss>());
  Input& input = world.AddSubsystem(std::make_unique<Input>());
  InputWorld() { EXPECT_TRUE(input.LoadButtons(kButtons)); }
};

// What a frame's game code can read from Input, as text, so two runs compare line by line.
std::string Observe() {
  // Each button or key is followed by three digits for down, held and up, so a fresh press of Fire
  // reads "Fire110" and its release "Fire001". Coordinates print with the stream's default six
  // significant digits.
  std::ostringstream out;
  out << "frame " << Time::FrameCount() << ":";
  for (const char* b : {"Fire", "Left"})
    out << " " << b << Input::GetButtonDown(b) << Input::GetButton(b) << Input::GetButtonUp(b);
  for (Key k : {Key::Space, Key::A, Key::Left, Key::Escape, Key::LeftAlt})
    out << " k" << static_cast<int>(k) << Input::GetKeyDown(k) << Input::GetKey(k) << Input::GetKeyUp(k);
  out << " primary" << Input::GetPointerDown() << Input::GetPointer() << Input::GetPointerUp() << "@"
      << Input::PointerPosition().x << "," << Input::PointerPosition().y;
  for (const PointerEvent& e : Input::PointerEvents())
    out << " p" << e.id << "/" << static_cast<int>(e.type) << "@" << e.position.x << "," << e.position.y;
  for (const ActivePointer& a : Input::ActivePointers()) out << " a" << a.id;
  return out.str();
}

// Fills in the scancode and leaves the key symbol alone, so the bindings have to be matched by
// physical key and not by keyboard layout.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  return e;
}

SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union in which motion and button events are laid out differently, so the
  // coordinates must be written through the member that fits the type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives touch positions as fractions of the window, so x and y run from 0 to 1 here, unlike
// the mouse's pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Pad(Uint32 type, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  // An arbitrary but fixed pad id, so that a press and its later release belong to the same pad.
  e.cbutton.which = 7;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

}  // namespace

TEST(InputScriptTest, ReadsEveryKindOfLineAndWritesThemBackTheSame) {
  const InputScript script = MustParse(R"(# a comment line

0 seed 4242
1 delta 0.025
12 button Fire down   # trailing comment
12 key Left Alt down
13 key #100 up
30 pointer 1 down 640 360.5
31 pointer 1 move 650 -2
32 pointer 1 up
33 pointer 0 up 10 20
40 focus lost
41 focus gained
50 delta 0.0069444445
90 quit
)");
  // Thirteen of the lines hold events; the comment line and the blank one yield none.
  ASSERT_EQ(script.Events().size(), 13u);
  const auto e = script.Events();
  EXPECT_EQ(e[0].kind, InputScriptKind::Seed);
  EXPECT_EQ(e[0].seed, 4242u);
  EXPECT_EQ(e[2].kind, InputScriptKind::ButtonDown);
  EXPECT_EQ(e[2].button, "Fire");
  EXPECT_EQ(e[2].frame, 12u);
  EXPECT_EQ(e[2].line, 5);
  EXPECT_EQ(e[3].kind, InputScriptKind::KeyDown);
  EXPECT_EQ(e[3].code, SDL_SCANCODE_LALT);
  // A key can be given by number as "#100", which becomes the code directly.
  EXPECT_EQ(e[4].code, 100);
  EXPECT_EQ(e[5].kind, InputScriptKind::PointerDown);
  EXPECT_EQ(e[5].code, 1);
  EXPECT_EQ(e[5].position, (Vec2{640, 360.5f}));
  // Coordinates may be negative, as when a pointer is dragged out of the window.
  EXPECT_EQ(e[6].position, (Vec2{650, -2}));
  // An up line may leave out its point, and the event then says so instead of carrying a made-up
  // position.
  EXPECT_FALSE(e[7].hasPosition);
  EXPECT_TRUE(e[8].hasPosition);
  EXPECT_EQ(e[8].position, (Vec2{10, 20}));
  EXPECT_EQ(e[9].kind, InputScriptKind::FocusLost);
  EXPECT_EQ(e[10].kind, InputScriptKind::FocusGained);
  EXPECT_EQ(e[12].kind, InputScriptKind::Quit);
  EXPECT_EQ(script.Seed(), 4242u);

  // Frame lengths: the fallback before the first delta line, then the last one at or before.
  EXPECT_EQ(MustParse("5 delta 0.5\n").DeltaAt(4, 0.25f), 0.25f);
  // The delta of frame 1 holds through frame 49, and the one set at frame 50 holds from there on,
  // with no end.
  EXPECT_EQ(script.DeltaAt(1, 1), 0.025f);
  EXPECT_EQ(script.DeltaAt(49, 1), 0.025f);
  EXPECT_EQ(script.DeltaAt(50, 1), 0.0069444445f);
  EXPECT_EQ(script.DeltaAt(1000, 1), 0.0069444445f);

  // Written out and read back: the same events, and the same text again.
  const InputScript again = MustParse(script.ToText());
  // Comparing the texts covers what is written; the loop below compares the parsed values too,
  // exactly, so the written floats need enough digits to read back unchanged.
  EXPECT_EQ(again.ToText(), script.ToText());
  ASSERT_EQ(again.Events().size(), script.Events().size());
  for (size_t i = 0; i < again.Events().size(); ++i) {
    EXPECT_EQ(again.Events()[i].kind, e[i].kind) << i;
    EXPECT_EQ(again.Events()[i].code, e[i].code) << i;
    EXPECT_EQ(again.Events()[i].position, e[i].position) << i;
    EXPECT_EQ(again.Events()[i].delta, e[i].delta) << i;
  }
  // This key name contains a space, so the name has to be read as everything between "key" and the
  // final word.
  EXPECT_NE(script.ToText().find("key Left Alt down"), std::string::npos);
}

TEST(InputScriptTest, AnUnreadableLineIsAnErrorNamingTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* expected;  // part of the message, after "test.txt:<line>: "
    int line;
  };
  const Case cases[] = {
      {"x button Fire down\n", "expected a frame number first", 1},
      {"1\n", "expected what happens", 1},
      {"1 jump\n", "unknown event \"jump\"", 1},
      {"# ok\n1 button Fire\n", "expected \"button NAME down\"", 2},
      {"1 button Fire sideways\n", "expected \"button NAME down\"", 1},
      // A '#' after a carriage return starts a comment as after a space, so the name is not
      // "Fire # held" (which would be written back with a comment in it).
      {"1 button Fire\r# held down\n", "expected \"button NAME down\"", 1},
      {"1 key NoSuchKey down\n", "unknown key name \"NoSuchKey\"", 1},
      {"1 key #9999 down\n", "unknown key name \"#9999\"", 1},
      {"1 pointer 11 down 1 2\n", "pointer id 11 is outside 0..10", 1},
      {"1 pointer 1 down 1\n", "expected a point", 1},
      {"1 pointer 1 down 1 nan\n", "expected a point", 1},
      {"1 pointer 1 hover 1 2\n", "not \"hover\"", 1},
      {"1 focus maybe\n", "expected \"focus lost\"", 1},
      {"1 delta -1\n", "finite number of seconds", 1},
      {"1 delta inf\n", "finite number of seconds", 1},
      {"1 seed 7\n", "seed belongs to frame 0", 1},
      {"0 quit\n", "events start at frame 1", 1},
      {"1 quit now\n", "quit takes nothing", 1},
      {"5 quit\n\n4 button Fire down\n", "frame 4 comes after frame 5", 3},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, "test.txt", error).has_value()) << c.text;
    EXPECT_EQ(error.rfind("test.txt:" + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }

  std::string error;
  EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error).has_value());
  EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos) << error;
}

TEST(InputScriptTest, EventsTakeEffectInTheirFrameAndQuitEndsTheRun) {
  // The quit request outlives a single world, so one left by an earlier test would make the check
  // for the first frame fail.
  Application::ClearQuit();
  InputWorld w;
  std::vector<bool> focus;
  // Play answers with an error text, so comparing it shows the reason when the script is refused.
  ASSERT_EQ(w.input.Play(MustParse("0 seed 99\n"
                                   "2 button Fire down\n"
                                   "3 key Escape down\n"
                                   "3 pointer 2 down 100 200\n"
                                   "4 key Escape up\n"
                                   "4 focus lost\n"
                                   "5 button Fire up\n"
                                   "5 pointer 2 up 110 200\n"
                                   "6 quit\n"),
                         [&focus](bool f) { focus.push_back(f); }),
            "");
  // The seed is applied when the script starts.
  const uint32_t first = Random::UInt();
  // Reseeding by hand and drawing once more must repeat the number, which proves the script's seed
  // was in place before the first draw.
  Random::InitState(99);
  EXPECT_EQ(first, Random::UInt());

  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    w.world.RunFrame(1.0f / 60);
    seen.push_back(
        std::to_string(Input::GetButtonDown("Fire")) + std::to_string(Input::GetButton("Fire")) +
        std::to_string(Input::GetButtonUp("Fire")) + " " + std::to_string(Input::GetKeyDown(Key::Escape)) +
        std::to_string(Input::GetKeyUp(Key::Escape)) + " " + std::to_string(Input::PointerEvents().size()));
    // The loop index starts at 0, so i == 5 is frame 6, the one with the quit line. Earlier frames
    // must not request it.
    EXPECT_EQ(Application::QuitRequested(), i == 5) << "frame " << i + 1;
  }
  // Reads as Fire down, held and up, then Escape down and up, then the number of pointer events.
  // In frame 4 Fire still shows 010 although the focus is lost there: the loss goes to the
  // callback and does not release the button.
  EXPECT_EQ(seen, (std::vector<std::string>{"000 00 0", "110 00 0", "010 10 1", "010 01 0", "001 00 1",
                                            "000 00 0"}));
  EXPECT_EQ(focus, (std::vector<bool>{false}));
  // The position stays where the pointer was lifted in frame 5, although frame 6 has no pointer
  // event.
  EXPECT_EQ(Input::PointerPosition(), (Vec2{110, 200}));
  Application::ClearQuit();
}

TEST(InputScriptTest, AScriptNamingAnUndefinedButtonIsRefusedWithItsLine) {
  InputWorld w;
  // Parsing knows nothing about the button settings, so this text parses and the unknown name
  // comes to light in Play. The valid first line does not save the script.
  const std::string error = w.input.Play(MustParse("1 button Fire down\n2 button Jump down\n"));
  EXPECT_EQ(error, "test.txt:2: no button named \"Jump\" is defined in the input settings");
  EXPECT_EQ(w.input.PlayingScript(), nullptr);
}

// A script written while it plays: a line for a frame still to come takes effect in it; a line
// for a frame that has begun, or naming no defined button, is refused and changes nothing.
TEST(InputScriptTest, LinesAddedWhileAScriptPlaysTakeEffectInTheirFrame) {
  InputWorld w;
  ASSERT_EQ(w.input.Play(InputScript("grown")), "");
  w.world.RunFrame(1.0f / 60);  // frame 1
  InputScriptEvent down(2, InputScriptKind::ButtonDown);
  down.button = "Fire";
  EXPECT_TRUE(w.input.AppendToPlayingScript(down));
  InputScriptEvent late(1, InputScriptKind::ButtonDown);
  late.button = "Left";
  EXPECT_FALSE(w.input.AppendToPlayingScript(late));
  InputScriptEvent unknown(3, InputScriptKind::ButtonDown);
  unknown.button = "Jump";
  EXPECT_FALSE(w.input.AppendToPlayingScript(unknown));
  w.world.RunFrame(1.0f / 60);  // frame 2
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  EXPECT_FALSE(Input::GetButton("Left"));
  InputScriptEvent up(3, InputScriptKind::ButtonUp);
  up.button = "Fire";
  EXPECT_TRUE(w.input.AppendToPlayingScript(up));
  w.world.RunFrame(1.0f / 60);  // frame 3
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  EXPECT_EQ(w.input.PlayingScript()->ToText(), "2 button Fire down\n3 button Fire up\n");
}

TEST(InputScriptTest, NoLineIsAddedWhenNoScriptPlays) {
  InputWorld w;
  InputScriptEvent down(2, InputScriptKind::ButtonDown);
  down.button = "Fire";
  EXPECT_FALSE(w.input.AppendToPlayingScript(down));
}

// A person's session, as SDL events between frames: taps shorter than a frame, a key held across
// frames, a pad button, the mouse and two fingers.
void FeedSession(int frame) {
  // The number is that of the frame about to run: events are handed over first and the following
  // RunFrame picks them up. Frames without a case get no new events, which leaves room to see held
  // states carry over.
  switch (frame) {
    case 2:
      Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
      Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));  // a tap between two frames
      Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 300, 200));
      break;
    case 3:
      Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
      Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 310, 205));
      // The first finger gets pointer id 1, and finger 78, put down one frame later, gets id 2.
      Input::HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
      break;
    case 4:
      // A goes up before frame 6 and Left before frame 7, so the button named Left has to stay
      // held until the second release.
      Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));  // a second key on the same button
      Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 320, 210));
      Input::HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.55f, 0.3f));
      Input::HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
      // The pad's A button is bound to Fire, so this presses it again after the tap of Space; the
      // release comes before frame 7.
      Input::HandleEvent(Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
      break;
    case 6:
      Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
      Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 400, 250));  // released away from its last motion
      Input::HandleEvent(Finger(SDL_FINGERUP, 77, 0.6f, 0.3f));
      // Held through one frame so that the recording also contains a key whose name has a space.
      Input::HandleEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LALT));
      break;
    case 7:
      Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
      Input::HandleEvent(Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
      Input::HandleEvent(Finger(SDL_FINGERUP, 78, 0.1f, 0.9f));
      Input::HandleEvent(Finger(SDL_FINGERDOWN, 79, 0.3f, 0.3f));  // takes the freed id 1
      Input::HandleEvent(Finger(SDL_FINGERUP, 79, 0.3f, 0.3f));    // and lifts in the same frame
      Input::HandleEvent(KeyEvent(SDL_KEYUP, SDL_SCANCODE_LALT));
      break;
    default:
      break;
  }
}

TEST(InputScriptTest, ARecordingPlaysBackToTheFramesThatWereRecorded) {
  constexpr int kFrames = 10;
  std::vector<std::string> recorded;
  std::string text;
  uint32_t recordedDraw = 0;
  {
    // Each run has its own world in its own block, so the recorded one is gone before the playing
    // one is built. What has to be compared later is declared outside.
    InputWorld w;
    w.input.StartRecording();
    w.focusLoss.frame = 5;
    // Drawn after recording starts, because the recording has to carry the seed that reproduces
    // this number.
    recordedDraw = Random::UInt();
    for (int frame = 1; frame <= kFrames; ++frame) {
      FeedSession(frame);
      // Frame lengths as a window gives them: uneven.
      w.world.RunFrame(frame % 3 == 0 ? 0.021f : 0.0158f);
      recorded.push_back(Observe());
    }
    // Closes the recording with the quit line, expected at frame 10, the last one run. The text is
    // copied out while the world still exists.
    w.input.FinishRecording();
    text = w.input.Recording()->ToText();
  }
  EXPECT_NE(text.find("5 focus lost"), std::string::npos) << text;
  EXPECT_NE(text.find("10 quit"), std::string::npos) << text;

  Application::ClearQuit();
  std::vector<std::string> played;
  std::vector<bool> focus;
  {
    InputWorld w;
    const InputScript script = MustParse(text);
    std::vector<float> deltas;
    // The caller supplies the frame lengths, so they are looked up in the script beforehand. The
    // fallback of 1/60 differs from both recorded lengths, so a missing delta line would show.
    for (uint64_t frame = 1; frame <= kFrames; ++frame) deltas.push_back(script.DeltaAt(frame, 1.0f / 60));
    ASSERT_EQ(w.input.Play(script, [&focus](bool f) { focus.push_back(f); }), "");
    // The same numbers from the shared random source as the recorded run drew.
    EXPECT_EQ(Random::UInt(), recordedDraw);
    for (int frame = 1; frame <= kFrames; ++frame) {
      // Compared exactly: a length that was rounded on its way through the text would make the
      // played run drift from the recorded one.
      EXPECT_EQ(deltas[static_cast<size_t>(frame - 1)], frame % 3 == 0 ? 0.021f : 0.0158f);
      w.world.RunFrame(deltas[static_cast<size_t>(frame - 1)]);
      played.push_back(Observe());
    }
    // No one else asks to quit in this block, so the request comes from the script's last line.
    EXPECT_TRUE(Application::QuitRequested());
  }
  Application::ClearQuit();
  EXPECT_EQ(played, recorded) << text;
  // FocusLoss is left switched off in this world, so the one loss reported here comes out of the
  // script.
  EXPECT_EQ(focus, (std::vector<bool>{false}));
}
