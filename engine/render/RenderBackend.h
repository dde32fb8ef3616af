#pragma once
// Where frames go: an SDL window (WindowBackend) or an offscreen surface (SurfaceBackend). A backend
// owns the SDL renderer; everything is drawn in logical pixels (LogicalSize()), which the window
// letterboxes into whatever size it has.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vec.h"

struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

struct BackendOptions {
  bool headless = false;    // never open a window
  bool fullscreen = false;  // start in desktop fullscreen
  bool vsync = true;
  int windowWidth = 1280;
  int windowHeight = 720;
  int logicalWidth = 1280;
  int logicalHeight = 720;
  std::string title = "Nozzle";
  // PNG file shown as the window's icon; "" keeps the system's default. A file that cannot be
  // loaded is one warning, and the window opens without it.
  std::string iconFile;
  // The scene the first frames will show: a window decodes the sprites it names on a thread while
  // it opens (SpritePrefetch). "" decodes each sprite when it is first drawn.
  std::string firstScene;
};

class SpritePrefetch;

class RenderBackend {
 public:
  using EventSink = std::function<void(const SDL_Event&)>;

  virtual ~RenderBackend();
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;

  // A window when one can be opened and `options.headless` is false; otherwise a surface. Without a
  // display it says so in one line and goes headless (Application::IsHeadless() turns true).
  [[nodiscard]] static std::unique_ptr<RenderBackend> Create(const BackendOptions& options);

  [[nodiscard]] SDL_Renderer* Sdl() const { return renderer_; }
  [[nodiscard]] Vec2 LogicalSize() const {
    return {static_cast<float>(logicalWidth_), static_cast<float>(logicalHeight_)};
  }
  [[nodiscard]] virtual bool IsWindow() const = 0;
  // The SDL pixel format frames are drawn in (SDL_PIXELFORMAT_UNKNOWN when not known).
  [[nodiscard]] uint32_t PixelFormat() const { return pixelFormat_; }

  // Receives every polled SDL event (the input module's HandleEvent).
  void SetEventSink(EventSink sink) { sink_ = std::move(sink); }
  // Polls all pending SDL events: each goes to the sink; a quit request ends the game loop
  // (Application::Quit and World::RequestQuit); F1 toggles gizmos; the life cycle events go to
  // AppLifecycle; the window handles its own keys.
  void PumpEvents();

  // Shows the frame drawn since the last Present (the surface keeps it for reading).
  virtual void Present() = 0;
  // The frame drawn so far (call before Present): a new RGBA surface the caller frees with
  // SDL_FreeSurface, or null with an error line.
  [[nodiscard]] SDL_Surface* CaptureFrame();
  // The sprites decoded while the backend opened (BackendOptions::firstScene), for the texture
  // cache; null when there are none (a surface decodes nothing ahead).
  [[nodiscard]] std::unique_ptr<SpritePrefetch> TakeSpritePrefetch();

 protected:
  RenderBackend(int logicalWidth, int logicalHeight);
  // Adjusts an event before the sink sees it.
  virtual void AdjustEvent(SDL_Event& /*event*/) {}
  // Handles an event after the sink saw it.
  virtual void OnEvent(const SDL_Event& /*event*/) {}

  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SpritePrefetch> prefetch_;
  uint32_t pixelFormat_ = 0;
  int logicalWidth_;
  int logicalHeight_;

 private:
  EventSink sink_;
};

// Writes a surface as PNG (Files::WriteRegularFile: never through a link, never over anything but
// a regular file). False with an error line naming the file on failure.
[[nodiscard]] bool SavePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
