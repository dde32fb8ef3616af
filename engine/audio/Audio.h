#pragma once
// The audio subsystem: owns the backend that AudioSource plays through and the listener pose that
// pans one-shots at world points. Make one per run with Create (SDL_mixer, or silent when headless
// or without a sound device) and add it to the World; tests may hand it a backend of their own.
// Main thread only.
#include <future>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListenerPose.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Vec.h"

namespace engine {

class SilentAudioBackend;

class Audio final : public Subsystem {
 public:
  explicit Audio(std::unique_ptr<AudioBackend> backend);
  // Plays through `standIn` until `device` is ready, then through the device's backend (a null one,
  // with the reason in `error`, leaves the stand-in in place): what the game's sources play on the
  // stand-in then plays again on the device (AudioSource::ReplayOnCurrentBackend). Checked once
  // per frame; the destructor waits for `device`.
  struct Opening {
    std::unique_ptr<AudioBackend> backend;
    std::string error;
  };
  Audio(std::unique_ptr<AudioBackend> standIn, std::future<Opening> device);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The subsystem for a run. `sectionJson` is project.json's "audio" section ("" for defaults):
  // {"channels": 64, "frequency": 48000, "chunkSize": 1024}. Headless runs and muted runs (SetMuted
  // before this call) get the silent backend and one information line; a bad section is an error
  // line and the defaults. Otherwise the sound device opens on a thread of its own, so the first
  // frames need not wait for it: they play silently, and a run where no device opens stays with
  // the silent backend, with one warning line.
  [[nodiscard]] static std::unique_ptr<Audio> Create(std::string_view sectionJson, bool headless,
                                                     std::string_view fileName = "project.json");

  [[nodiscard]] AudioBackend& Backend() { return *backend_; }
  // True until the sound device given to the constructor is ready (or failed).
  [[nodiscard]] bool DeviceOpening() const { return device_.valid(); }
  // The backend when it is the silent one (tests read its record), else null.
  [[nodiscard]] SilentAudioBackend* Silent();

  // Ages the voices by the real frame time (sound goes on while the game is paused).
  void AfterRoutines(float delta, float unscaledDelta) override;

  // The current Audio (made last and alive), or null.
  [[nodiscard]] static Audio* Current();
  // The backend sources use: the current Audio's. Without an Audio subsystem a process-wide silent
  // backend stands in, after one warning, so sources still behave.
  [[nodiscard]] static AudioBackend& CurrentBackend();

  // The listener; kept across scenes and Audio subsystems.
  static void SetListenerPose(const AudioListenerPose& pose);
  [[nodiscard]] static const AudioListenerPose& ListenerPose();
  // How loud music (sources marked as music) and effects (every other sound) play, 0..1, kept
  // across scenes and Audio subsystems. A change applies at once to the clips that sources play.
  // Muted, both play at 0 whatever their volumes (the volumes are kept for when it ends).
  static void SetMusicVolume(float volume);
  [[nodiscard]] static float MusicVolume();
  static void SetEffectsVolume(float volume);
  [[nodiscard]] static float EffectsVolume();
  static void SetMuted(bool muted);
  [[nodiscard]] static bool Muted();
  // The two volumes as the player set them, kept in the preferences as whole percents under
  // "MusicVolume" and "EffectsVolume" (absent: 100). Load at start-up; save after a change.
  static void LoadVolumePreferences();
  static void SaveVolumePreferences();
  // What a sound's own volume is multiplied by.
  [[nodiscard]] static float VolumeFactor(bool music);

  // Pan of a world point heard from the listener: its sideways offset in the listener's frame over
  // the half width, clamped to -1 (left edge or beyond) .. 1 (right edge or beyond).
  [[nodiscard]] static float PanOf(Vec3 worldPoint);

 private:
  // Takes the device's backend once it is ready.
  void TakeDevice();

  std::unique_ptr<AudioBackend> backend_;
  std::future<Opening> device_;
  Audio* previous_ = nullptr;
};

}  // namespace engine
