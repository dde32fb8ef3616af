#include "engine/ui/UIText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower
}  // namespace

UIText::UIText() {
  // Labels usually sit on a button or panel image, which should get the pointer instead.
  raycastTarget = false;
}

UIText::~UIText() { ReleaseTexture(); }

void UIText::ReleaseTexture() {
  // A texture of a renderer that is gone was freed with it.
  if (texture_ && textureGeneration_ == Renderer::Generation()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

Vec2 UIText::RenderedSize() const {
  return {static_cast<float>(textureWidth_), static_cast<float>(textureHeight_)};
}

void UIText::DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) {
  const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale)));
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(rect.Size().x))) : 0;
  if (textureGeneration_ != ctx.rendererGeneration) {
    ReleaseTexture();
    renderedText_.clear();
    renderedPixelSize_ = 0;
  }
  const bool stale = text != renderedText_ || pixelSize != renderedPixelSize_ ||
                     wrapWidth != renderedWrapWidth_ || (Column(alignment) != Column(renderedAlignment_));
  if (stale) {
    ReleaseTexture();
    textureGeneration_ = ctx.rendererGeneration;
    renderedText_ = text;
    renderedPixelSize_ = pixelSize;
    renderedWrapWidth_ = wrapWidth;
    renderedAlignment_ = alignment;
    // Set by code, the text may be longer than a file's could be.
    const std::string shown = text.substr(0, Utf8PrefixLength(text, kMaxTextBytes));
    if (shown.size() < text.size()) ReportTooLong();
    if (!shown.empty() && ctx.sdl) {
      if (TTF_Font* font = ctx.fonts.Get(pixelSize)) {
        TTF_SetFontWrappedAlign(font, Column(alignment) == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : Column(alignment) == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
        // Break at the rect's width only when some line needs it; otherwise the texture is as wide
        // as the widest line, so its alignment in the rect is exact.
        Uint32 wrapAt = 0;
        if (wrapWidth > 0) {
          size_t start = 0;
          while (start <= shown.size()) {
            const size_t end = std::min(shown.find('\n', start), shown.size());
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, shown.substr(start, end - start).c_str(), &w, &h) == 0 && w > wrapWidth)
              wrapAt = static_cast<Uint32>(wrapWidth);
            start = end + 1;
          }
        }
        // White, so the vertex colour tints it at draw time.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, wrapAt);
        if (!surface) {
          Log::Error("UIText on \"" + GetGameObject().Name() + "\" could not be rendered: " + TTF_GetError());
        } else {
          texture_ = SDL_CreateTextureFromSurface(ctx.sdl, surface);
          if (texture_) {
            SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
            textureWidth_ = surface->w;
            textureHeight_ = surface->h;
            ++renders_;
          } else {
            Log::Error("UIText on \"" + GetGameObject().Name() + "\": no texture: " + SDL_GetError());
          }
          SDL_FreeSurface(surface);
        }
      }
    }
  }
  renderedAlignment_ = alignment;
  if (!texture_) return;
  Color c = color;
  c.a *= alpha;
  if (c.a <= 0) return;

  const float w = static_cast<float>(textureWidth_), h = static_cast<float>(textureHeight_);
  const Vec2 room = rect.Size();
  const float fx = Column(alignment) == 0 ? 0.0f : Column(alignment) == 1 ? 0.5f : 1.0f;
  const float fy = Row(alignment) == 0 ? 0.0f : Row(alignment) == 1 ? 0.5f : 1.0f;
  // Whole pixels keep the glyphs sharp.
  const Vec2 tl{std::round(rect.min.x + (room.x - w) * fx), std::round(rect.min.y + (room.y - h) * fy)};
  ctx.batch.SetTexture(texture_);
  ctx.batch.TexturedQuad(tl, {tl.x + w, tl.y}, {tl.x + w, tl.y + h}, {tl.x, tl.y + h}, c);
}

void UIText::ReportTooLong() const {
  Log::Error("UIText on \"" + GetGameObject().Name() + "\": text: " + std::to_string(text.size()) +
             " bytes; at most " + std::to_string(kMaxTextBytes) + " are shown");
}

void UIText::OnFieldsLoaded() {
  if (text.size() <= kMaxTextBytes) return;
  ReportTooLong();
  text.resize(Utf8PrefixLength(text, kMaxTextBytes));
}

void UIText::Reflect(FieldVisitor& v) {
  v("text", text);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("wrap", wrap);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
