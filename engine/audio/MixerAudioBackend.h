#pragma once
// Plays through SDL_mixer on the sound device. A music source's clip streams from its file through
// SDL_mixer's one music stream, so only a little of it is in memory at a time; every other sound
// (and music while the stream is taken, or in a format the stream cannot read) is loaded whole once
// and plays on one of a fixed set of mixing channels; a looping source simply loops its channel.
// There are enough channels that rapid shots overlap; when every channel is busy the new sound is
// dropped with one warning.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerLibrary;

struct MixerSettings {
  int channels = 64;      // mixing channels (at least 32)
  int frequency = 48000;  // device sample rate, Hz
  int chunkSize = 1024;   // samples per device buffer: latency against the risk of gaps
};

class MixerAudioBackend final : public AudioBackend {
 public:
  // Loads SDL_mixer (the first time) and opens the sound device. Null, with the reason in `error`,
  // when there is none or SDL_mixer is missing. SDL's "dummy" driver (a machine without sound)
  // counts as none unless `allowDummyDriver` (tests of the mixer path itself).
  [[nodiscard]] static std::unique_ptr<MixerAudioBackend> Open(const MixerSettings& settings,
                                                               std::string& error,
                                                               bool allowDummyDriver = false);
  ~MixerAudioBackend() override;

  // False when this machine plainly has no sound output for SDL to open: no ALSA playback device
  // (/dev/snd/pcm*C*p), no OSS device, no PulseAudio or PipeWire socket and no server or driver
  // named in the environment. Opening SDL's audio there only costs time (its device watcher is
  // waited for when it closes again); when in doubt this says true.
  [[nodiscard]] static bool MaySoundDeviceExist();
  // SDL keeps data of its own (its error text) for each thread that calls it; a thread SDL did not
  // start, that called Open, frees it with this before it ends.
  static void ReleaseThreadData();

  [[nodiscard]] const char* Name() const override { return "SDL_mixer"; }
  void Prepare(const AudioClip& clip) override;
  VoiceId Play(const AudioClip& clip, const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void StopSource(uint32_t sourceId) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;

  [[nodiscard]] int ChannelCount() const { return static_cast<int>(channels_.size()); }

 private:
  explicit MixerAudioBackend(const MixerLibrary& mix) : mix_(mix) {}
  struct Channel {
    VoiceId voice = 0;
    uint32_t sourceId = 0;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  // Starts the clip on the music stream; 0 when the stream cannot read it.
  VoiceId StreamMusic(const AudioClip& clip, const PlayRequest& request);
  void StopMusic();
  [[nodiscard]] int ChannelOf(VoiceId voice) const;

  const MixerLibrary& mix_;
  std::vector<Channel> channels_;
  // Samples by file, loaded once; null marks a file that failed, so it is not retried every shot.
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  // What plays on the music stream: its voice (0: nothing) and source.
  Mix_Music* music_ = nullptr;
  VoiceId musicVoice_ = 0;
  uint32_t musicSource_ = 0;
  VoiceId nextVoice_ = 0;
  bool warnedBusy_ = false;
};

}  // namespace engine
