#pragma once
// A sound emitter on an object: its own clip (music, a loop, a jingle) and any number of
// overlapping one-shots. Sources are not positioned: they play centred. A one-shot at a world point
// (PlayClipAtPoint) is panned by where the point lies from the listener (Audio::SetListenerPose).
//
// Data: {"type": "AudioSource", "clip": {"asset": "audio/theme.wav"}, "loop": true, "volume": 0.8,
//        "playOnAwake": false, "music": true}
// A music source plays at its volume times Audio::MusicVolume(), every other sound at its volume
// times Audio::EffectsVolume().
//
// A source plays only while it is active and enabled: disabling or destroying it cuts everything it
// plays. Playing on a disabled source is refused with a warning. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vec.h"

namespace engine {

class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  void Reflect(FieldVisitor& v) override;

  [[nodiscard]] const AssetRef<AudioClip>& Clip() const { return clip_; }
  // Replacing the clip cuts the source's own playing clip (not its one-shots); setting the same clip
  // again changes nothing. None is allowed.
  void SetClip(AssetRef<AudioClip> clip);
  void SetClip(std::shared_ptr<AudioClip> clip) { SetClip(AssetRef<AudioClip>(std::move(clip))); }

  [[nodiscard]] bool Loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  [[nodiscard]] float Volume() const { return volume_; }
  // 0..1 (clamped); applies to the playing clip at once. Non-finite values are refused.
  void SetVolume(float volume);
  [[nodiscard]] bool IsMusic() const { return music_; }
  void SetMusic(bool music);
  [[nodiscard]] bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Plays the clip from its start, cutting it first if it plays. No clip: a warning, nothing plays.
  void Play();
  // Cuts the clip (one-shots play on).
  void Stop();
  // Whether the source's own clip plays (one-shots do not count).
  [[nodiscard]] bool IsPlaying() const;
  // Plays `clip` once over whatever plays, at Volume() x volumeScale (clamped to 0..1). A null clip
  // is a warning.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1);
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1) {
    PlayOneShot(clip.Get(), volumeScale);
  }

  // Plays `clip` once at a world point, panned from the listener, owned by no source (it plays to
  // its end whatever happens to objects).
  static void PlayClipAtPoint(const AudioClip* clip, Vec3 position, float volume = 1);
  static void PlayClipAtPoint(const AssetRef<AudioClip>& clip, Vec3 position, float volume = 1) {
    PlayClipAtPoint(clip.Get(), position, volume);
  }

  // Names the source in the backend's record; unique in the process, never 0.
  [[nodiscard]] uint32_t SourceId() const { return sourceId_; }

  // Sets the playing clip of every source to its volume times the current factor (Audio calls
  // this when the music or effects volume changes).
  static void ApplyVolumeFactors();
  // The current backend replaced `old` (the sound device opened after the game started): each
  // source whose own clip still plays on `old` plays it again from its start on the current one.
  // One-shots are not carried over.
  static void ReplayOnCurrentBackend(const AudioBackend& old);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] bool CanPlay(const char* what) const;
  [[nodiscard]] float Scaled(float volume) const;

  AssetRef<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool playOnAwake_ = true;
  bool music_ = false;
  uint32_t sourceId_ = 0;
  size_t liveIndex_ = 0;  // place in the list of live sources
  VoiceId voice_ = 0;
};

}  // namespace engine
