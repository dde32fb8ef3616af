#pragma once
// The PNG files content draws: sprites, UI images and the window icon. Every one is an asset path
// under the assets folder and at most kMaxSide pixels on each side, which is read from the PNG
// header before anything is decoded (a small file may declare a picture of many gigabytes).
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

class SpriteFile final {
 public:
  static constexpr int kMaxSide = 8192;

  // "" when `assetPath` may be drawn as far as can be told without decoding it: a path under the
  // assets folder (Assets::IsValidPath) whose file, when it exists, starts with a PNG header
  // of at most kMaxSide pixels each way. Otherwise why not, naming the path ("\"../x.png\" is not
  // a path under the assets folder"). A missing file is not a problem here: it is reported when
  // it is drawn.
  [[nodiscard]] static std::string Problem(std::string_view assetPath);
  // The decoded picture of the asset path, which the caller frees (SDL_FreeSurface); null with
  // the reason in `error` (naming the path) when Problem() finds one or the file cannot be read.
  [[nodiscard]] static SDL_Surface* Load(std::string_view assetPath, std::string& error);
  // The same for a file by its own path (the window icon).
  [[nodiscard]] static SDL_Surface* LoadFile(const std::string& file, std::string& error);

  // A sprite decoded for drawing: the picture (the receiver frees it; null on failure, with the
  // reason in `error`) and whether every pixel is fully opaque.
  struct Decoded {
    SDL_Surface* image = nullptr;
    bool opaque = false;
    std::string error;
  };
  // Load() of the asset path, and whether its pixels are all opaque. Reads nothing but the file
  // and the assets root, so it may run on any thread.
  [[nodiscard]] static Decoded Decode(std::string_view assetPath);
};

}  // namespace engine
