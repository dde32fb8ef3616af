#include "engine/audio/AudioClip.h"

#include <SDL.h>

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
