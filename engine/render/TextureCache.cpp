/*
 * Get answers from the map first, then from the prefetch, and decodes the file only when neither
 * has the picture. The map owns the textures, while opaque_ merely marks some of them.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/SpriteFile.h"
#include "engine/render/SpritePrefetch.h"

namespace engine {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
  for (auto& [path, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
  // These are bare pointers: a later texture could reuse a freed address and wrongly pass as
  // opaque.
  opaque_.clear();
  DropPrefetch();
}

void TextureCache::SetPrefetch(std::unique_ptr<SpritePrefetch> prefetch) { prefetch_ = std::move(prefetch); }

void TextureCache::DropPrefetch() { prefetch_.reset(); }

SDL_Texture* TextureCache::Get(std::string_view assetPath) {
  if (assetPath.empty() || !renderer_) return nullptr;
  if (auto it = textures_.find(assetPath); it != textures_.end()) return it->second;
  std::optional<SpriteFile::Decoded> prefetched = prefetch_ ? prefetch_->Take(assetPath) : std::nullopt;
  const SpriteFile::Decoded decoded = prefetched ? std::move(*prefetched) : SpriteFile::Decode(assetPath);
  SDL_Surface* image = decoded.image;
  SDL_Texture* texture = image ? SDL_CreateTextureFromSurface(renderer_, image) : nullptr;
  if (!texture) {
    Log::Error("Sprite \"" + std::string(assetPath) +
               "\" could not be loaded: " + (image ? std::string(SDL_GetError()) : decoded.error));
  } else {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (decoded.opaque) opaque_.insert(texture);
  }
  // The texture holds its own copy of the pixels, so the surface is freed either way.
  if (image) SDL_FreeSurface(image);
  // A failure is stored as null, so later calls return at the lookup without decoding or logging
  // again.
  textures_.emplace(std::string(assetPath), texture);
  return texture;
}

}  // namespace engine
