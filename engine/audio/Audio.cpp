#include "engine/audio/Audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/data/JsonIO.h"
#include "engine/data/Preferences.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

Audio* gCurrent = nullptr;
// Globals rather than members, so the static setters work before an Audio exists and their values
// outlast it.
AudioListenerPose gListener;
float gMusicVolume = 1;
float gEffectsVolume = 1;
bool gMuted = false;

// A volume that is not a number keeps the old one.
float ClampVolume(float volume, float old) {
  // Infinity also keeps the old value instead of clamping to 1; finite input is clamped, so 1.7
  // gives 1.
  return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : old;
}

// The "audio" section of project.json, read through field reflection like every data file.
struct AudioSection {
  MixerSettings settings;
  // The keys must match those ReadSettings passes to Limit, or its error lines would name the
  // wrong setting.
  void Reflect(FieldVisitor& v) {
    v("channels", settings.channels);
    v("frequency", settings.frequency);
    v("chunkSize", settings.chunkSize);
  }
};

// A setting outside [low, high] keeps its default, with an error line.
void Limit(int& value, int fallback, int low, int high, std::string_view file, std::string_view key) {
  // Both bounds are allowed: 32 channels pass, 31 fall back.
  if (value >= low && value <= high) return;
  Log::Error(JsonWhere(file, "audio", key) + ": expected a whole number from " + std::to_string(low) +
             " to " + std::to_string(high) + "; " + std::to_string(fallback) + " is used");
  value = fallback;
}

// The settings of the "audio" section; a bad section gives the defaults, a bad value its default.
MixerSettings ReadSettings(std::string_view sectionJson, std::string_view file) {
  const MixerSettings defaults;
  // An empty or blank section means no settings were given, so it returns before the parser could
  // report an error.
  if (sectionJson.find_first_not_of(" \t\r\n") == std::string_view::npos) return defaults;
  AudioSection section;
  std::string error;
  if (!ReadJson(sectionJson, section, {.strict = true, .fileName = file, .objectPath = "audio"}, error)) {
    Log::Error(error + "; the default audio settings are used");
    // Returns the separate defaults, not section, so nothing read before the failure is used.
    return defaults;
  }
  MixerSettings& s = section.settings;
  Limit(s.channels, defaults.channels, 32, 512, file, "channels");
  Limit(s.frequency, defaults.frequency, 8000, 192000, file, "frequency");
  Limit(s.chunkSize, defaults.chunkSize, 128, 16384, file, "chunkSize");
  return s;
}

}  // namespace

// previous_ takes the old gCurrent before the body overwrites it; a null backend becomes a silent
// one, because Backend and AfterRoutines dereference backend_ unchecked.
Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)), previous_(gCurrent) {
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
  gCurrent = this;
}

Audio::Audio(std::unique_ptr<AudioBackend> standIn, std::future<Opening> device) : Audio(std::move(standIn)) {
  device_ = std::move(device);
}

Audio::~Audio() {
  // The device's backend is closed here, on the main thread, like every other backend.
  if (device_.valid()) device_.wait();
  device_ = {};
  if (gCurrent == this) gCurrent = previous_;
}

void Audio::TakeDevice() {
  if (!device_.valid() || device_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  Opening opened = device_.get();
  if (!opened.backend) {
    Log::Warning("Audio: no sound device (" + opened.error + "); the game runs without sound");
    return;
  }
  const std::unique_ptr<AudioBackend> old = std::exchange(backend_, std::move(opened.backend));
  AudioSource::ReplayOnCurrentBackend(*old);
}

std::unique_ptr<Audio> Audio::Create(std::string_view sectionJson, bool headless, std::string_view fileName) {
  const MixerSettings settings = ReadSettings(sectionJson, fileName);
  if (headless) {
    Log::Info("Audio: headless run; sounds are recorded, not played");
    return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>());
  }
  // A muted run plays nothing, so the sound device is not opened (nor its thread started).
  if (gMuted) {
    Log::Info("Audio: muted run; the sound device is left closed");
    return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>());
  }
  if (!MixerAudioBackend::MaySoundDeviceExist()) {
    Log::Info("Audio: no sound device on this machine; the game runs without sound");
    return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>());
  }
  // Opening SDL's audio can take a while (and when no device answers, closing it again waits for
  // SDL's device-watching thread), so it happens beside the game's start rather than before it.
  std::future<Opening> device = std::async(std::launch::async, [settings] {
    Opening opened;
    opened.backend = MixerAudioBackend::Open(settings, opened.error);
    MixerAudioBackend::ReleaseThreadData();
    return opened;
  });
  return std::make_unique<Audio>(std::make_unique<SilentAudioBackend>(), std::move(device));
}

SilentAudioBackend* Audio::Silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

void Audio::AfterRoutines(float /*delta*/, float unscaledDelta) {
  TakeDevice();
  backend_->Update(unscaledDelta);
}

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
  // Stored before ApplyVolumeFactors runs, so VolumeFactor already answers with the new volume.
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
  // Preferences are clamped as whole percents before the division: 250 gives 1, -5 gives 0, and an
  // absent key gives 100, so 1.
  return static_cast<float>(std::clamp(Preferences::GetInt(key, 100), 0, 100)) / 100.0f;
}
// Rounds to the nearest percent, where a plain cast would cut down: 0.756 is saved as 76, not 75.
int Percent(float volume) { return static_cast<int>(std::lround(volume * 100.0f)); }
}  // namespace

void Audio::LoadVolumePreferences() {
  gMusicVolume = PercentPreference(kMusicVolumeKey);
  gEffectsVolume = PercentPreference(kEffectsVolumeKey);
  AudioSource::ApplyVolumeFactors();
}

void Audio::SaveVolumePreferences() {
  Preferences::SetInts(
      {{kMusicVolumeKey, Percent(gMusicVolume)}, {kEffectsVolumeKey, Percent(gEffectsVolume)}});
}

float Audio::VolumeFactor(bool music) {
  if (gMuted) return 0;
  return music ? gMusicVolume : gEffectsVolume;
}
const AudioListenerPose& Audio::ListenerPose() { return gListener; }

// With the listener at x 10, rotation 0 and halfWidth 8, a point at x 14 has side 4 and pans 0.5.
// At rotation 90 the right axis points along +y, so a point 4 above the listener pans 0.5 instead.
float Audio::PanOf(Vec3 worldPoint) {
  const AudioListenerPose& l = gListener;
  const float dx = worldPoint.x - l.position.x;
  const float dy = worldPoint.y - l.position.y;
  const float r = l.rotation * std::numbers::pi_v<float> / 180.0f;
  // The offset along the listener's own right axis (cos r, sin r).
  const float side = dx * std::cos(r) + dy * std::sin(r);
  // Centres the sound when no pan can be computed. The negated test also catches a NaN halfWidth,
  // which halfWidth <= 0 would let through, and a zero one, which would divide by zero.
  if (!std::isfinite(side) || !(l.halfWidth > 0)) return 0;
  return std::clamp(side / l.halfWidth, -1.0f, 1.0f);
}

}  // namespace engine
