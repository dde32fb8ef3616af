/*
 * Renders into memory: the constructor makes a 32-bit surface and a software renderer bound to it,
 * Present flushes queued draws into that surface, and PixelAt reads its bytes back. Draws still
 * queued may be absent from the pixels until Present has run.
 */
#include "engine/render/SurfaceBackend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

SurfaceBackend::SurfaceBackend(int width, int height)
    : RenderBackend(std::max(width, 1), std::max(height, 1)) {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Over any SDL_VIDEODRIVER in the environment: a headless run must never open a window.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      startedVideo_ = true;
    } else {
      Log::Warning(std::string("The dummy video driver did not start: ") + SDL_GetError());
    }
    // The override is needed only while the driver is chosen; left set, it would force later video
    // start-ups onto the dummy driver too.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, logicalWidth_, logicalHeight_, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) {
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    pixelFormat_ = surface_->format->format;
  }
  if (!renderer_) {
    Log::Error(std::string("The offscreen renderer could not be created: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SurfaceBackend::~SurfaceBackend() {
  // The renderer draws into the surface, so it goes first.
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SurfaceBackend::Present() {
  if (renderer_) SDL_RenderFlush(renderer_);
}

SurfaceBackend::Pixel SurfaceBackend::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  // Rows are stepped by pitch, their length in bytes, which may exceed 4 * w.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  Uint32 value = 0;
  SDL_memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
  return {r, g, b, a};
}

}  // namespace engine
