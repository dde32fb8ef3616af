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
  for (auto& [size, font] : fonts_)
    if (font) TTF_CloseFont(font);
  fonts_.clear();
  if (initialized_) TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelSize) {
  if (failed_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1024);
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!font) {
    Log::Error("The UI font " + path_ + " could not be opened: " + TTF_GetError() + "; texts are not drawn");
    failed_ = true;
    return nullptr;
  }
  fonts_.emplace(pixelSize, font);
  return font;
}

}  // namespace engine
