/*
 * Keeps two lists: the voices playing now and a log of what happened. Play logs a sound and adds
 * its voice, Update ages the voices by frame time and drops finished ones, and Cut logs a stop
 * before removing a voice. A sound that runs out by itself therefore leaves no stop record. Clip
 * names in both lists are views into names_.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {

SilentAudioBackend::SilentAudioBackend() {
  voices_.reserve(64);
  records_.reserve(1024);
}

std::string_view SilentAudioBackend::Intern(std::string_view name) {
  // A linear search, so each distinct name is stored once and repeated plays add no strings.
  for (const auto& n : names_)
    if (n == name) return n;
  return names_.emplace_back(name);
}

void SilentAudioBackend::Record(const AudioRecord& record) {
  // ClearRecords makes room again, but the warning is not repeated.
  if (records_.size() >= kMaxRecords) {
    if (!warnedFull_)
      Log::Warning("Audio: the silent backend's record is full; later sounds are not recorded");
    warnedFull_ = true;
    return;
  }
  records_.push_back(record);
}

VoiceId SilentAudioBackend::Play(const AudioClip& clip, const PlayRequest& request) {
  const std::string_view name = Intern(clip.Name());
  Record({request.kind, name, request.volume, request.pan, request.loop, request.sourceId});
  const VoiceId id = ++nextVoice_;
  // A clip of no length is over at once, unless it loops (then it "plays" silence until stopped).
  if (clip.Length() > 0 || request.loop)
    voices_.push_back(
        {id, request.sourceId, name, clip.Length(), 0, request.volume, request.pan, request.loop});
  // The id is returned even when no voice was added; IsPlaying then answers false for it.
  return id;
}

void SilentAudioBackend::Cut(size_t index) {
  const Voice& v = voices_[index];
  // Logged first, since v refers into the vector and the erase would invalidate it.
  Record({AudioAction::Stop, v.clip, v.volume, v.pan, v.loop, v.sourceId});
  voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SilentAudioBackend::Stop(VoiceId voice) {
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].id == voice) {
      Cut(i);
      return;
    }
  }
}

void SilentAudioBackend::StopSource(uint32_t sourceId) {
  if (sourceId == 0) return;
  for (size_t i = 0; i < voices_.size();) {
    if (voices_[i].sourceId == sourceId) {
      // Cut shifts the next voice into slot i, so i stays put; advancing would skip that voice.
      Cut(i);
    } else {
      ++i;
    }
  }
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
  return voice != 0 &&
         std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void SilentAudioBackend::ClipChanged(uint32_t sourceId, const AudioClip* clip) {
  Record({AudioAction::ClipChange, clip ? Intern(clip->Name()) : std::string_view{}, 0, 0, false, sourceId});
}

void SilentAudioBackend::Update(float unscaledDelta) {
  // Frame times are floats: six frames of 1/60 s fall a hair either side of 0.1 s. A sound counts
  // as over within a microsecond of its end.
  for (auto& v : voices_) v.played += unscaledDelta;
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.played + 1e-6 >= v.length; });
}

float SilentAudioBackend::PlayingVolume(uint32_t sourceId) const {
  // New voices are appended, so walking backwards meets the newest first.
  for (auto it = voices_.rbegin(); it != voices_.rend(); ++it)
    if (it->sourceId == sourceId) return it->volume;
  return -1;
}

}  // namespace engine
