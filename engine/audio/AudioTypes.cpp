/*
 * Lets data files create sounds: it registers the source component, the clip asset and a loader
 * that turns a .wav path into a clip.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Assets.h"

namespace engine {

void RegisterAudioTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Component<AudioSource>("AudioSource")
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  r.Asset<AudioClip>("AudioClip");
  // A sound in data is its WAV file: {"asset": "audio/puff.wav"}.
  Assets::RegisterFileType(".wav", "AudioClip", [](std::string_view path, std::string& error) {
    std::shared_ptr<AudioClip> clip = AudioClip::Load(path);
    if (!clip) {
      // Replaces any text already in the caller's string; the null clip is then returned as a null
      // asset.
      error.assign(path);
      error.append(": not a readable WAV file under the assets folder");
    }
    return std::shared_ptr<DataAsset>(std::move(clip));
  });
}

}  // namespace engine
