#pragma once
// The game's sounds, made from code: looping music per mood and short effects, as 16-bit mono PCM.
// Everything is seeded, so the same build always writes the same files.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 22050;

// Peaks as a share of full scale. The music plays at 70 % volume in the game (about 0.49 of full
// scale); effects sit below it, so the engine's puff, heard on every tap, never shouts over the
// tune, and two or three sounds at once stay clear of full scale.
inline constexpr float kMusicPeak = 0.7f;
inline constexpr float kPuffPeak = 0.22f;
inline constexpr float kChimePeak = 0.27f;
inline constexpr float kDeathPeak = 0.28f;
inline constexpr float kMarkPeak = 0.22f;  // a death's splash or clang, heard with the death sound
inline constexpr float kClickPeak = 0.25f;

struct Sound {
  std::string file;  // name under assets/audio/, e.g. "music_shore.wav"
  std::vector<int16_t> samples;
  bool loops = false;
};

// Music: whole bars, rendered into a ring so every tail that runs past the end wraps to the start;
// the last sample then leads into the first as smoothly as any two neighbours inside the loop.
[[nodiscard]] Sound MenuMusic();
[[nodiscard]] Sound ShoreMusic();
[[nodiscard]] Sound CavesMusic();
[[nodiscard]] Sound StormMusic();

// Effects: short, starting at once, fading to silence.
[[nodiscard]] Sound EnginePuff();
[[nodiscard]] Sound TokenChime();
[[nodiscard]] Sound CheckpointChime();
[[nodiscard]] Sound Death();
// What a death leaves: the sea's splash and the blades' clang.
[[nodiscard]] Sound Splash();
[[nodiscard]] Sound Clang();
[[nodiscard]] Sound ButtonClick();

[[nodiscard]] std::vector<Sound> AllSounds();

// A RIFF/WAVE file of the samples (PCM, 16 bits, mono, kSampleRate).
[[nodiscard]] std::string EncodeWav(const std::vector<int16_t>& samples);

}  // namespace synth
