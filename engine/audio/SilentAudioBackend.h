#pragma once
// Plays nothing and records what would have been heard, for tests and headless runs. Voices last
// as long as their clip (looping ones until stopped), timed by the frame time Update receives, so
// IsPlaying answers as it would with a sound device.
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioRecord {
  AudioAction action = AudioAction::Play;
  std::string_view clip;  // the clip's Name(), "" for none; valid while the backend lives
  float volume = 0;
  float pan = 0;
  bool looping = false;
  uint32_t sourceId = 0;  // 0 for a one-shot at a point
};

class SilentAudioBackend final : public AudioBackend {
 public:
  // The record stops growing at this many entries (with one warning), so a long headless run
  // cannot fill memory.
  static constexpr size_t kMaxRecords = 1u << 16;

  SilentAudioBackend();

  [[nodiscard]] const char* Name() const override { return "silent"; }
  VoiceId Play(const AudioClip& clip, const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void StopSource(uint32_t sourceId) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void ClipChanged(uint32_t sourceId, const AudioClip* clip) override;
  void Update(float unscaledDelta) override;

  // Every play, stop and clip change so far, oldest first.
  [[nodiscard]] std::span<const AudioRecord> Records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  // Voices that play now.
  [[nodiscard]] size_t PlayingCount() const { return voices_.size(); }
  // The volume of the newest voice the source plays now, or -1 when it plays none.
  [[nodiscard]] float PlayingVolume(uint32_t sourceId) const;

 private:
  struct Voice {
    VoiceId id = 0;
    uint32_t sourceId = 0;
    std::string_view clip;
    double length = 0;  // seconds
    double played = 0;
    float volume = 0;
    float pan = 0;
    bool loop = false;
  };
  std::string_view Intern(std::string_view name);
  void Record(const AudioRecord& record);
  void Cut(size_t index);

  std::vector<Voice> voices_;
  std::vector<AudioRecord> records_;
  std::deque<std::string> names_;  // a deque keeps every name where it is as more are added
  VoiceId nextVoice_ = 0;
  bool warnedFull_ = false;
};

}  // namespace engine
