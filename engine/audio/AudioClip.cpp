#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string_view>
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

uint32_t Little32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
uint16_t Little16(const char* p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// What the WAV's "fmt " and "data" chunks say, read without its samples. Null when the file is
// not a RIFF WAVE with both chunks.
struct WavHeader {
  uint16_t format = 0;  // 1 PCM, 3 float, 6 A-law, 7 mu-law; an extensible file's subformat
  uint16_t channels = 0;
  uint32_t frequency = 0;
  uint16_t blockAlign = 0;  // bytes of one frame (one sample of every channel) for these formats
  uint64_t dataBytes = 0;   // what the file holds of the data chunk
};

std::optional<WavHeader> ReadWavHeader(const std::string& filePath) {
  // Unbuffered: the header is a few small reads, not the first kilobytes of a long file.
  std::ifstream in;
  in.rdbuf()->pubsetbuf(nullptr, 0);
  in.open(filePath, std::ios::binary);
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), riff.size()) || std::string_view(riff.data(), 4) != "RIFF" ||
      std::string_view(riff.data() + 8, 4) != "WAVE")
    return std::nullopt;
  WavHeader header;
  bool haveFormat = false;
  std::array<char, 8> chunk{};
  while (in.read(chunk.data(), chunk.size())) {
    const std::string_view id(chunk.data(), 4);
    const uint32_t size = Little32(chunk.data() + 4);
    const std::streamoff start = in.tellg();
    if (id == "fmt ") {
      std::array<char, 26> fmt{};  // up to an extensible header's subformat tag
      if (size < 16 || !in.read(fmt.data(), std::min<std::streamsize>(size, fmt.size()))) return std::nullopt;
      header.format = Little16(fmt.data());
      if (header.format == 0xFFFE && size >= fmt.size()) header.format = Little16(fmt.data() + 24);
      header.channels = Little16(fmt.data() + 2);
      header.frequency = Little32(fmt.data() + 4);
      header.blockAlign = Little16(fmt.data() + 12);
      haveFormat = true;
    } else if (id == "data") {
      in.seekg(0, std::ios::end);
      header.dataBytes = std::min<uint64_t>(size, static_cast<uint64_t>(in.tellg() - start));
      return haveFormat ? std::optional(header) : std::nullopt;
    }
    in.seekg(start + static_cast<std::streamoff>(size + (size & 1u)));  // chunks are padded to even sizes
  }
  return std::nullopt;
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
  // The prefix keeps a disk path apart from an asset path with the same text, which may name
  // another file.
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
  // The uncompressed formats give their length from the header alone, so a clip costs no more
  // than a few bytes read until something plays it (music is long); compressed ones are decoded.
  if (const std::optional<WavHeader> header = ReadWavHeader(filePath_);
      header && (header->format == 1 || header->format == 3 || header->format == 6 || header->format == 7)) {
    if (header->channels == 0 || header->frequency == 0 || header->blockAlign == 0) {
      Log::Error("AudioClip: " + name_ + ": the WAV file " + filePath_ + " has no usable sample format");
      return false;
    }
    length_ =
        static_cast<float>(static_cast<double>(header->dataBytes / header->blockAlign) / header->frequency);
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
