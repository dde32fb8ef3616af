#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace engine {
namespace {

Audio* gCurrent = nullptr;
AudioListenerPose gListener;
float gMusicVolume = 1;
float gEffectsVolume = 1;
bool gMuted = false;

// A volume that is not a number keeps the old one.
float ClampVolume(float volume, float old) {
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : old;
}

// Reads one integer setting within [low, high]; false, with an error line, otherwise.
bool ReadInt(const nlohmann::json& value, const std::string& where, int low, int high, int& out) {
  if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
    Log::Error(where + ": expected a whole number from " + std::to_string(low) + " to " +
               std::to_string(high));
    return false;
  }
  out = value.get<int>();
  return true;
}

// The settings of the "audio" section; a bad entry keeps its default.
MixerSettings ReadSettings(std::string_view sectionJson, const std::string& file) {
  MixerSettings settings;
  if (sectionJson.find_first_not_of(" \t\r\n") == std::string_view::npos) return settings;
  const auto root = nlohmann::json::parse(sectionJson, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error(file + ": audio: the section is not a JSON object; the defaults are used");
    return settings;
  }
  for (const auto& [key, value] : root.items()) {
    const std::string where = file + ": audio: " + key;
    if (key == "channels") {
      (void)ReadInt(value, where, 32, 512, settings.channels);
    } else if (key == "frequency") {
      (void)ReadInt(value, where, 8000, 192000, settings.frequency);
    } else if (key == "chunkSize") {
      (void)ReadInt(value, where, 128, 16384, settings.chunkSize);
    } else {
      Log::Error(where + ": unknown key");
    }
  }
  return settings;
}

}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)), previous_(gCurrent) {
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  gCurrent = this;
}

Audio::~Audio() {
  if (gCurrent == this) gCurrent = previous_;
}

std::unique_ptr<Audio> Audio::Create(std::string_view sectionJson, bool headless, std::string_view fileName) {
  const MixerSettings settings = ReadSettings(sectionJson, std::string(fileName));
  if (headless) {
    Log::Info("Audio: headless run; sounds are recorded, not played");
    return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>());
  }
  std::string error;
  std::unique_ptr<AudioBackend> mixer = MixerAudioBackend::Open(settings, error);
  if (!mixer) {
    Log::Warning("Audio: no sound device (" + error + "); the game runs without sound");
    return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>());
  }
  return std::make_unique<Audio>(std::move(mixer));
}

SilentAudioBackend* Audio::Silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

void Audio::AfterRoutines(float /*delta*/, float unscaledDelta) { backend_->Update(unscaledDelta); }

Audio* Audio::Current() { return gCurrent; }

AudioBackend& Audio::CurrentBackend() {
  if (gCurrent) return gCurrent->Backend();
  static SilentAudioBackend standIn;
  static bool warned = false;
  if (!warned) Log::Warning("Audio: no audio subsystem; sounds are not played");
  warned = true;
  return standIn;
}

void Audio::SetListenerPose(const AudioListenerPose& pose) { gListener = pose; }

void Audio::SetMusicVolume(float volume) {
  gMusicVolume = ClampVolume(volume, gMusicVolume);
  AudioSource::ApplyVolumeFactors();
}
float Audio::MusicVolume() { return gMusicVolume; }
void Audio::SetEffectsVolume(float volume) {
  gEffectsVolume = ClampVolume(volume, gEffectsVolume);
  AudioSource::ApplyVolumeFactors();
}
float Audio::EffectsVolume() { return gEffectsVolume; }
void Audio::SetMuted(bool muted) {
  gMuted = muted;
  AudioSource::ApplyVolumeFactors();
}
bool Audio::Muted() { return gMuted; }
namespace {
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kEffectsVolumeKey = "EffectsVolume";
float PercentPreference(const char* key) {
  return static_cast<float>(std::clamp(Preferences::GetInt(key, 100), 0, 100)) / 100.0f;
}
int Percent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }
}  // namespace

void Audio::LoadVolumePreferences() {
  gMusicVolume = PercentPreference(kMusicVolumeKey);
  gEffectsVolume = PercentPreference(kEffectsVolumeKey);
  AudioSource::ApplyVolumeFactors();
}

void Audio::SaveVolumePreferences() {
  Preferences::SetInt(kMusicVolumeKey, Percent(gMusicVolume));
  Preferences::SetInt(kEffectsVolumeKey, Percent(gEffectsVolume));
}

float Audio::VolumeFactor(bool music) {
  if (gMuted) return 0;
  return music ? gMusicVolume : gEffectsVolume;
}
const AudioListenerPose& Audio::ListenerPose() { return gListener; }

float Audio::PanOf(Vec3 worldPoint) {
  const AudioListenerPose& l = gListener;
  const float dx = worldPoint.x - l.position.x;
  const float dy = worldPoint.y - l.position.y;
  const float r = l.rotation * std::numbers::pi_v<float> / 180.0f;
  // The offset along the listener's own right axis (cos r, sin r).
  const float side = dx * std::cos(r) + dy * std::sin(r);
  if (!std::isfinite(side) || !(l.halfWidth > 0)) return 0;
  return std::clamp(side / l.halfWidth, -1.0f, 1.0f);
}

}  // namespace engine
