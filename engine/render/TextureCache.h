#pragma once
// PNG textures by asset path ("sprites/Token.png", relative to the assets folder), each loaded
// once per renderer. A file that cannot be loaded is reported once and then reads as null.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SpritePrefetch;

class TextureCache final {
 public:
  explicit TextureCache(SDL_Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture for `assetPath`, loading it on first use; null for "" or a file that failed.
  // Owned by the cache; valid until Clear() or the cache's destruction.
  [[nodiscard]] SDL_Texture* Get(std::string_view assetPath);
  // Frees every texture (the renderer is going away) and drops the prefetch.
  void Clear();
  // Takes pictures from `prefetch` rather than decoding them, until DropPrefetch().
  void SetPrefetch(std::unique_ptr<SpritePrefetch> prefetch);
  // Frees what the prefetch decoded and nothing took (after the first frame drawn with it).
  void DropPrefetch();
  [[nodiscard]] size_t LoadedCount() const { return textures_.size(); }
  // Whether every pixel of `texture` (one of this cache's) is fully opaque, so it may be drawn
  // without blending when it is not made translucent.
  [[nodiscard]] bool IsOpaque(const SDL_Texture* texture) const { return opaque_.contains(texture); }

 private:
  SDL_Renderer* renderer_;
  std::unique_ptr<SpritePrefetch> prefetch_;
  std::map<std::string, SDL_Texture*, std::less<>> textures_;
  std::set<const SDL_Texture*> opaque_;
};

}  // namespace engine
