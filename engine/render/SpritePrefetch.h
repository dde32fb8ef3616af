#pragma once
// Decodes the sprites a scene names on a thread of its own. Opening a window keeps the main
// thread busy for tens of milliseconds while the other cores wait; a start decodes its first
// scene's pictures beside it, and the texture cache takes each one when it first needs it.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/render/SpriteFile.h"

namespace engine {

class SpritePrefetch final {
 public:
  // Starts the thread, which decodes (SpriteFile::Decode), in order, every PNG that what starts
  // on in the scene `sceneName` and its templates names (SceneLoader::AssetPathsNamed). Call on
  // the main thread once the assets root is set; a scene that cannot be read decodes nothing (its
  // load reports why).
  explicit SpritePrefetch(std::string sceneName);
  // Stops the thread after the picture it is decoding and frees every picture nobody took.
  ~SpritePrefetch();
  SpritePrefetch(const SpritePrefetch&) = delete;
  SpritePrefetch& operator=(const SpritePrefetch&) = delete;

  // The picture decoded for `assetPath`, which the caller now owns, waiting for the thread to get
  // to it; none when the scene did not name that path or it was taken already.
  [[nodiscard]] std::optional<SpriteFile::Decoded> Take(std::string_view assetPath);

 private:
  void Run(const std::string& sceneName);

  std::mutex mutex_;
  std::condition_variable changed_;
  bool listed_ = false;  // `named_` is known
  bool stop_ = false;
  std::set<std::string, std::less<>> named_;  // listed and not decoded yet
  std::map<std::string, SpriteFile::Decoded, std::less<>> decoded_;
  std::thread thread_;
};

}  // namespace engine
