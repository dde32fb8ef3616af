#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {

// SDL_mixer is loaded when a sound device opens rather than linked: it brings some twenty libraries
// of decoders and synthesisers (FluidSynth with GLib's objects, OpenMP, ModPlug, JACK), which a run
// without sound (muted, headless, no device) would map and relocate at every start for nothing.
struct MixerLibrary {
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_FreeChunk) FreeChunk;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_SetPanning) SetPanning;
  decltype(&::Mix_LoadMUS) LoadMUS;
  decltype(&::Mix_FreeMusic) FreeMusic;
  decltype(&::Mix_PlayMusic) PlayMusic;
  decltype(&::Mix_HaltMusic) HaltMusic;
  decltype(&::Mix_PlayingMusic) PlayingMusic;
  decltype(&::Mix_VolumeMusic) VolumeMusic;
};

namespace {

// The library, loaded on the first call and kept for the rest of the process; null, with the
// reason in `error`, when it is missing or lacks a function.
const MixerLibrary* LoadMixer(std::string& error) {
  static std::string failure;
  static const MixerLibrary* const library = []() -> const MixerLibrary* {
    void* handle = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!handle) {
      failure = SDL_GetError();
      return nullptr;
    }
    static MixerLibrary mix{};
    auto find = [handle](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(handle, name));
      if (!function) failure = SDL_GetError();
    };
    find(mix.OpenAudioDevice, "Mix_OpenAudioDevice");
    find(mix.AllocateChannels, "Mix_AllocateChannels");
    find(mix.CloseAudio, "Mix_CloseAudio");
    find(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(mix.FreeChunk, "Mix_FreeChunk");
    find(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(mix.HaltChannel, "Mix_HaltChannel");
    find(mix.Playing, "Mix_Playing");
    find(mix.Volume, "Mix_Volume");
    find(mix.SetPanning, "Mix_SetPanning");
    find(mix.LoadMUS, "Mix_LoadMUS");
    find(mix.FreeMusic, "Mix_FreeMusic");
    find(mix.PlayMusic, "Mix_PlayMusic");
    find(mix.HaltMusic, "Mix_HaltMusic");
    find(mix.PlayingMusic, "Mix_PlayingMusic");
    find(mix.VolumeMusic, "Mix_VolumeMusic");
    return failure.empty() ? &mix : nullptr;
  }();
  if (!library) error = "SDL_mixer could not be loaded: " + failure;
  return library;
}

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * static_cast<float>(MIX_MAX_VOLUME)));
}

// Balance rather than constant power: a centred sound keeps its full volume on both sides and a
// panned one fades out on the far side only.
void ApplyPan(const MixerLibrary& mix, int channel, float pan) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
  const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
  mix.SetPanning(channel, left, right);  // 255, 255 removes the effect from the channel
}

void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*format*/, ...) {}

// Without a sound card libasound prints a dozen lines of its own on stderr while SDL tries its
// ALSA driver; our one log line says the same. SDL loads the library itself, so the handler is set
// through the same library found by name, which needs no ALSA headers; a system without ALSA has
// nothing to quieten. The library stays loaded, as the handler must outlive every ALSA call.
void QuietenAlsa() {
  static const bool done = [] {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    void* alsa = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return false;
    auto* set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    return set && set(&IgnoreAlsaError) == 0;
  }();
  (void)done;
}

}  // namespace

bool MixerAudioBackend::MaySoundDeviceExist() {
  for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "AUDIODEV"})
    if (const char* value = std::getenv(name); value && *value) return true;
  std::error_code ec;
  if (std::filesystem::exists("/dev/dsp", ec)) return true;
  for (std::filesystem::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("pcm") && name.ends_with("p")) return true;  // a playback device
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
        std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  return false;
}

void MixerAudioBackend::ReleaseThreadData() { SDL_TLSCleanup(); }

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const MixerSettings& settings, std::string& error,
                                                           bool allowDummyDriver) {
  const MixerLibrary* mix = LoadMixer(error);
  if (!mix) return nullptr;
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  const std::string_view driverName = driver ? driver : "";
  if (!allowDummyDriver && (driverName == "dummy" || driverName == "disk")) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    error = "SDL's audio driver is \"" + std::string(driverName) + "\"";
    return nullptr;
  }
  if (mix->OpenAudioDevice(settings.frequency, MIX_DEFAULT_FORMAT, 2, settings.chunkSize, nullptr,
                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend(*mix));
  const int channels = mix->AllocateChannels(std::max(32, settings.channels));
  backend->channels_.resize(static_cast<size_t>(std::max(channels, 0)));
  return backend;
}

