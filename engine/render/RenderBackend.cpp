#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SurfaceBackend.h"
#include "engine/render/WindowBackend.h"

namespace engine {

RenderBackend::RenderBackend(int logicalWidth, int logicalHeight)
    : logicalWidth_(logicalWidth), logicalHeight_(logicalHeight) {}

RenderBackend::~RenderBackend() = default;

std::unique_ptr<RenderBackend> RenderBackend::Create(const BackendOptions& options) {
  if (!options.headless) {
    std::string reason;
    if (auto window = WindowBackend::TryCreate(options, reason)) return window;
    Log::Warning("No display available (" + reason + "); running headless");
  }
  Application::SetHeadless(true);
  return std::make_unique<SurfaceBackend>(options.logicalWidth, options.logicalHeight);
}

void RenderBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    AdjustEvent(event);
    if (sink_) sink_(event);
    if (event.type == SDL_QUIT) {
      Application::Quit();
      if (World::Exists()) World::Get().RequestQuit();
    } else if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F1) {
      Gizmos::SetEnabled(!Gizmos::Enabled());
    }
    OnEvent(event);
  }
}

SDL_Surface* RenderBackend::CaptureFrame() {
  if (!renderer_) return nullptr;
  // The renderer's viewport: the letterboxed picture at full output resolution.
  SDL_Rect viewport;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  const int w = static_cast<int>(static_cast<float>(viewport.w) * sx + 0.5f);
  const int h = static_cast<int>(static_cast<float>(viewport.h) * sy + 0.5f);
  if (w <= 0 || h <= 0) {
    Log::Error("Cannot capture the frame: the render target is empty");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Cannot capture the frame: ") + SDL_GetError());
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
      0) {
    Log::Error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) {
    Log::Error("Screenshot " + path + " was not written: no frame");
    return false;
  }
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("Screenshot " + path + " was not written: " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
