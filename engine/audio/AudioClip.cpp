#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <unordered_map>

#include "engine/data/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

uint32_t Le32(const Uint8* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const Uint8* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The length of a plain PCM or float WAV file read from its chunk headers alone, so a long piece
// of music is not read whole (and its megabytes allocated) only to be measured. None for any
// other file (compressed, extensible, unusual, cut short): SDL_LoadWAV reads and judges those.
std::optional<double> PlainWavSeconds(const std::string& filePath) {
  SDL_RWops* rw = SDL_RWFromFile(filePath.c_str(), "rb");
  if (!rw) return std::nullopt;
  const Sint64 fileSize = SDL_RWsize(rw);
  std::optional<double> seconds;
  Uint8 riff[12];
  bool format = false;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  if (SDL_RWread(rw, riff, 1, sizeof riff) == sizeof riff && std::memcmp(riff, "RIFF", 4) == 0 &&
      std::memcmp(riff + 8, "WAVE", 4) == 0) {
    Uint8 chunk[8];
    while (SDL_RWread(rw, chunk, 1, sizeof chunk) == sizeof chunk) {
      const uint32_t size = Le32(chunk + 4);
      const Sint64 body = SDL_RWtell(rw);
      if (std::memcmp(chunk, "fmt ", 4) == 0) {
        Uint8 fmt[16];
        if (format || size < sizeof fmt || SDL_RWread(rw, fmt, 1, sizeof fmt) != sizeof fmt) break;
        tag = Le16(fmt);
        channels = Le16(fmt + 2);
        rate = Le32(fmt + 4);
        blockAlign = Le16(fmt + 12);
        bits = Le16(fmt + 14);
        format = true;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        const bool pcm = tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        const bool plain = format && (pcm || (tag == 3 && bits == 32)) && channels >= 1 && channels <= 255 &&
                           rate >= 1 && rate <= 192000 && blockAlign == channels * (bits / 8);
        if (plain && size % blockAlign == 0 && body >= 0 && body + size <= fileSize)
          seconds = static_cast<double>(size / blockAlign) / rate;
        break;
      }
      if (body < 0 || SDL_RWseek(rw, body + size + (size & 1), RW_SEEK_SET) < 0) break;
    }
  }
  SDL_RWclose(rw);
  return seconds;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view wavPath) {
  const std::string key(wavPath);
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  if (!Assets::IsValidPath(wavPath)) {
    Log::Error("AudioClip: \"" + key + "\" is not a path under the assets folder");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  if (!clip->ReadWav(key, Paths::Join(Assets::Root(), wavPath))) return nullptr;
  Cache().emplace(key, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath) {
  const std::string key = "file:" + filePath;
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto clip = std::make_shared<AudioClip>();
  if (!clip->ReadWav(filePath, filePath)) return nullptr;
  Cache().emplace(key, clip);
  return clip;
}

void AudioClip::ClearCache() { Cache().clear(); }

void AudioClip::Reflect(FieldVisitor& v) { v("file", file_); }

void AudioClip::OnLoaded() {
  const std::string wav = file_.empty() ? AssetPath() + ".wav" : file_;
  if (!Assets::IsValidPath(wav)) {
    Log::Error("AudioClip: " + AssetPath() + ": file: \"" + wav + "\" is not a path under the assets folder");
    return;
  }
  (void)ReadWav(wav, Paths::Join(Assets::Root(), wav));
}

bool AudioClip::ReadWav(std::string name, std::string filePath) {
  name_ = std::move(name);
  filePath_ = std::move(filePath);
  if (const std::optional<double> seconds = PlainWavSeconds(filePath_)) {
    length_ = static_cast<float>(*seconds);
    loaded_ = true;
    return true;
  }
  SDL_AudioSpec wavFormat{};
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(filePath_.c_str(), &wavFormat, &samples, &bytes)) {
    Log::Error("AudioClip: " + name_ + ": cannot read the WAV file " + filePath_ + ": " + SDL_GetError());
    return false;
  }
  SDL_FreeWAV(samples);
  const unsigned frameBytes = (SDL_AUDIO_BITSIZE(wavFormat.format) / 8u) * wavFormat.channels;
  if (frameBytes == 0 || wavFormat.freq <= 0) {
    Log::Error("AudioClip: " + name_ + ": the WAV file " + filePath_ + " has no usable sample format");
    return false;
  }
  length_ = static_cast<float>(static_cast<double>(bytes / frameBytes) / wavFormat.freq);
  loaded_ = true;
  return true;
}

}  // namespace engine
