#include "engine/render/SpriteFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>

#include "engine/data/Assets.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// The signature, then the IHDR chunk's length and type, then its width and height (big-endian).
constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr size_t kHeaderBytes = 24;
// Far more than a PNG of kMaxSide x kMaxSide needs once compressed.
constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;
constexpr std::string_view kOutside = "is not a path under the assets folder";

uint32_t BigEndian32(std::string_view bytes) {
  uint32_t v = 0;
  for (const char c : bytes.substr(0, 4)) v = (v << 8) | static_cast<unsigned char>(c);
  return v;
}

// "" for the start of a PNG file of an allowed size, else why not (after the name).
std::string HeaderProblem(std::string_view bytes) {
  if (bytes.size() < kHeaderBytes || !bytes.starts_with(kSignature) || bytes.substr(12, 4) != "IHDR")
    return "is not a PNG file";
  const uint32_t width = BigEndian32(bytes.substr(16)), height = BigEndian32(bytes.substr(20));
  if (width >= 1 && height >= 1 && width <= SpriteFile::kMaxSide && height <= SpriteFile::kMaxSide) return "";
  return "declares " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
         std::to_string(SpriteFile::kMaxSide) + " on a side";
}

// "\"<path>\" <what>", built by appending (GCC 12 warns falsely about chains of string +).
std::string Named(std::string_view path, std::string_view what) {
  std::string out = "\"";
  out.append(path).append("\" ").append(what);
  return out;
}

// Whether every pixel is fully opaque (always so for a format without alpha).
bool AllOpaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 pixel = 0;
      SDL_memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * surface->format->BytesPerPixel,
                 surface->format->BytesPerPixel);
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
      if (a != 255) {
        opaque = false;
        break;
      }
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace

std::string SpriteFile::Problem(std::string_view assetPath) {
  if (!Assets::IsValidPath(assetPath)) return Named(assetPath, kOutside);
  std::ifstream in(Paths::Join(Assets::Root(), assetPath), std::ios::binary);
  if (!in) return "";
  std::string header(kHeaderBytes, '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  header.resize(static_cast<size_t>(in.gcount()));
  const std::string problem = HeaderProblem(header);
  return problem.empty() ? "" : Named(assetPath, problem);
}

SDL_Surface* SpriteFile::Load(std::string_view assetPath, std::string& error) {
  if (!Assets::IsValidPath(assetPath)) {
    error = Named(assetPath, kOutside);
    return nullptr;
  }
  return LoadFile(Paths::Join(Assets::Root(), assetPath), error);
}

SDL_Surface* SpriteFile::LoadFile(const std::string& file, std::string& error) {
  // Read once, so the header checked is the one decoded.
  const std::optional<std::string> bytes = Files::ReadAll(file, error, kMaxFileBytes);
  if (!bytes) return nullptr;
  if (const std::string problem = HeaderProblem(*bytes); !problem.empty()) {
    error = file + ": " + problem;
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* image = rw ? IMG_LoadPNG_RW(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!image) error = file + ": " + IMG_GetError();
  return image;
}

SpriteFile::Decoded SpriteFile::Decode(std::string_view assetPath) {
  Decoded decoded;
  decoded.image = Load(assetPath, decoded.error);
  decoded.opaque = decoded.image && AllOpaque(decoded.image);
  return decoded;
}

}  // namespace engine
