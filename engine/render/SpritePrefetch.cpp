/*
 * Hands decoded pictures from a worker thread to whoever asks for them. The worker first publishes
 * the full list of paths, then moves each path from the pending set to the decoded map; the mutex
 * guards both, and each change wakes waiting callers.
 */
#include "engine/render/SpritePrefetch.h"

#include <SDL.h>
#include <SDL_image.h>

#include <utility>
#include <vector>

#include "engine/data/SceneLoader.h"

namespace engine {

SpritePrefetch::SpritePrefetch(std::string sceneName) {
  // The decoder's one-time set-up is not guarded against two threads: it is done here, before
  // this thread and the new one decode side by side.
  (void)IMG_Init(IMG_INIT_PNG);
  thread_ = std::thread([this, scene = std::move(sceneName)] { Run(scene); });
}

SpritePrefetch::~SpritePrefetch() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The join comes before the freeing loop, since the worker may still add the picture it was
  // decoding.
  thread_.join();
  for (auto& [path, decoded] : decoded_)
    if (decoded.image) SDL_FreeSurface(decoded.image);
}

void SpritePrefetch::Run(const std::string& sceneName) {
  const std::vector<std::string> paths = SceneLoader::AssetPathsNamed(sceneName, ".png");
  {
    const std::lock_guard lock(mutex_);
    named_.insert(paths.begin(), paths.end());
    listed_ = true;
  }
  changed_.notify_all();
  for (const std::string& path : paths) {
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    // Decoding runs without the lock, so pictures already finished can be taken meanwhile.
    SpriteFile::Decoded decoded = SpriteFile::Decode(path);
    {
      const std::lock_guard lock(mutex_);
      // Both changes happen under one lock; otherwise a waiter could find the path in neither
      // container and give up.
      named_.erase(path);
      decoded_.emplace(path, std::move(decoded));
    }
    changed_.notify_all();
  }
}

std::optional<SpriteFile::Decoded> SpritePrefetch::Take(std::string_view assetPath) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return listed_ && (!named_.contains(assetPath) || decoded_.contains(assetPath)); });
  const auto it = decoded_.find(assetPath);
  if (it == decoded_.end()) return std::nullopt;
  SpriteFile::Decoded decoded = std::move(it->second);
  decoded_.erase(it);
  return decoded;
}

}  // namespace engine
