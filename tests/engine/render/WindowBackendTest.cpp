// The window backend under SDL's dummy video driver: letterboxed frames, focus and quit events,
// fullscreen keys, and pointer positions handed on in logical pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowBackend.h"

using namespace engine;

namespace {

// Runs a WindowBackend inside a World and checks what comes out of it: the captured picture, the
// state read through Window, Application and Gizmos, and the events handed to the sink. The
// fixture opens a 640x480 window with a 320x180 logical picture, gives the backend to a Renderer
// and keeps a raw pointer to it for the tests. Events wait in SDL's queue until the world runs a
// frame, so a test pushes, runs a frame, then looks. The last two tests make their own backends,
// since they need other options or another environment.
class WindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this variable when its video part starts, so it has to be set before the backend
    // is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    BackendOptions o;
    o.windowWidth = 640;
    o.windowHeight = 480;
    o.logicalWidth = 320;
    o.logicalHeight = 180;
    o.vsync = false;
    std::string reason;
    auto b = WindowBackend::TryCreate(o, reason);
    ASSERT_NE(b, nullptr) << reason;
    // Taken before the move below empties b. It owns nothing, so it is good only while the
    // renderer that received the backend lives.
    backend = b.get();
    backend->SetEventSink([this](const SDL_Event& e) { seen.push_back(e); });
    renderer = &world.AddSubsystem(std::make_unique<Renderer>(std::move(b)));
  }
  // Takes the event by value, so a caller can change its own copy and push it again. SDL_PushEvent
  // returns 1 only when the event was queued; 0 means a filter dropped it and a negative value is
  // an error.
  void Push(SDL_Event e) {
    e.common.timestamp = 0;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  World world;
  WindowBackend* backend = nullptr;
  Renderer* renderer = nullptr;
  std::vector<SDL_Event> seen;
};

TEST_F(WindowBackendTest, FramesAreLetterboxedToTheLogicalSize) {
  GameObject& cam = world.CreateObject("Camera");
  cam.AddComponent<Camera>().clearColor = {0, 0, 1, 1};
  auto& box = world.CreateObject("Box").AddComponent<SpriteRenderer>();
  box.color = {1, 0, 0, 1};
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(renderer->ScreenSize(), (Vec2{320, 180}));
  EXPECT_TRUE(Window::IsOpen());

  // Draw again and read back before presenting, as a screenshot does.
  SDL_Renderer* sdl = backend->Sdl();
  // Neither the blue background nor the red box has any green, so green in the capture can only
  // come from this clear.
  SDL_SetRenderDrawColor(sdl, 0, 255, 0, 255);
  SDL_RenderClear(sdl);
  SDL_Surface* frame = backend->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  // 320x180 scaled into 640x480 keeps its aspect: 640x360 with bars above and below.
  EXPECT_EQ(frame->w, 640);
  // The scale is the smaller of 640/320 = 2 and 480/180 = 2.67, so the height is 180 * 2 = 360.
  // The other 120 window rows are the bars, 60 above and 60 below, and the capture leaves them
  // out.
  EXPECT_EQ(frame->h, 360);
  const auto* px = static_cast<const Uint8*>(frame->pixels) + 100 * frame->pitch + 100 * 4;
  EXPECT_EQ(px[1], 255);
  SDL_FreeSurface(frame);
}