MixerAudioBackend::~MixerAudioBackend() {
  StopMusic();
  mix_.HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) mix_.FreeChunk(chunk);
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.FilePath()); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = mix_.LoadWAV_RW(SDL_RWFromFile(clip.FilePath().c_str(), "rb"), 1);
  if (!chunk) Log::Error("Audio: cannot load " + clip.Name() + ": " + Mix_GetError());
  chunks_.emplace(clip.FilePath(), chunk);
  return chunk;
}

void MixerAudioBackend::Prepare(const AudioClip& clip) {
  if (clip.IsLoaded()) (void)ChunkFor(clip);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].voice == voice) return static_cast<int>(c);
  return -1;
}

VoiceId MixerAudioBackend::StreamMusic(const AudioClip& clip, const PlayRequest& request) {
  StopMusic();
  music_ = mix_.LoadMUS(clip.FilePath().c_str());
  if (!music_) return 0;
  // The stream's volume is set before it starts, so its first samples already have it.
  mix_.VolumeMusic(MixVolume(request.volume));
  if (mix_.PlayMusic(music_, request.loop ? -1 : 1) != 0) {
    StopMusic();
    return 0;
  }
  musicVoice_ = ++nextVoice_;
  musicSource_ = request.sourceId;
  return musicVoice_;
}

void MixerAudioBackend::StopMusic() {
  if (music_) {
    mix_.HaltMusic();
    mix_.FreeMusic(music_);
    music_ = nullptr;
  }
  musicVoice_ = 0;
  musicSource_ = 0;
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, const PlayRequest& request) {
  if (request.music && request.kind == AudioAction::Play && !(musicVoice_ && mix_.PlayingMusic()))
    if (const VoiceId voice = StreamMusic(clip, request)) return voice;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  int channel = -1;
  for (size_t c = 0; c < channels_.size() && channel < 0; ++c)
    if (!mix_.Playing(static_cast<int>(c))) channel = static_cast<int>(c);
  if (channel < 0) {
    if (!warnedBusy_)
      Log::Warning("Audio: all " + std::to_string(channels_.size()) +
                   " channels are busy; new sounds are dropped");
    warnedBusy_ = true;
    return 0;
  }
  // Volume and pan are set before the channel starts, so its first samples already have them.
  mix_.Volume(channel, MixVolume(request.volume));
  ApplyPan(mix_, channel, request.pan);
  if (mix_.PlayChannelTimed(channel, chunk, request.loop ? -1 : 0, -1) < 0) {
    Log::Warning("Audio: cannot play " + clip.Name() + ": " + Mix_GetError());
    return 0;
  }
  channels_[static_cast<size_t>(channel)] = {++nextVoice_, request.sourceId};
  return nextVoice_;
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (voice != 0 && voice == musicVoice_) {
    StopMusic();
    return;
  }
  const int c = ChannelOf(voice);
  if (c < 0) return;
  mix_.HaltChannel(c);
  channels_[static_cast<size_t>(c)] = {};
}

void MixerAudioBackend::StopSource(uint32_t sourceId) {
  if (sourceId == 0) return;
  if (sourceId == musicSource_) StopMusic();
  for (size_t c = 0; c < channels_.size(); ++c) {
    if (channels_[c].sourceId != sourceId) continue;
    mix_.HaltChannel(static_cast<int>(c));
    channels_[c] = {};
  }
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
  if (voice != 0 && voice == musicVoice_) return mix_.PlayingMusic() != 0;
  const int c = ChannelOf(voice);
  return c >= 0 && mix_.Playing(c) != 0;
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (voice != 0 && voice == musicVoice_) {
    mix_.VolumeMusic(MixVolume(volume));
    return;
  }
  const int c = ChannelOf(voice);
  if (c >= 0) mix_.Volume(c, MixVolume(volume));
}

}  // namespace engine
