#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [path, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
}

SDL_Texture* TextureCache::Get(std::string_view assetPath) {
  if (assetPath.empty() || !renderer_) return nullptr;
  if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second;
  const std::string file = Paths::Join(Assets::Root(), assetPath);
  SDL_Texture* texture = IMG_LoadTexture(renderer_, file.c_str());
  if (!texture) {
    Log::Error("Sprite \"" + std::string(assetPath) + "\" could not be loaded from " + file + ": " +
               IMG_GetError());
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  textures_.emplace(std::string(assetPath), texture);
  return texture;
}

}  // namespace engine
