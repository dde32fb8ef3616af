#pragma once
// An SDL window with a (preferably accelerated, vsynced) renderer that letterboxes the logical
// resolution into the window, sharp on high-DPI screens. F11 and Alt+Enter toggle desktop
// fullscreen; focus changes are raised on Window::FocusChanged() (minimising the window and the app
// going to the background on a phone count as losing it). One window at a time.
//
// Pointer positions reach the event sink in logical pixels: SDL maps mouse positions into the
// letterboxed logical area itself, and gives finger positions as fractions of that area; finger
// events are passed on without their window, so a consumer scales them by the logical size
// (Input::SetWindowSize(LogicalSize())) rather than by the window's.
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Window;

namespace engine {

class WindowBackend final : public RenderBackend {
 public:
  // The window, or null with the reason (no display, no renderer) in `reason`.
  [[nodiscard]] static std::unique_ptr<WindowBackend> TryCreate(const BackendOptions& options,
                                                                std::string& reason);
  ~WindowBackend() override;

  [[nodiscard]] bool IsWindow() const override { return true; }
  void Present() override;

  [[nodiscard]] bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  [[nodiscard]] bool HasFocus() const { return focused_; }
  [[nodiscard]] SDL_Window* SdlWindow() const { return window_; }

 protected:
  void AdjustEvent(SDL_Event& event) override;
  void OnEvent(const SDL_Event& event) override;

 private:
  WindowBackend(int logicalWidth, int logicalHeight);
  void SetIcon(const std::string& file);
  void SetFocused(bool focused);
  SDL_Window* window_ = nullptr;
  bool focused_ = true;
};

}  // namespace engine
