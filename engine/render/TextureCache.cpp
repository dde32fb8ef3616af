#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/Log.h"
#include "engine/render/SpriteFile.h"

namespace engine {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [path, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
  opaque_.clear();
}

namespace {
bool AllOpaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel,
                 surface->format->BytesPerPixel);
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
      if (a != 255) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}
}  // namespace

SDL_Texture* TextureCache::Get(std::string_view assetPath) {
  if (assetPath.empty() || !renderer_) return nullptr;
  if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second;
  std::string error;
  SDL_Surface* image = SpriteFile::Load(assetPath, error);
  SDL_Texture* texture = image ? SDL_CreateTextureFromSurface(renderer_, image) : nullptr;
  if (!texture) {
    Log::Error("Sprite \"" + std::string(assetPath) +
               "\" could not be loaded: " + (image ? std::string(SDL_GetError()) : error));
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (AllOpaque(image)) opaque_.insert(texture);
  }
  if (image) SDL_FreeSurface(image);
  textures_.emplace(std::string(assetPath), texture);
  return texture;
}

}  // namespace engine
