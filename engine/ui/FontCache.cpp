/*
 * Opens one font on the first request and resizes it as callers ask for other sizes. Any failure
 * to start, open or resize sets a lasting flag, after which Get returns null without trying or
 * logging again.
 */
#include "engine/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

FontCache::FontCache(std::string fontPath) : path_(std::move(fontPath)) {
  if (TTF_Init() == 0) {
    initialized_ = true;
  } else {
    Log::Error(std::string("The font library did not start: ") + TTF_GetError() + "; texts are not drawn");
    failed_ = true;
  }
}

FontCache::~FontCache() {
  // The font must be closed while the library is still running, so this comes before TTF_Quit.
  if (font_) TTF_CloseFont(font_);
  if (initialized_) TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelSize) {
  if (failed_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  if (!font_) {
    font_ = TTF_OpenFont(path_.c_str(), pixelSize);
    if (!font_) {
      Log::Error("The UI font " + path_ + " could not be opened: " + TTF_GetError() +
                 "; texts are not drawn");
      failed_ = true;
      return nullptr;
    }
    size_ = pixelSize;
  }
  // Repeated requests for one size skip the resize, which would discard the glyphs already cached.
  if (pixelSize != size_) {
    if (TTF_SetFontSize(font_, pixelSize) != 0) {
      Log::Error("The UI font " + path_ + " could not be set to " + std::to_string(pixelSize) +
                 " pixels: " + TTF_GetError() + "; texts are not drawn");
      failed_ = true;
      return nullptr;
    }
    size_ = pixelSize;
  }
  return font_;
}

}  // namespace engine
