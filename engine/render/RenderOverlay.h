#pragma once
// Something drawn over the world each frame (the UI canvas). Overlays draw in logical screen
// pixels, unlit, after the world and the gizmos, in the order they were added. The Renderer does
// not own its overlays; whichever of the two goes first detaches them.
namespace engine {

class Renderer;
class GeometryBatch;

class RenderOverlay {
 public:
  RenderOverlay() = default;
  RenderOverlay(const RenderOverlay&) = delete;
  RenderOverlay& operator=(const RenderOverlay&) = delete;
  virtual ~RenderOverlay() = default;

  virtual void DrawOverlay(Renderer& renderer, GeometryBatch& batch) = 0;

  // The Renderer drawing this overlay, or null (never added, removed, or the Renderer is gone).
  [[nodiscard]] Renderer* AttachedRenderer() const { return attached_; }

 private:
  friend class Renderer;
  Renderer* attached_ = nullptr;
};

}  // namespace engine
