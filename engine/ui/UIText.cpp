#include "engine/ui/UIText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/MessageCatalog.h"
#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "engine/render/GeometryBatch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontCache.h"

namespace engine {
namespace {
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// The width in pixels of the line's widest word (words part at spaces).
int WidestWord(TTF_Font* font, const std::string& line) {
  int widest = 0;
  size_t start = 0;
  while (start < line.size()) {
    const size_t end = std::min(line.find(' ', start), line.size());
    int w = 0, h = 0;
    if (end > start && TTF_SizeUTF8(font, line.substr(start, end - start).c_str(), &w, &h) == 0)
      widest = std::max(widest, w);
    start = end + 1;
  }
  return widest;
}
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
  return {static_cast<float>(textureWidth_) / renderedDensity_,
          static_cast<float>(textureHeight_) / renderedDensity_};
}

void UIText::DrawUI(UIDrawContext& ctx, const UIRect& rect, float alpha) {
  const std::string& shown = translate ? MessageCatalog::Translate(text) : text;
  // Rendered in output pixels, laid out in screen pixels.
  const float density = ctx.pixelScale;
  const int pixelSize =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale * density)));
  const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::lround(rect.Size().x * density))) : 0;
  if (textureGeneration_ != ctx.rendererGeneration) {
    ReleaseTexture();
    renderedText_.clear();
    renderedPixelSize_ = 0;
  }
  const bool stale = shown != renderedText_ || pixelSize != renderedPixelSize_ ||
                     wrapWidth != renderedWrapWidth_ || (Column(alignment) != Column(renderedAlignment_));
  if (stale) {
    ReleaseTexture();
    textureGeneration_ = ctx.rendererGeneration;
    renderedText_ = shown;
    renderedPixelSize_ = pixelSize;
    renderedWrapWidth_ = wrapWidth;
    renderedAlignment_ = alignment;
    // Set by code (or grown in translation), the text may be longer than a file's could be.
    const std::string cut = shown.substr(0, Utf8PrefixLength(shown, kMaxTextBytes));
    if (cut.size() < shown.size()) ReportTooLong();
    if (!cut.empty() && ctx.sdl)
      Render(ctx, cut, pixelSize, wrapWidth, static_cast<int>(rect.Size().y * density));
    renderedDensity_ = density;
  }
  renderedAlignment_ = alignment;
  if (!texture_) return;
  Color c = color;
  c.a *= alpha;
  if (c.a <= 0) return;

  const float w = static_cast<float>(textureWidth_) / renderedDensity_;
  const float h = static_cast<float>(textureHeight_) / renderedDensity_;
  const Vec2 room = rect.Size();
  const float fx = Column(alignment) == 0 ? 0.0f : Column(alignment) == 1 ? 0.5f : 1.0f;
  const float fy = Row(alignment) == 0 ? 0.0f : Row(alignment) == 1 ? 0.5f : 1.0f;
  // Whole output pixels keep the glyphs sharp.
  auto snap = [this](float v) { return std::round(v * renderedDensity_) / renderedDensity_; };
  const Vec2 tl{snap(rect.min.x + (room.x - w) * fx), snap(rect.min.y + (room.y - h) * fy)};
  ctx.batch.SetTexture(texture_);
  ctx.batch.TexturedQuad(tl, {tl.x + w, tl.y}, {tl.x + w, tl.y + h}, {tl.x, tl.y + h}, c);
}

// Renders at `pixelSize`, or smaller when the text has to break into more lines than the rect's
// height holds (a translation longer than the English the rect was made for): a smaller font that
// fits beats lines cut off by the button's edge.
void UIText::Render(UIDrawContext& ctx, const std::string& shown, int pixelSize, int wrapWidth, int height) {
  const int smallest = std::max(1, pixelSize * 6 / 10);
  for (int size = pixelSize;; size = std::max(smallest, size * 9 / 10)) {
    TTF_Font* font = ctx.fonts.Get(size);
    if (!font) return;
    TTF_SetFontWrappedAlign(font, Column(alignment) == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : Column(alignment) == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    // Break at the rect's width only when some line needs it; otherwise the texture is as wide
    // as the widest line, so its alignment in the rect is exact.
    Uint32 wrapAt = 0;
    int lines = 0;
    bool wordBroken = false;
    if (wrapWidth > 0) {
      size_t start = 0;
      while (start <= shown.size()) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        int w = 0, h = 0;
        ++lines;
        const std::string line = shown.substr(start, end - start);
        if (TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0 && w > wrapWidth) {
          wrapAt = static_cast<Uint32>(wrapWidth);
          wordBroken = wordBroken || WidestWord(font, line) > wrapWidth;
        }
        start = end + 1;
      }
    }
    // White, so the vertex colour tints it at draw time.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, wrapAt);
    if (!surface) {
      Log::Error("UIText on \"" + GetGameObject().Name() + "\" could not be rendered: " + TTF_GetError());
      return;
    }
    // Only wrapping that added lines can be undone by a smaller font; a word cut in two (a long
    // translation on a button) is worth a smaller font even when the pieces would fit.
    const bool brokeMore = wrapAt > 0 && surface->h > lines * TTF_FontLineSkip(font);
    if ((wordBroken || (brokeMore && surface->h > height)) && size > smallest) {
      SDL_FreeSurface(surface);
      continue;
    }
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
    return;
  }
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
  v("translate", translate);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

}  // namespace engine
