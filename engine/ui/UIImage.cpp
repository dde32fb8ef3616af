/*
 * Draws a rect as one quad, textured when its sprite yields a texture and flat otherwise. Sprite
 * paths loaded from fields are checked once beforehand.
 */
#include "engine/ui/UIImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/TextureCache.h"

namespace engine {

void UIImage::DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) {
  Color c = color;
  // A colour alpha of 0.5 under a group alpha of 0.5 draws at 0.25; at zero nothing reaches the
  // batch.
  c.a *= alpha;
  if (c.a <= 0) return;
  const Vec2 tl = rect.min, br = rect.max, tr{br.x, tl.y}, bl{tl.x, br.y};
  SDL_Texture* texture = sprite.empty() ? nullptr : ctx.textures.Get(sprite);
  ctx.batch.SetTexture(texture);
  if (texture) {
    ctx.batch.TexturedQuad(tl, tr, br, bl, c, &ctx.textures);
  } else {
    ctx.batch.Quad(tl, tr, br, bl, c);
  }
}

void UIImage::OnFieldsLoaded() {
  if (const std::string problem = sprite.empty() ? "" : SpriteFile::Problem(sprite); !problem.empty()) {
    Log::Error("UIImage on \"" + GetGameObject().Name() + "\": sprite: " + problem +
               "; its flat colour is drawn instead");
    // With the path emptied, DrawUI no longer asks the texture cache for it.
    sprite.clear();
  }
}

void UIImage::Reflect(FieldVisitor& v) {
  v("color", color);
  v("sprite", sprite);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
