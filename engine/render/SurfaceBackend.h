#pragma once
// Headless frames: SDL's software renderer drawing into a memory surface. Needs no display; SDL's
// dummy video driver is started for events when no video driver runs yet.
#include "engine/render/RenderBackend.h"

namespace engine {

class SurfaceBackend final : public RenderBackend {
 public:
  SurfaceBackend(int width, int height);
  ~SurfaceBackend() override;

  [[nodiscard]] bool IsWindow() const override { return false; }
  // Flushes the queued drawing into the surface.
  void Present() override;

  // The frame as last presented (RGBA32). Owned by the backend.
  [[nodiscard]] SDL_Surface* Surface() const { return surface_; }
  // One pixel of the presented frame as 0..255 RGBA; (0, 0, 0, 0) outside the surface.
  struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
  };
  [[nodiscard]] Pixel PixelAt(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  bool startedVideo_ = false;
};

}  // namespace engine
