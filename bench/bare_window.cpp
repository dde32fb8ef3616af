// The floor of a windowed start: a bare SDL program that opens a window of the game's size
// (1280 × 720, resizable, high-DPI allowed) with the renderer the game asks for (accelerated,
// else software), clears it, presents one frame and exits. Not a Google Benchmark program: it
// is timed from outside, beside the game's own start to its first frame:
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/bench_bare_window
// `--frames N` presents N frames (a black picture) before it exits.
// `--textures 1024x512,256x512,...` also makes textures of those sizes (half clear, made the way a
// PNG sprite becomes one: an RGBA surface through SDL_CreateTextureFromSurface, linear scaling,
// blended) and draws each once a frame as two triangles, with one flat blended rectangle: what the
// game's first frame asks of the driver, without the game. With the sizes of the menu's sprites it
// shows how much of the game's memory is the driver drawing them (textures, compiled shaders).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// "WxH,WxH": the sizes; false when the list does not read.
bool ParseSizes(const char* text, std::vector<SDL_Point>& sizes) {
  while (*text) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (*end != 'x') return false;
    const long h = std::strtol(end + 1, &end, 10);
    if (w < 1 || h < 1 || w > 8192 || h > 8192 || (*end != ',' && *end != '\0')) return false;
    sizes.push_back({static_cast<int>(w), static_cast<int>(h)});
    text = *end == ',' ? end + 1 : end;
  }
  return true;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Point size) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < size.y; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < size.x; ++x)
      row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 128,
                           static_cast<Uint8>((x + y) % 2 ? 255 : 96));
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void DrawQuad(SDL_Renderer* renderer, SDL_Texture* texture, float x, float y, float w, float h) {
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{x, y}, white, {0, 0}},
                           {{x + w, y}, white, {1, 0}},
                           {{x + w, y + h}, white, {1, 1}},
                           {{x, y + h}, white, {0, 1}}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, texture, v, 4, order, 6);
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 1;
  std::vector<SDL_Point> sizes;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::strtol(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--textures") == 0 && !ParseSizes(argv[i + 1], sizes)) {
      std::fprintf(stderr, "--textures: expected WxH,WxH,... not %s\n", argv[i + 1]);
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "SDL_CreateRenderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 1280, 720);
  std::vector<SDL_Texture*> textures;
  if (!sizes.empty()) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  }
  for (const SDL_Point size : sizes) {
    SDL_Texture* texture = MakeTexture(renderer, size);
    if (!texture) {
      std::fprintf(stderr, "a %dx%d texture: %s\n", size.x, size.y, SDL_GetError());
      return 1;
    }
    textures.push_back(texture);
  }
  for (long f = 0; f < frames; ++f) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (size_t t = 0; t < textures.size(); ++t)
      DrawQuad(renderer, textures[t], 20.0f * static_cast<float>(t), 10.0f, 640, 360);
    if (!textures.empty()) {
      const SDL_FRect panel{400, 150, 480, 400};
      SDL_SetRenderDrawColor(renderer, 30, 40, 60, 200);
      SDL_RenderFillRectF(renderer, &panel);
    }
    SDL_RenderPresent(renderer);
  }
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
