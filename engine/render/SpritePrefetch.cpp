#include "engine/render/SpritePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>

#include "engine/data/SceneLoader.h"

namespace engine {

SpritePrefetch::SpritePrefetch(std::string sceneName) {
  // The decoder's one-time set-up is not guarded against two threads: it is done here, before
  // the window's icon (on this thread) and the sprites (on the new one) are decoded side by side.
  (void)IMG_Init(IMG_INIT_PNG);
  thread_ = std::thread([this, scene = std::move(sceneName)] {
    for (std::string& path : SceneLoader::AssetPathsNamed(scene, ".png")) {
      SpriteFile::Decoded decoded = SpriteFile::Decode(path);
      decoded_.emplace(std::move(path), std::move(decoded));
    }
  });
}

SpritePrefetch::~SpritePrefetch() {
  if (thread_.joinable()) thread_.join();
  for (auto& [path, decoded] : decoded_)
    if (decoded.image) SDL_FreeSurface(decoded.image);
}

std::optional<SpriteFile::Decoded> SpritePrefetch::Take(std::string_view assetPath) {
  if (thread_.joinable()) thread_.join();
  const auto it = decoded_.find(assetPath);
  if (it == decoded_.end()) return std::nullopt;
  SpriteFile::Decoded decoded = std::move(it->second);
  decoded_.erase(it);
  return decoded;
}

}  // namespace engine
