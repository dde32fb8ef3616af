// nozzle-art: draws the game's sprites and writes them as PNG files.
//   nozzle-art [FOLDER]   (default: the source tree's assets/sprites)
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

#include "engine/core/Files.h"
#include "tools/art/Art.h"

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
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sprite.rgba.data(), sprite.width, sprite.height,
                                                              32, sprite.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface || IMG_SavePNG(surface, path.c_str()) != 0) {
      std::fprintf(stderr, "nozzle-art: cannot write %s: %s\n", path.c_str(), SDL_GetError());
      ++failed;
    } else {
      std::printf("%s: %d x %d\n", path.c_str(), sprite.width, sprite.height);
    }
    SDL_FreeSurface(surface);
  }
  return failed ? 1 : 0;
}
