#pragma once
// The game window as the game sees it: focus, fullscreen and the mouse cursor. Headless (no window) it
// reports focus, never fullscreen, and ignores requests.
#include "engine/core/Event.h"

namespace engine {

class Window final {
 public:
  // Raised with false when the window loses the keyboard focus (or is minimised, or the app goes to
  // the background) and true when it gets the focus back.
  [[nodiscard]] static Event<Window, bool>& FocusChanged();
  // Raises FocusChanged: for the window backend and for scripted focus lines, which stand in for
  // a window headless.
  static void ReportFocus(bool focused) { FocusChanged().Invoke(focused); }
  // Raised with the new state after the window went into or out of fullscreen, whoever asked (F11,
  // Alt+Enter or SetFullscreen), so a setting can follow the window.
  [[nodiscard]] static Event<Window, bool>& FullscreenChanged();
  // Raises FullscreenChanged: for the window backend.
  static void ReportFullscreen(bool fullscreen) { FullscreenChanged().Invoke(fullscreen); }
  [[nodiscard]] static bool HasFocus();
  [[nodiscard]] static bool IsFullscreen();
  // Desktop fullscreen (the display's own resolution) or back to the resizable window.
  static void SetFullscreen(bool fullscreen);
  static void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  // Shows or hides the mouse cursor over the window (SDL_ShowCursor). Headless it is only kept,
  // so CursorVisible says what a window would show.
  static void SetCursorVisible(bool visible);
  [[nodiscard]] static bool CursorVisible();
  // True while a window is open.
  [[nodiscard]] static bool IsOpen();
};

}  // namespace engine
