#pragma once
// The application's life cycle as a phone drives it: SDL's SDL_APP_* events, raised as engine
// events from the backend's event pump (window or offscreen alike, so a test can push them).
//
// Going to the background, the operating system may end the process without another word, so the
// engine writes back what it holds unsaved (Preferences::Flush) before raising WentToBackground;
// listeners pause and write theirs. Coming back never resumes anything by itself.
#include "engine/core/Event.h"

union SDL_Event;

namespace engine {

class AppLifecycle final {
 public:
  // Raised once per trip to the background, at the first of SDL_APP_WILLENTERBACKGROUND and
  // SDL_APP_DIDENTERBACKGROUND, after the preferences were flushed.
  [[nodiscard]] static Event<AppLifecycle>& WentToBackground();
  // Raised at SDL_APP_DIDENTERFOREGROUND after a trip to the background.
  [[nodiscard]] static Event<AppLifecycle>& CameToForeground();
  // Raised at SDL_APP_LOWMEMORY: let go of whatever can be made again (cached copies).
  [[nodiscard]] static Event<AppLifecycle>& LowMemory();
  [[nodiscard]] static bool InBackground();

  // Handles one polled SDL event; others are ignored. RenderBackend::PumpEvents calls it.
  static void HandleEvent(const SDL_Event& event);
  // Back to the foreground state with no event raised (tests, a new run in the same process).
  static void Reset();
};

}  // namespace engine
