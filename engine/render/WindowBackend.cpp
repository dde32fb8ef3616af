#include "engine/render/WindowBackend.h"

#include <SDL.h>

#include <string>

#include "engine/platform/Log.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/SpritePrefetch.h"
#include "engine/render/Window.h"

namespace engine {
namespace {
// Not an owner: the caller of TryCreate holds the backend, and its destructor resets this.
WindowBackend* gOpen = nullptr;
}  // namespace

WindowBackend::WindowBackend(int logicalWidth, int logicalHeight)
    : RenderBackend(logicalWidth, logicalHeight) {}

std::unique_ptr<WindowBackend> WindowBackend::TryCreate(const BackendOptions& options, std::string& reason) {
  if (gOpen) {
    reason = "a window is already open";
    return nullptr;
  }
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  // Probing for a desktop that is not there only prints the libraries' own complaints.
  if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    reason = SDL_GetError();
    return nullptr;
  }
  // Without a display SDL may fall back on a driver that shows nothing; a window there is only
  // wanted when someone chose that driver on purpose (tests choose "dummy").
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !(chosen && driver == chosen)) {
    reason = "no display to show a window on";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::unique_ptr<WindowBackend> b(new WindowBackend(options.logicalWidth, options.logicalHeight));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.windowWidth, options.windowHeight, flags);
  if (!b->window_) {
    reason = SDL_GetError();
    return nullptr;  // the destructor quits the video subsystem
  }
  // Not before the window exists: beside SDL's video start-up (which may fork a helper) and the
  // window's making, a thread busy with memory slowed them by more than it saved.
  if (!options.firstScene.empty()) b->prefetch_ = std::make_unique<SpritePrefetch>(options.firstScene);
  if (!options.iconFile.empty()) b->SetIcon(options.iconFile);
  // Smooth scaling of sprites; the letterbox scale is applied to the whole picture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
  if (!b->renderer_) {
    Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "); using the software renderer");
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!b->renderer_) {
    reason = SDL_GetError();
    return nullptr;
  }
  b->pixelFormat_ = SDL_GetWindowPixelFormat(b->window_);
  if (SDL_RenderSetLogicalSize(b->renderer_, options.logicalWidth, options.logicalHeight) != 0)
    Log::Warning(std::string("Letterboxing is not available: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(b->renderer_, &info);
  Log::Info(std::string("Window: ") + SDL_GetCurrentVideoDriver() + " video, " +
            (info.name ? info.name : "?") + " renderer");
  gOpen = b.get();
  return b;
}

// Also runs for a backend that TryCreate gave up on, hence the null checks and the comparison with
// gOpen. The renderer goes before the window it draws to, and the video subsystem last.
WindowBackend::~WindowBackend() {
  if (gOpen == this) gOpen = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::SetIcon(const std::string& file) {
  std::string error;
  SDL_Surface* icon = SpriteFile::LoadFile(file, error);
  if (!icon) {
    Log::Warning("The window icon could not be loaded (" + error + "); the default is used");
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void WindowBackend::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers
// desktop fullscreen too.
bool WindowBackend::IsFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowBackend::SetFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == IsFullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Fullscreen could not be changed: ") + SDL_GetError());
    return;
  }
  Window::ReportFullscreen(IsFullscreen());
}

void WindowBackend::AdjustEvent(SDL_Event& event) {
  // SDL gives no window the ID 0, so the event reads as belonging to none.
  if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION)
    event.tfinger.windowID = 0;
}

void WindowBackend::OnEvent(const SDL_Event& event) {
  // Key repeats are skipped; otherwise holding F11 would flip the mode again and again.
  if (event.type == SDL_KEYDOWN && !event.key.repeat) {
    const SDL_Keycode key = event.key.keysym.sym;
    const bool altEnter =
        (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || altEnter) SetFullscreen(!IsFullscreen());
  } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
    // A minimised window may keep the keyboard focus on some desktops; it counts as lost.
    const Uint8 what = event.window.event;
    if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED) SetFocused(false);
    if (what == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(true);
  } else if (event.type == SDL_APP_WILLENTERBACKGROUND) {
    // A phone sends the app to the background (a call, the home button) without a focus event.
    SetFocused(false);
  }
}

void WindowBackend::SetFocused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Window::ReportFocus(focused);
}

Event<Window, bool>& Window::FocusChanged() {
  static Event<Window, bool> event;
  return event;
}
Event<Window, bool>& Window::FullscreenChanged() {
  static Event<Window, bool> event;
  return event;
}
bool Window::HasFocus() { return gOpen ? gOpen->HasFocus() : true; }
bool Window::IsFullscreen() { return gOpen && gOpen->IsFullscreen(); }
void Window::SetFullscreen(bool fullscreen) {
  if (gOpen) gOpen->SetFullscreen(fullscreen);
}
bool Window::IsOpen() { return gOpen != nullptr; }

namespace {
bool gCursorVisible = true;
}  // namespace

void Window::SetCursorVisible(bool visible) {
  if (visible == gCursorVisible) return;
  gCursorVisible = visible;
  if (gOpen) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Window::CursorVisible() { return gCursorVisible; }

}  // namespace engine
