#pragma once
// Base of the UI components that draw inside their object's rect (UIImage, UIText). A disabled
// graphic neither draws nor takes pointers; the object's children still draw.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/UIRect.h"

struct SDL_Renderer;

namespace engine {

class GeometryBatch;
class TextureCache;
class FontCache;

// What a graphic needs to draw itself this frame.
struct UIDrawContext {
  GeometryBatch& batch;
  TextureCache& textures;
  FontCache& fonts;
  float scale = 1;  // screen pixels per reference unit
  SDL_Renderer* sdl = nullptr;
  uint64_t rendererGeneration = 0;  // Renderer::Generation() of `sdl`
  // Output pixels per screen (logical) pixel: above 1 when the window is larger than the logical
  // picture or on a high-DPI screen. Rects stay in screen pixels; what is rendered from a font
  // is rendered at this many times its size, so it is not scaled up afterwards.
  float pixelScale = 1;
};

class UIGraphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  // Whether pointers stop at this graphic (so controls below it get nothing).
  bool raycastTarget = true;

  // Draws inside `rect` with `alpha` (the product of the CanvasGroups above) on the colour.
  virtual void DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) = 0;

 protected:
  UIGraphic() = default;
};

}  // namespace engine
