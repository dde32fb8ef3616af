#pragma once

namespace engine {
// Registers what data files create from this module: the AudioSource component (with Play and Stop
// bindable) and the AudioClip asset.
void RegisterAudioTypes();
}  // namespace engine
