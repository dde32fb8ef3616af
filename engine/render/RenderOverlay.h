#pragma once
// Something drawn over the world each frame (the UI canvas). Overlays draw in logical screen
// pixels, unlit, after the world and the gizmos, in the order they were added.
namespace engine {

class Renderer;
class GeometryBatch;

class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(Renderer& renderer, GeometryBatch& batch) = 0;
};

}  // namespace engine