TEST_F(WindowBackendTest, FocusChangesAreEngineEvents) {
  std::vector<bool> changes;
  Window::FocusChanged().Add([&changes](bool focused) { changes.push_back(focused); });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(backend->SdlWindow());
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  world.RunFrame(1.0f / 60);
  // Both events were handled in one frame, yet each is reported, in order, rather than only the
  // final state.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Window::HasFocus());

  // Minimised, or sent to the background on a phone: the focus is lost, once.
  e.window.event = SDL_WINDOWEVENT_MINIMIZED;
  Push(e);
  Push(e);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(Window::HasFocus());
  // Focus has to come back first: while it is already lost, going to the background would be no
  // change and would add no entry.
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  Push(background);
  world.RunFrame(1.0f / 60);
  EXPECT_EQ(changes, (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(WindowBackendTest, QuitEventEndsTheLoop) {
  // The quit request is static, so one left by an earlier test would make the check below pass by
  // itself.
  Application::ClearQuit();
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
  world.RunFrame(1.0f / 60);
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_TRUE(Application::QuitRequested());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().type, SDL_QUIT) << "the sink sees every event";
}

TEST_F(WindowBackendTest, F11AndAltEnterToggleFullscreenAndF1TogglesGizmos) {
  // Runs a frame after each key, so the key has taken effect by the time the helper returns.
  auto key = [this](SDL_Keycode k, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    Push(e);
    world.RunFrame(1.0f / 60);
  };
  std::vector<bool> changes;
  const auto token = Window::FullscreenChanged().Add([&changes](bool on) { changes.push_back(on); });
  ASSERT_FALSE(Window::IsFullscreen());
  key(SDLK_F11, KMOD_NONE);
  EXPECT_TRUE(Window::IsFullscreen());
  key(SDLK_RETURN, KMOD_LALT);
  EXPECT_FALSE(Window::IsFullscreen());
  key(SDLK_RETURN, KMOD_NONE);
  EXPECT_FALSE(Window::IsFullscreen()) << "Enter alone does nothing";
  EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "a setting can follow each change";
  (void)Window::FullscreenChanged().Remove(token);

  // Compared with the value before the key, so the test does not depend on whether gizmos start on
  // or off.
  const bool before = Gizmos::Enabled();
  key(SDLK_F1, KMOD_NONE);
  EXPECT_NE(Gizmos::Enabled(), before);
}

TEST_F(WindowBackendTest, PointerPositionsArriveInLogicalPixels) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(backend->SdlWindow());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  // The picture starts 60 rows down and is drawn at twice its size, so this becomes 320 / 2 = 160
  // and (240 - 60) / 2 = 90.
  e.button.x = 320;  // window centre
  e.button.y = 240;
  Push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.windowID = SDL_GetWindowID(backend->SdlWindow());
  // Finger positions are fractions, of the window going in and of the picture coming out. Across
  // there are no bars, so 0.25 stays 0.25; down, 60 of 480 rows is where the picture begins, so it
  // becomes 0.
  f.tfinger.x = 0.25f;
  f.tfinger.y = 60.0f / 480.0f;  // the top edge of the letterboxed picture
  Push(f);
  world.RunFrame(1.0f / 60);
  std::vector<SDL_Event> pointers;
  for (const SDL_Event& s : seen)
    if (s.type == SDL_MOUSEBUTTONDOWN || s.type == SDL_FINGERDOWN) pointers.push_back(s);
  ASSERT_EQ(pointers.size(), 2u);
  EXPECT_EQ(pointers[0].button.x, 160);
  EXPECT_EQ(pointers[0].button.y, 90);
  EXPECT_EQ(pointers[1].tfinger.windowID, 0u) << "fingers are scaled by the logical size, not the window's";
  EXPECT_NEAR(pointers[1].tfinger.x, 0.25f, 1e-4f);
  EXPECT_NEAR(pointers[1].tfinger.y, 0.0f, 1e-4f);
}

TEST(WindowBackend, AMissingIconIsOneWarningAndTheWindowStillOpens) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "icon present" : "icon missing");
    BackendOptions o;
    o.vsync = false;
    o.iconFile = present ? std::string(NOZZLE_SOURCE_ASSETS) + "/sprites/icon_64.png" : "/no/such/icon.png";
    // A new capture for each pass, so the warning counted for one icon is not added to the
    // other's.
    LogCapture log;
    std::string reason;
    auto b = WindowBackend::TryCreate(o, reason);
    ASSERT_NE(b, nullptr) << reason;
    EXPECT_EQ(log.Count(LogLevel::Warning), present ? 0u : 1u);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "/no/such/icon.png"), !present);
  }
}

TEST(WindowBackend, WithoutADisplayTheProgramGoesHeadless) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // No driver chosen (SDL's own fallbacks show nothing), and a desktop driver chosen in vain.
  for (const char* driver : {static_cast<const char*>(nullptr), "x11"}) {
    SCOPED_TRACE(driver ? driver : "none");
    if (driver) {
      setenv("SDL_VIDEODRIVER", driver, 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
    // Cleared on each pass, or the second would find the flag the first one left and prove
    // nothing.
    Application::SetHeadless(false);
    LogCapture log;
    auto b = RenderBackend::Create(BackendOptions{});
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsWindow());
    EXPECT_NE(b->Sdl(), nullptr) << "headless frames still render";
    EXPECT_TRUE(Application::IsHeadless());
    EXPECT_EQ(log.Entries().size(), 1u) << "one clear line";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "running headless"));
  }
}

}  // namespace
