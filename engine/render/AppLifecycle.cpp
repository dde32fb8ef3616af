/*
 * Turns SDL's application events into engine events, using one flag to drop repeats. HandleEvent
 * changes the flag before it calls listeners, so InBackground already gives the new state inside
 * them.
 */
#include "engine/render/AppLifecycle.h"

#include <SDL.h>

#include "engine/data/Preferences.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
bool gInBackground = false;
}  // namespace

// Built on the first call, so subscribing works even during another file's static initialisation.
Event<AppLifecycle>& AppLifecycle::WentToBackground() {
  static Event<AppLifecycle> event;
  return event;
}
Event<AppLifecycle>& AppLifecycle::CameToForeground() {
  static Event<AppLifecycle> event;
  return event;
}
Event<AppLifecycle>& AppLifecycle::LowMemory() {
  static Event<AppLifecycle> event;
  return event;
}
bool AppLifecycle::InBackground() { return gInBackground; }
// Listeners stay subscribed; only the flag is cleared.
void AppLifecycle::Reset() { gInBackground = false; }

void AppLifecycle::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      // WILLENTER sets the flag, so the DIDENTER that follows stops here without a second flush.
      if (gInBackground) return;
      gInBackground = true;
      Log::Info("The game went to the background");
      // A failed write is only logged; listeners still get their event.
      if (!Preferences::Flush()) Log::Warning("The preferences could not be written before the background");
      WentToBackground().Invoke();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (!gInBackground) return;
      gInBackground = false;
      Log::Info("The game came back to the foreground");
      CameToForeground().Invoke();
      break;
    case SDL_APP_LOWMEMORY:
      Log::Info("The system is low on memory: cached copies are let go");
      LowMemory().Invoke();
      break;
    default:
      break;
  }
}

}  // namespace engine
