#pragma once
// The rendering subsystem: each frame (the Render hook) it clears to the main camera's colour,
// draws every enabled WorldDrawable by sort order under the global light, the gizmos when they are
// on, then the overlays (UI), takes a requested screenshot and presents the frame.
//
// Its BeginFrame polls the platform's events into the backend's sink (Input), so add the Renderer
// to the World before Input: Input then latches them in the same frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vec.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCache.h"

namespace engine {

class RenderOverlay;
class WorldDrawable;
class Camera;

class Renderer final : public Subsystem {
 public:
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer() override;

  void BeginFrame() override;
  void Render() override;

  [[nodiscard]] RenderBackend& Backend() const { return *backend_; }
  // Changes whenever a Renderer is made or destroyed, so a texture kept elsewhere can tell
  // whether the renderer that made it is still the live one (textures die with their renderer).
  [[nodiscard]] static uint64_t Generation();
  // The logical picture size in pixels (what cameras and the UI lay out in).
  [[nodiscard]] Vec2 ScreenSize() const { return backend_->LogicalSize(); }
  [[nodiscard]] TextureCache& Textures() { return textures_; }
  // The batch the world and the overlays are drawn through. Its prepared copies of sprites are
  // let go when the system reports low memory (AppLifecycle::LowMemory).
  [[nodiscard]] const GeometryBatch& Batch() const { return batch_; }

  // Overlays are not owned; one that goes first removes itself (see RenderOverlay).
  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

  // Writes the first rendered frame whose Time::FrameCount() is >= `frame` to `path` as a PNG.
  // One request at a time; a new one replaces an unfinished one.
  void RequestScreenshot(std::string path, uint64_t frame);
  [[nodiscard]] bool ScreenshotPending() const { return !screenshotPath_.empty(); }
  // How many screenshots were written, and whether the last attempt failed.
  [[nodiscard]] int ScreenshotsWritten() const { return screenshotsWritten_; }
  [[nodiscard]] bool ScreenshotFailed() const { return screenshotFailed_; }

  // Asks the program to quit once the requested screenshot is written (headless screenshot runs).
  void SetQuitAfterScreenshot(bool quit) { quitAfterScreenshot_ = quit; }

  // With `only` set, frames are drawn only when a requested screenshot is due: a headless run that
  // nobody looks at then costs what its simulation costs. Cameras still learn the picture size and
  // the camera listener is still called every frame, so nothing but the pixels is skipped.
  void SetDrawOnlyScreenshotFrames(bool only) { drawOnlyScreenshotFrames_ = only; }
  // How many frames were drawn (cleared, drawn and presented) so far.
  [[nodiscard]] uint64_t FramesDrawn() const { return framesDrawn_; }
  // Wall-clock seconds the last drawn frame spent in the backend's Present (handing the picture to
  // the display, and any wait for it).
  [[nodiscard]] double LastPresentSeconds() const { return lastPresentSeconds_; }

  // Called after each frame with the camera that drew the world (the audio listener follows it).
  void SetCameraListener(std::function<void(const Camera&)> listener) {
    cameraListener_ = std::move(listener);
  }

 private:
  void DrawWorld(Camera& camera);
  void DrawGizmos(Camera& camera);

  std::unique_ptr<RenderBackend> backend_;
  TextureCache textures_;
  GeometryBatch batch_;
  EventConnection lowMemoryListener_;  // drops the batch's prepared copies; goes before the batch
  std::vector<WorldDrawable*> drawList_;
  uint64_t drawListVersion_ = UINT64_MAX;
  std::vector<RenderOverlay*> overlays_;
  std::function<void(const Camera&)> cameraListener_;
  std::string screenshotPath_;
  uint64_t screenshotFrame_ = 0;
  int screenshotsWritten_ = 0;
  bool screenshotFailed_ = false;
  bool quitAfterScreenshot_ = false;
  bool drawOnlyScreenshotFrames_ = false;
  uint64_t framesDrawn_ = 0;
  double lastPresentSeconds_ = 0;
};

}  // namespace engine
