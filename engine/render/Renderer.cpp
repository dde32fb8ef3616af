/*
 * Turns the state of the world into one presented picture per frame. World, gizmos and overlays
 * share a single batch, which is flushed after each stage so that later ones cover earlier ones.
 * The list of drawables is kept between frames and refilled when the version of the active set
 * changes. A screenshot request lives in its path string: non-empty means pending. Renderer and
 * overlays point at each other without ownership, so adding, removing and destruction keep both
 * ends in step.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/AppLifecycle.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/GlobalLight2D.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/SpritePrefetch.h"
#include "engine/render/WorldDrawable.h"

namespace engine {
namespace {
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
constexpr float kGizmoLineWidth = 2;
uint64_t gGeneration = 0;
}  // namespace

uint64_t Renderer::Generation() { return gGeneration; }

// The textures and the batch are built from the backend's SDL renderer, so backend_ must stay
// declared before them; members are destroyed in reverse, which also lets them go while the
// backend still exists.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)), textures_(backend_->Sdl()), batch_(backend_->Sdl()) {
  batch_.SetTargetFormat(backend_->PixelFormat());
  textures_.SetPrefetch(backend_->TakeSpritePrefetch());
  drawList_.reserve(1024);
  // Events are pumped before the frame is drawn, so no batch is pending when the copies go.
  // The copies are only a speed-up, made again as sprites are drawn; the phone may end an app that
  // keeps its memory after the warning.
  lowMemoryListener_ = AppLifecycle::LowMemory().Connect([this] {
    Log::Info("Low memory: " + std::to_string(batch_.DropPrepared()) + " prepared sprite copies let go");
  });
  ++gGeneration;
}

Renderer::~Renderer() {
  if (!screenshotPath_.empty())
    Log::Error("Screenshot " + screenshotPath_ + " was not written: the run ended at frame " +
               std::to_string(Time::FrameCount()) + ", before frame " + std::to_string(screenshotFrame_));
  // Overlays may outlive the renderer, so their back pointers are cleared here rather than left
  // dangling.
  for (RenderOverlay* overlay : overlays_) overlay->attached_ = nullptr;
  ++gGeneration;
}

void Renderer::AddOverlay(RenderOverlay& overlay) {
  // An overlay belongs to one renderer at a time, so adding it here takes it off the previous one.
  if (overlay.attached_ && overlay.attached_ != this) overlay.attached_->RemoveOverlay(overlay);
  // Adding an overlay twice keeps its first place in the drawing order.
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
    overlays_.push_back(&overlay);
  overlay.attached_ = this;
}

void Renderer::RemoveOverlay(RenderOverlay& overlay) {
  std::erase(overlays_, &overlay);
  // An overlay attached to another renderer keeps that link.
  if (overlay.attached_ == this) overlay.attached_ = nullptr;
}

void Renderer::RequestScreenshot(std::string path, uint64_t frame) {
  screenshotPath_ = std::move(path);
  screenshotFrame_ = frame;
}

void Renderer::BeginFrame() {
  backend_->PumpEvents();
}

void Renderer::Render() {
  SDL_Renderer* sdl = backend_->Sdl();
  if (!sdl) return;
  Camera* camera = Camera::Main();
  // The comparison is >=, so a request for frame 10 made at frame 12 is met by the next frame
  // rendered instead of being missed.
  const bool screenshotDue = !screenshotPath_.empty() && Time::FrameCount() >= screenshotFrame_;
  if (drawOnlyScreenshotFrames_ && !screenshotDue) {
    // This path returns before the drawn-frame count and before DropPrefetch, so prefetched
    // pictures stay available until the first frame that is really drawn.
    if (camera) {
      camera->SetScreenSize(ScreenSize());
      if (cameraListener_) cameraListener_(*camera);
    }
    return;
  }
  ++framesDrawn_;
  batch_.BeginFrame();
  // Without a camera the frame is cleared to black, and overlays are still drawn. The clear
  // colour's alpha is ignored.
  const Color clear = camera ? camera->clearColor : Color{0, 0, 0, 1};
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
  SDL_RenderClear(sdl);

  if (camera) {
    camera->SetScreenSize(ScreenSize());
    DrawWorld(*camera);
    if (Gizmos::Enabled()) DrawGizmos(*camera);
  }
  for (RenderOverlay* overlay : overlays_) {
    overlay->DrawOverlay(*this, batch_);
    batch_.Flush();
  }

  if (screenshotDue) {
    // The capture comes before Present, because SDL does not promise the back buffer's contents
    // afterwards.
    SDL_Surface* frame = backend_->CaptureFrame();
    const bool ok = SavePng(frame, screenshotPath_);
    if (frame) SDL_FreeSurface(frame);
    if (ok) {
      ++screenshotsWritten_;
      Log::Info("Screenshot of frame " + std::to_string(Time::FrameCount()) + " written to " +
                screenshotPath_);
    }
    // Success or failure, the request ends here, so a failed write is not tried again every frame,
    // and a run set to quit after its screenshot quits either way.
    screenshotFailed_ = !ok;
    screenshotPath_.clear();
    if (quitAfterScreenshot_) {
      Application::Quit();
      if (World::Exists()) World::Get().RequestQuit();
    }
  }
  const auto presentStart = std::chrono::steady_clock::now();
  backend_->Present();
  lastPresentSeconds_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - presentStart).count();
  // What the start decoded for the first frame and that frame did not draw is not kept.
  textures_.DropPrefetch();
  if (camera && cameraListener_) cameraListener_(*camera);
}

void Renderer::DrawWorld(Camera& camera) {
  DrawContext ctx{batch_, textures_, camera.WorldToScreenMatrix(), camera.PixelsPerUnit(),
                  GlobalLight2D::CurrentTint()};
  if (ctx.pixelsPerUnit <= 0) return;
  // Last frame's order stands while no drawable came or went and no sorting order changed.
  if (drawListVersion_ != WorldDrawable::ActiveVersion()) {
    // drawListVersion_ starts at UINT64_MAX, so the first frame normally takes this branch. A
    // changed sorting order alone is caught by the sortedness check below.
    const auto enabled = WorldDrawable::ActiveDrawables();
    drawList_.assign(enabled.begin(), enabled.end());
    drawListVersion_ = WorldDrawable::ActiveVersion();
  }
  // Unique keys (sort order, then first-enable sequence): std::sort is deterministic here.
  if (!std::is_sorted(drawList_.begin(), drawList_.end(), WorldDrawable::DrawsBefore))
    std::sort(drawList_.begin(), drawList_.end(), WorldDrawable::DrawsBefore);
  // An object waiting to be destroyed can still be in the list, so it is skipped here.
  for (WorldDrawable* d : drawList_)
    if (!d->GetGameObject().IsDestroyPending()) d->Draw(ctx);
  batch_.SetTexture(nullptr);
  batch_.Flush();
}

void Renderer::DrawGizmos(Camera& camera) {
  // Commands are gathered between BeginCollect and EndCollect and read only after that, so the
  // hooks finish before any gizmo is drawn.
  Gizmos::BeginCollect();
  if (World::Exists()) World::Get().SendDrawGizmos();
  Gizmos::EndCollect();
  // Radii are in world units and line widths in screen pixels: at 100 pixels per unit a radius of
  // 0.5 becomes 50 pixels, while the line stays 2 wide at any zoom.
  const float ppu = camera.PixelsPerUnit();
  batch_.SetTexture(nullptr);
  for (const GizmoCommand& g : Gizmos::Commands()) {
    const Vec2 a = camera.WorldToScreenPoint(g.a);
    switch (g.kind) {
      case GizmoCommand::Kind::Line:
        batch_.Line(a, camera.WorldToScreenPoint(g.b), kGizmoLineWidth, g.color);
        break;
      case GizmoCommand::Kind::WireSphere:
        batch_.Circle(a, g.radius * ppu, kGizmoLineWidth, g.color);
        break;
      case GizmoCommand::Kind::Sphere:
        batch_.Disc(a, g.radius * ppu, g.color);
        break;
    }
  }
  batch_.Flush();
}

}  // namespace engine
