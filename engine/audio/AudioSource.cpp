/*
 * Turns a source's clip, volume and flags into play requests for whichever backend is current. A
 * source remembers one voice, that of its own clip; one-shots are started and their voice ids
 * dropped, so only a stop by source id reaches them. Live sources sit in a shared list, through
 * which volume changes and a backend swap reach the clips already playing. Stored volumes stay
 * unscaled, and the music or effects factor is multiplied in whenever a volume is handed to the
 * backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// Incremented before use, so the first source gets 1 and 0 stays free for sounds at a point, which
// no source owns.
uint32_t gLastSourceId = 0;
// Every source alive, so a volume change reaches the clips that play now.
std::vector<AudioSource*> gLiveSources;
}  // namespace

AudioSource::AudioSource() : sourceId_(++gLastSourceId), liveIndex_(gLiveSources.size()) {
  gLiveSources.push_back(this);
}

// Removes in constant time by moving the last entry into this slot. With three sources, destroying
// the one at index 0 gives the last one index 0 instead of 2, then drops the tail. The list's
// order is therefore not kept.
AudioSource::~AudioSource() {
  gLiveSources.back()->liveIndex_ = liveIndex_;
  gLiveSources[liveIndex_] = gLiveSources.back();
  gLiveSources.pop_back();
}

void AudioSource::ApplyVolumeFactors() {
  for (AudioSource* source : gLiveSources)
    if (source->voice_) Audio::CurrentBackend().SetVolume(source->voice_, source->Scaled(source->volume_));
}

// Expects the new backend to be current already. Ids from `old` mean nothing there, so each is
// replaced or zeroed; clips restart from the beginning, and one-shots are not replayed.
void AudioSource::ReplayOnCurrentBackend(const AudioBackend& old) {
  for (AudioSource* source : gLiveSources) {
    if (!source->voice_ || !old.IsPlaying(source->voice_) || !source->clip_ || !source->clip_->IsLoaded()) {
      source->voice_ = 0;
      continue;
    }
    source->voice_ = Audio::CurrentBackend().Play(
        *source->clip_, {AudioAction::Play, source->sourceId_, source->Scaled(source->volume_), 0,
                         source->loop_, source->music_});
  }
}

float AudioSource::Scaled(float volume) const { return volume * Audio::VolumeFactor(music_); }

void AudioSource::SetMusic(bool music) {
  music_ = music;
  if (voice_) Audio::CurrentBackend().SetVolume(voice_, Scaled(volume_));
}

void AudioSource::Reflect(FieldVisitor& v) {
  v("clip", clip_);
  v("loop", loop_);
  v("volume", volume_);
  v("playOnAwake", playOnAwake_);
  v("music", music_);
  if (v.IsReading()) volume_ = std::isfinite(volume_) ? std::clamp(volume_, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
  // Setting the same clip again leaves it playing; a different one cuts the voice and waits for a
  // new Play.
  if (clip.Get() == clip_.Get()) return;
  if (voice_) {
    Audio::CurrentBackend().Stop(voice_);
    voice_ = 0;
  }
  clip_ = std::move(clip);
  AudioBackend& backend = Audio::CurrentBackend();
  backend.ClipChanged(sourceId_, clip_.Get());
  // Music streams from its file as it plays: there is nothing to get ready, and its samples
  // decoded whole would take megabytes.
  if (clip_ && clip_->IsLoaded() && !music_) backend.Prepare(*clip_);
}

void AudioSource::SetVolume(float volume) {
  if (!std::isfinite(volume)) {
    Log::Error("AudioSource on '" + GetGameObject().Name() + "': volume must be a finite number");
    return;
  }
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) Audio::CurrentBackend().SetVolume(voice_, Scaled(volume_));
}

bool AudioSource::CanPlay(const char* what) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning(std::string("AudioSource on '") + GetGameObject().Name() + "': " + what +
               " on a disabled source is ignored");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioBackend& backend = Audio::CurrentBackend();
  if (voice_) {
    backend.Stop(voice_);
    voice_ = 0;
  }
  if (!clip_) {
    Log::Warning("AudioSource on '" + GetGameObject().Name() + "': Play without a clip");
    return;
  }
  if (!clip_->IsLoaded()) return;  // its load already logged the reason
  voice_ = backend.Play(*clip_, {AudioAction::Play, sourceId_, Scaled(volume_), 0, loop_, music_});
}

void AudioSource::Stop() {
  if (!voice_) return;
  Audio::CurrentBackend().Stop(voice_);
  voice_ = 0;
}

// A clip that ends by itself leaves voice_ set, so the backend has to be asked as well.
bool AudioSource::IsPlaying() const { return voice_ != 0 && Audio::CurrentBackend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Warning("AudioSource on '" + GetGameObject().Name() + "': PlayOneShot without a clip");
    return;
  }
  if (!clip->IsLoaded()) return;
  // The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.5, played as 1 before
  // the factor.
  const float volume = std::isfinite(volumeScale) ? std::clamp(volume_ * volumeScale, 0.0f, 1.0f) : volume_;
  (void)Audio::CurrentBackend().Play(*clip, {AudioAction::PlayOneShot, sourceId_, Scaled(volume), 0, false});
}

void AudioSource::PlayClipAtPoint(const AudioClip* clip, Vec3 position, float volume) {
  if (!clip) {
    Log::Warning("AudioSource: PlayClipAtPoint without a clip");
    return;
  }
  if (!clip->IsLoaded()) return;
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  (void)Audio::CurrentBackend().Play(
      *clip, {AudioAction::PlayAtPoint, 0, v * Audio::VolumeFactor(false), Audio::PanOf(position), false});
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  // Stopping by source id also cuts the one-shots, which voice_ does not track.
  Audio::CurrentBackend().StopSource(sourceId_);
  voice_ = 0;
}

void AudioSource::OnDestroy() {
  // OnDisable ran already when the source was playing; this covers one destroyed while inactive.
  Audio::CurrentBackend().StopSource(sourceId_);
  voice_ = 0;
}

}  // namespace engine
