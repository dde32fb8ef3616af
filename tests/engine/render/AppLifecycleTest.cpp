// The application's life cycle as a phone sends it, pushed as SDL events into a headless world:
// one background and one foreground per trip, preferences written back before the background, and
// the renderer's prepared copies let go when memory runs low.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/Assets.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

using namespace engine;

namespace {

class AppLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { AppLifecycle::Reset(); }
  void TearDown() override { AppLifecycle::Reset(); }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  nozzle_test::Offscreen f;
};

TEST_F(AppLifecycleTest, EachTripToTheBackgroundIsRaisedOnceEachWay) {
  int background = 0, foreground = 0;
  const ListenerToken b = AppLifecycle::WentToBackground().Add([&background] { ++background; });
  const ListenerToken c = AppLifecycle::CameToForeground().Add([&foreground] { ++foreground; });
  // A phone sends both background events, and may send the foreground one without a trip.
  Push(SDL_APP_DIDENTERFOREGROUND);
  Push(SDL_APP_WILLENTERBACKGROUND);
  Push(SDL_APP_DIDENTERBACKGROUND);
  f.Frame();
  EXPECT_EQ(background, 1);
  EXPECT_EQ(foreground, 0);
  EXPECT_TRUE(AppLifecycle::InBackground());
  Push(SDL_APP_WILLENTERFOREGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  f.Frame();
  EXPECT_EQ(foreground, 1);
  EXPECT_FALSE(AppLifecycle::InBackground());
  Push(SDL_APP_DIDENTERBACKGROUND);
  f.Frame();
  EXPECT_EQ(background, 2) << "the next trip";
  AppLifecycle::WentToBackground().Remove(b);
  AppLifecycle::CameToForeground().Remove(c);
}

TEST_F(AppLifecycleTest, APreferenceThatFailedToWriteIsWrittenBeforeTheBackground) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nozzle-lifecycle-prefs";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "preferences.json");  // a folder where the file goes
  const std::string before = Paths::PersistentDataPath();
  Paths::SetPersistentDataPath(dir.string());
  Paths::SetPersistentDataInMemory(false);
  Preferences::Reload();
  {
    LogCapture log;
    Preferences::SetInt("volume", 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save preferences"));
  }
  EXPECT_EQ(Preferences::GetInt("volume"), 7) << "kept in memory";
  {
    LogCapture log;
    Push(SDL_APP_WILLENTERBACKGROUND);
    f.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences could not be written")) << "still failing";
  }
  Push(SDL_APP_DIDENTERFOREGROUND);
  f.Frame();

  std::filesystem::remove(dir / "preferences.json");  // the room is back
  Push(SDL_APP_WILLENTERBACKGROUND);
  f.Frame();
  std::string error;
  const auto written = Files::ReadAll((dir / "preferences.json").string(), error);
  ASSERT_TRUE(written) << error;
  EXPECT_NE(written->find("\"volume\": 7"), std::string::npos) << *written;
  EXPECT_TRUE(Preferences::Flush()) << "nothing left to write";

  Paths::SetPersistentDataPath(before);
  Preferences::Reload();
  std::filesystem::remove_all(dir);
}

TEST_F(AppLifecycleTest, LowMemoryLetsThePreparedCopiesGoAndTheNextFrameMakesThemAgain) {
  Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  f.AddCamera({0, 0}, 5, {0, 0, 0, 1});
  // Tinted and reaching over the picture's edge: drawn from a prepared copy.
  auto& sprite = f.world->CreateObject("Rock").AddComponent<SpriteRenderer>();
  sprite.sprite = "sprites/blade.png";
  sprite.size = {20, 6};
  sprite.color = {1, 0.5f, 0.5f, 1};
  f.Frame();
  ASSERT_GT(f.renderer->Batch().PreparedCopies(), 0u);
  Push(SDL_APP_LOWMEMORY);
  f.renderer->BeginFrame();  // events are pumped before anything is drawn
  EXPECT_EQ(f.renderer->Batch().PreparedCopies(), 0u);
  f.renderer->Render();
  EXPECT_GT(f.renderer->Batch().PreparedCopies(), 0u) << "made again when drawn";
}

}  // namespace
