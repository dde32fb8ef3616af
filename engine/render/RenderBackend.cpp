/*
 * Picks a window or an offscreen surface to draw to, routes SDL events, and turns the drawn frame
 * into a PNG on disk. Each polled event passes through the backend's adjustment, the sink, the
 * quit and F1 handling, the life cycle and last the backend's own handler. A capture copies the
 * renderer's pixels into a new surface, which the PNG writer encodes through a custom SDL stream
 * into memory before one file write.
 */
#include "engine/render/RenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SpritePrefetch.h"
#include "engine/render/SurfaceBackend.h"
#include "engine/render/WindowBackend.h"

namespace engine {

RenderBackend::RenderBackend(int logicalWidth, int logicalHeight)
    : logicalWidth_(logicalWidth), logicalHeight_(logicalHeight) {}

// Defined here because destroying prefetch_ needs the complete SpritePrefetch type, which the
// header only declares.
RenderBackend::~RenderBackend() = default;

std::unique_ptr<SpritePrefetch> RenderBackend::TakeSpritePrefetch() { return std::move(prefetch_); }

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
    // Changes the local event in place, so the sink and every later step see the adjusted one.
    AdjustEvent(event);
    if (sink_) sink_(event);
    if (event.type == SDL_QUIT) {
      Application::Quit();
      if (World::Exists()) World::Get().RequestQuit();
    } else if (event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_F1) {
      // Key repeats are left out, or holding F1 would flip the gizmos on and off.
      Gizmos::SetEnabled(!Gizmos::Enabled());
    }
    AppLifecycle::HandleEvent(event);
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
  // SDL reports the viewport divided by the scale, so multiplying gives output pixels, rounded to
  // nearest: 1280 wide at scale 1.5 gives 1920.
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
  // The null rectangle reads the whole viewport, which is why the surface was made that size.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) !=
      0) {
    Log::Error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

namespace {

// An SDL stream into a string, so the PNG is made in memory and then written like a save.
struct MemoryStream {
  std::string bytes;
  size_t position = 0;
};

MemoryStream& StreamOf(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* rw) { return static_cast<Sint64>(StreamOf(rw).bytes.size()); }

Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& s = StreamOf(rw);
  const Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.position)
                                              : static_cast<Sint64>(s.bytes.size());
  // With 100 bytes held, RW_SEEK_END and offset -8 give position 92. A position past the end is
  // accepted; the string grows only on a write.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  s.position = static_cast<size_t>(base + offset);
  return base + offset;
}

size_t StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryStream& s = StreamOf(rw);
  const size_t n = size * count;
  // Grows only for what passes the end: with 10 bytes held, 4 written at position 8 resize to 12,
  // while a write further back overwrites in place.
  if (s.bytes.size() < s.position + n) s.bytes.resize(s.position + n);
  s.bytes.replace(s.position, n, static_cast<const char*>(data), n);
  s.position += n;
  return count;
}

int StreamClose(SDL_RWops* rw) {
  // Frees only the SDL_RWops; the bytes belong to SavePng's local, which is still read after the
  // close.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) {
    Log::Error("Screenshot " + path + " was not written: no frame");
    return false;
  }
  MemoryStream png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    Log::Error("Screenshot " + path + " was not written: " + SDL_GetError());
    return false;
  }
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &png;
  // Closes rw on failure too, so the error path must not free it.
  if (IMG_SavePNG_RW(surface, rw, /*freedst=*/1) != 0) {
    Log::Error("Screenshot " + path + " was not written: " + IMG_GetError());
    return false;
  }
  // The same atomic write as a save: a full disk or a size limit fails it and leaves no part file.
  const WriteResult written = Files::WriteRegularFile(path, png.bytes);
  if (!written) {
    Log::Error("Screenshot " + path + " was not written: " + written.error);
    return false;
  }
  return true;
}

}  // namespace engine
