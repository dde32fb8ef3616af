#pragma once
// What plays sounds: SDL_mixer on a sound device, or the silent backend that records instead.
// AudioSource talks to the backend of the current Audio subsystem; game code never does.
// All calls come from the main thread.
#include <cstdint>

namespace engine {

class AudioClip;

// One playing sound. 0 names nothing; ids are not reused while a backend lives.
using VoiceId = uint32_t;

enum class AudioAction : uint8_t {
  Play,         // a source's own clip, from the start
  PlayOneShot,  // a one-shot on a source; overlaps whatever else plays
  PlayAtPoint,  // a one-shot at a world point, owned by no source
  Stop,         // a playing sound was cut (Stop, a clip change, the source disabled or destroyed)
  ClipChange,   // a source's clip was replaced (the clip may be none)
};

struct PlayRequest {
  AudioAction kind = AudioAction::Play;  // Play, PlayOneShot or PlayAtPoint
  uint32_t sourceId = 0;                 // the AudioSource; 0 for PlayAtPoint
  float volume = 1;                      // 0..1
  float pan = 0;                         // -1 full left, 0 centre, 1 full right
  bool loop = false;
  bool music = false;  // a music source's own clip (Play): long, so a backend may stream it
};

class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  [[nodiscard]] virtual const char* Name() const = 0;
  // Gets an effect's clip ready so its first play does not wait for the file. Optional.
  virtual void Prepare(const AudioClip& /*clip*/) {}
  // Starts the clip. 0, after a log line, when it cannot play (no free channel, unreadable file).
  virtual VoiceId Play(const AudioClip& clip, const PlayRequest& request) = 0;
  // Cuts the voice if it still plays; a finished or unknown voice is ignored.
  virtual void Stop(VoiceId voice) = 0;
  // Cuts every voice that the source started (its clip and its one-shots).
  virtual void StopSource(uint32_t sourceId) = 0;
  [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // A source's clip was replaced (for the record; playing backends ignore it).
  virtual void ClipChanged(uint32_t /*sourceId*/, const AudioClip* /*clip*/) {}
  // Once per frame with the real frame time: sound goes on while game time is stopped.
  virtual void Update(float /*unscaledDelta*/) {}
};

}  // namespace engine
