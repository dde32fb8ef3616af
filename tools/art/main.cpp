// nozzle-art: draws the game's sprites and writes them as PNG files.
//   nozzle-art [FOLDER]   (default: the source tree's assets/sprites)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/platform/Files.h"
#include "tools/art/Art.h"

namespace {

// The PNG bytes of a sprite, so the file can be replaced atomically; "" with SDL's error on failure.
std::string EncodePng(art::Sprite& sprite) {
  std::string bytes;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sprite.rgba.data(), sprite.width, sprite.height,
                                                            32, sprite.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return bytes;
  // A write-only stream that appends to `bytes`; the save closes (frees) it, failed or not.
  if (SDL_RWops* out = SDL_AllocRW()) {
    out->hidden.unknown.data1 = &bytes;
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
      static_cast<std::string*>(rw->hidden.unknown.data1)
          ->append(static_cast<const char*>(data), size * count);
      return count;
    };
    out->close = [](SDL_RWops* rw) {
      SDL_FreeRW(rw);
      return 0;
    };
    if (IMG_SavePNG_RW(surface, out, 1) != 0) bytes.clear();
  }
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : std::string(NOZZLE_SOURCE_ASSETS) + "/sprites";
  if (argc > 2 || folder == "--help" || folder == "-h") {
    std::puts(
        "usage: nozzle-art [FOLDER]\nDraws the game's sprites and writes them as PNG files into FOLDER\n"
        "(default: the source assets/sprites folder).");
    return argc > 2 ? 2 : 0;
  }
  if (!engine::Files::CreateDirectories(folder)) return 1;
  int failed = 0;
  for (const std::string& file : art::SpriteFiles()) {
    art::Sprite sprite = *art::DrawSprite(file);
    const std::string path = folder + "/" + sprite.file;
    const std::string png = EncodePng(sprite);
    const engine::WriteResult result =
        png.empty() ? engine::WriteResult{} : engine::Files::WriteAll(path, png);
    if (png.empty() || !result) {
      std::fprintf(stderr, "nozzle-art: cannot write %s: %s\n", path.c_str(),
                   png.empty() ? SDL_GetError() : result.error.c_str());
      ++failed;
      continue;
    }
    std::printf("%s: %d x %d\n", path.c_str(), sprite.width, sprite.height);
  }
  return failed ? 1 : 0;
}
