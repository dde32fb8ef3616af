/*
 * Builds each sound by adding tones, noise and kicks into a float Mix, then turning the sum into
 * 16-bit samples. Songs go through RenderSong, which lays out pads, bass, arpeggio and drums bar
 * by bar in a ring buffer; effects use a plain buffer that drops whatever runs past its end. Extra
 * layers such as surf must be added before Music or Effect calls Finish, since clipping and peak
 * scaling work on the whole sum. Noise generators are local and have fixed seeds, so the order of
 * draws from each is part of the sound.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace synth {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small deterministic noise source (xorshift32), so noise is the same on every run.
class Noise {
 public:
  // Zero is replaced because xorshift never leaves a zero state and would return the same value
  // forever.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The low 24 bits, 0 to 0xFFFFFF, map to about -1 to 1.
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
  }

 private:
  uint32_t state_;
};

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz.
float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

enum class Voice { Sine, Pluck, Pad, Bass, Bell };

// A float buffer that sounds are mixed into. In a ring, writes past the end wrap to the start.
class Mix {
 public:
  Mix(size_t length, bool ring) : data_(length, 0.0f), ring_(ring) {}

  void Add(size_t index, float value) {
    if (ring_) {
      // The modulo needs a buffer that is not empty.
      data_[index % data_.size()] += value;
    } else if (index < data_.size()) {
      data_[index] += value;
    }
  }

  // One tone: attack, then an exponential decay shaped per voice.
  void Tone(double startSeconds, float frequency, float seconds, Voice voice, float gain) {
    const auto start = static_cast<size_t>(startSeconds * kSampleRate);
    const auto count = static_cast<size_t>(seconds * kSampleRate);
    // A pad swells in over a quarter of its length. The other voices take 4 ms, short enough to
    // sound struck yet without a jump at the start.
    const float attack = voice == Voice::Pad ? 0.25f * seconds : 0.004f;
    // The decay is a time constant, not a length. A 2 s pad rises for 0.5 s and then decays with a
    // constant of 1 s, so it is still at about 0.22 at its end and relies on the fade below.
    const float decay = voice == Voice::Pad    ? seconds * 0.5f
                        : voice == Voice::Bell ? seconds * 0.35f
                                               : seconds * 0.25f;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
      // The last few milliseconds fade to zero, so no tone ends on a step.
      const float tail = static_cast<float>(count - i) / kSampleRate;
      if (tail < 0.01f) env *= tail / 0.01f;
      const float phase = kTwoPi * frequency * t;
      float s = 0;
      switch (voice) {
        case Voice::Sine:
          s = std::sin(phase);
          break;
        case Voice::Pluck:
          // The overtones die faster than the fundamental, so the note starts bright and mellows.
          s = std::sin(phase) + 0.5f * std::sin(2 * phase) * std::exp(-t * 8) +
              0.25f * std::sin(3 * phase) * std::exp(-t * 12);
          break;
        case Voice::Pad:
          // The slightly detuned partials drift against the others and beat slowly: at 440 Hz the
          // 1.004 partial lies 1.76 Hz higher, which gives about 1.8 beats a second.
          s = std::sin(phase) + 0.3f * std::sin(phase * 1.004f) + 0.2f * std::sin(2 * phase * 0.998f);
          break;
        case Voice::Bass:
          // asin(sin) folds the phase into straight ramps between -pi/2 and pi/2, and the factor
          // 2/pi scales them to -1..1.
          s = 2.0f / 3.14159265f * std::asin(std::sin(phase));
          break;  // triangle
        case Voice::Bell:
          // The 2.76 ratio is not a whole number, so the overtone is inharmonic, as in struck
          // metal.
          s = std::sin(phase) + 0.4f * std::sin(2.76f * phase) * std::exp(-t * 4);
          break;
      }
      Add(start + i, gain * env * s);
    }
  }

  // Filtered noise with an exponential decay: hats, surf, rain, puffs.
  void NoiseBurst(double startSeconds, float seconds, float gain, float brightness, Noise& noise) {
    const auto start = static_cast<size_t>(startSeconds * kSampleRate);
    const auto count = static_cast<size_t>(seconds * kSampleRate);
    float low = 0;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      const float n = noise.Next();
      // One-pole low-pass filter: each sample moves `low` by the share `brightness` towards the
      // new noise value. At 1 the noise passes unchanged, while values near 0 leave a quiet, dull
      // rumble.
      low += brightness * (n - low);
      float env = std::exp(-t / (seconds * 0.25f));
      const float tail = static_cast<float>(count - i) / kSampleRate;
      if (tail < 0.01f) env *= tail / 0.01f;
      Add(start + i, gain * env * low);
    }
  }

  // A kick: a sine falling in pitch.
  void Kick(double startSeconds, float gain) {
    const auto start = static_cast<size_t>(startSeconds * kSampleRate);
    const auto count = static_cast<size_t>(0.25f * kSampleRate);
    float phase = 0;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      // The phase is summed step by step because the pitch changes; multiplying the current
      // frequency by t would give the wrong pitch. It falls from 140 Hz towards 50 Hz and is near
      // 54 Hz after 0.1 s.
      phase += kTwoPi * (50.0f + 90.0f * std::exp(-t * 30)) / kSampleRate;
      float env = std::exp(-t * 14);
      // The envelope is still at about 0.03 after 0.25 s, so the last 200 samples ramp down to
      // avoid a click.
      if (count - i < 200) env *= static_cast<float>(count - i) / 200.0f;
      Add(start + i, gain * env * std::sin(phase));
    }
  }

  // Slow swell of noise whose loudness follows a sine with a whole number of periods per loop,
  // so it is as loud at the end as at the start (surf, wind).
  void Swell(float gain, float brightness, int periods, Noise& noise) {
    float low = 0;
    const auto n = static_cast<double>(data_.size());
    for (size_t i = 0; i < data_.size(); ++i) {
      low += brightness * (noise.Next() - low);
      const double phase = static_cast<double>(kTwoPi) * periods * static_cast<double>(i) / n;
      // Runs from 0 up to 1 and back in each period. It is 0 at the loop's seam, which hides that
      // the noise itself does not join up there. Squaring it below makes the quiet stretches
      // longer.
      const float loud = 0.5f - 0.5f * static_cast<float>(std::cos(phase));
      data_[i] += gain * loud * loud * low;
    }
  }

  // Soft-clips, scales the peak to `peak` and rounds to 16 bits.
  [[nodiscard]] std::vector<int16_t> Finish(float peak) const {
    std::vector<float> shaped(data_.size());
    // The tiny floor keeps the division below defined for a silent buffer, which then comes out as
    // zeros.
    float largest = 1e-9f;
    for (size_t i = 0; i < data_.size(); ++i) {
      // Presses loud sums below 1 while leaving quiet ones almost unchanged: 2.0 becomes about
      // 0.96 and 0.1 stays near 0.1.
      shaped[i] = std::tanh(data_[i]);
      largest = std::max(largest, std::fabs(shaped[i]));
    }
    std::vector<int16_t> out(data_.size());
    // Scales up as well as down, so the gains within a mix set only the balance and the amount of
    // clipping. With a peak of 0.7 the largest sample lands on 22937.
    const float scale = peak * 32767.0f / largest;
    for (size_t i = 0; i < data_.size(); ++i)
      out[i] = static_cast<int16_t>(std::lround(std::clamp(shaped[i] * scale, -32767.0f, 32767.0f)));
    return out;
  }

 private:
  std::vector<float> data_;
  bool ring_;
};

// One mood: a chord per bar (root and intervals in semitones), a tempo and which parts play.
struct Song {
  int bpm;
  int beatsPerBar;
  std::vector<std::vector<int>> chords;  // MIDI notes of each bar's chord, lowest first
  bool arpeggio;
  bool drums;
  float padGain;
};

// At 80 bpm a beat is 16537.5 samples and is rounded to 16538.
double BeatSeconds(const Song& song) {
  // Rounded to whole samples, so bars land on samples and the loop length is exact.
  const double samples = std::round(60.0 * kSampleRate / song.bpm);
  return samples / kSampleRate;
}

// Must round the beat just as BeatSeconds does, or the ring's length would drift from the bars
// laid into it. At 80 bpm, 8 bars of 4 beats give 16538 * 32 = 529216 samples.
size_t LoopSamples(const Song& song) {
  const double beat = std::round(60.0 * kSampleRate / song.bpm);
  return static_cast<size_t>(beat) * static_cast<size_t>(song.beatsPerBar) * song.chords.size();
}

// Every chord needs at least one note, since the bass takes its front and the arpeggio divides by
// its size. The result is unfinished, so callers can still add layers.
Mix RenderSong(const Song& song, uint32_t seed) {
  Mix mix(LoopSamples(song), true);
  Noise noise(seed);
  const double beat = BeatSeconds(song);
  const double bar = beat * song.beatsPerBar;
  for (size_t b = 0; b < song.chords.size(); ++b) {
    const std::vector<int>& chord = song.chords[b];
    const double barStart = bar * static_cast<double>(b);
    // Pads last 1.1 bars so that each chord overlaps the next; the last one wraps into the first
    // bar.
    for (int note : chord)
      mix.Tone(barStart, NoteFrequency(note), static_cast<float>(bar * 1.1), Voice::Pad, song.padGain);
    for (int beatIndex = 0; beatIndex < song.beatsPerBar; ++beatIndex) {
      const double at = barStart + beat * beatIndex;
      // An octave below the chord's lowest note, held for 0.9 of a beat so that repeated notes
      // stay separate.
      mix.Tone(at, NoteFrequency(chord.front() - 12), static_cast<float>(beat * 0.9), Voice::Bass, 0.35f);
      if (song.arpeggio) {
        for (int half = 0; half < 2; ++half) {
          const size_t step = static_cast<size_t>(beatIndex * 2 + half);
          // Climbs the chord, repeats it an octave higher, then starts over. With the extra octave
          // added below, the chord 53, 57, 60 plays 65, 69, 72, 77, 81, 84, 65, 69 over a
          // four-beat bar.
          const int note = chord[step % chord.size()] + 12 * static_cast<int>((step / chord.size()) % 2);
          mix.Tone(at + beat * 0.5 * half, NoteFrequency(note + 12), static_cast<float>(beat * 1.5),
                   Voice::Pluck, 0.16f);
        }
      }
      if (song.drums) {
        // Kicks fall on the first and third beats of a four-beat bar, longer and duller bursts on
        // the second and fourth, and short bright hats halfway through every beat.
        if (beatIndex % 2 == 0) mix.Kick(at, 0.5f);
        mix.NoiseBurst(at + beat * 0.5, 0.08f, 0.12f, 0.9f, noise);
        if (beatIndex % 2 == 1) mix.NoiseBurst(at, 0.18f, 0.22f, 0.5f, noise);
      }
    }
  }
  return mix;
}

Sound Music(std::string file, Mix mix) { return Sound{std::move(file), mix.Finish(kMusicPeak), true}; }

Sound Effect(std::string file, const Mix& mix, float peak) {
  return Sound{std::move(file), mix.Finish(peak), false};
}

}  // namespace

Sound MenuMusic() {
  // F major, unhurried: I - vi - IV - V, twice, with a rising arpeggio (about 26 s).
  Song song{74,
            4,
            {{53, 57, 60},
             {50, 53, 57},
             {58, 62, 65},
             {60, 64, 67},
             {53, 57, 60},
             {50, 53, 57},
             {58, 62, 65},
             {60, 64, 67}},
            true,
            false,
            0.10f};
  return Music("music_menu.wav", RenderSong(song, 11));
}

Sound ShoreMusic() {
  // C major, calm, with surf swelling under it (24 s).
  Song song{80,
            4,
            {{48, 52, 55},
             {45, 48, 52},
             {41, 45, 48},
             {43, 47, 50},
             {48, 52, 55},
             {45, 48, 52},
             {41, 45, 48},
             {43, 47, 50}},
            true,
            false,
            0.12f};
  Mix mix = RenderSong(song, 23);
  Noise surf(5);
  // Four swells over eight bars make one every two bars, about 6 s each.
  mix.Swell(0.25f, 0.05f, 4, surf);
  return Music("music_shore.wav", std::move(mix));
}

Sound CavesMusic() {
  // A minor, slow and low: long pads, sparse bell drips (32 s).
  Song song{60,
            4,
            {{45, 48, 52},
             {41, 45, 48},
             {43, 47, 50},
             {40, 44, 47},
             {45, 48, 52},
             {41, 45, 48},
             {38, 41, 45},
             {40, 44, 47}},
            false,
            false,
            0.16f};
  Mix mix = RenderSong(song, 37);
  Noise drip(9);
  const double loop = static_cast<double>(LoopSamples(song)) / kSampleRate;
  // Next() + 1 lies in 0..2, so drips come about 2.7 to 4.9 s apart, on notes 81 to 87. Each pass
  // draws the note first and then the gap, and swapping the draws would change the tune. A drip
  // near the end rings on into the loop's start.
  for (double at = 1.3; at < loop; at += 2.7 + 1.1 * (drip.Next() + 1)) {
    const int note = 81 + static_cast<int>(std::lround(3 * (drip.Next() + 1)));
    mix.Tone(at, NoteFrequency(note), 1.2f, Voice::Bell, 0.10f);
  }
  return Music("music_caves.wav", std::move(mix));
}

Sound StormMusic() {
  // D minor, driving: kick, hats, snare-like bursts and wind (about 27 s).
  Song song{140,
            4,
            {{50, 53, 57},
             {46, 50, 53},
             {48, 52, 55},
             {45, 49, 52},
             {50, 53, 57},
             {46, 50, 53},
             {43, 46, 50},
             {45, 49, 52},
             {50, 53, 57},
             {46, 50, 53},
             {48, 52, 55},
             {45, 49, 52},
             {50, 53, 57},
             {46, 50, 53},
             {43, 46, 50},
             {45, 49, 52}},
            true,
            true,
            0.09f};
  Mix mix = RenderSong(song, 53);
  Noise wind(13);
  // Three gusts over a loop of about 27 s, so each lasts about 9 s.
  mix.Swell(0.2f, 0.02f, 3, wind);
  return Music("music_storm.wav", std::move(mix));
}

Sound EnginePuff() {
  // The buffer is as long as the noise burst; the kick, at 0.25 s, ends inside it.
  Mix mix(static_cast<size_t>(0.3 * kSampleRate), false);
  Noise noise(71);
  mix.NoiseBurst(0, 0.3f, 1.0f, 0.25f, noise);
  mix.Kick(0, 0.6f);
  return Effect("puff.wav", mix, kPuffPeak);
}

Sound TokenChime() {
  Mix mix(static_cast<size_t>(0.7 * kSampleRate), false);
  mix.Tone(0.0, NoteFrequency(88), 0.35f, Voice::Bell, 0.5f);
  // Seven semitones above the first note, a fifth. It ends at 0.68 s, so its fade fits into the
  // 0.7 s buffer.
  mix.Tone(0.08, NoteFrequency(95), 0.6f, Voice::Bell, 0.5f);
  return Effect("token.wav", mix, kChimePeak);
}

Sound CheckpointChime() {
  Mix mix(static_cast<size_t>(1.2 * kSampleRate), false);
  const int notes[] = {72, 76, 79, 84};
  // Each note of the rising chord starts 0.09 s later and is shorter by the same amount, so all
  // four fade out together at 1.2 s, the buffer's end.
  for (int i = 0; i < 4; ++i)
    mix.Tone(0.09 * i, NoteFrequency(notes[i]), 1.2f - 0.09f * static_cast<float>(i), Voice::Pluck, 0.4f);
  return Effect("checkpoint.wav", mix, kChimePeak);
}

Sound Death() {
  Mix mix(static_cast<size_t>(1.0 * kSampleRate), false);
  const int notes[] = {67, 63, 60, 55};
  // A falling minor chord. The last note starts at 0.48 s and ends at 0.98 s, just inside the
  // buffer.
  for (int i = 0; i < 4; ++i) mix.Tone(0.16 * i, NoteFrequency(notes[i]), 0.5f, Voice::Bass, 0.6f);
  Noise noise(97);
  mix.NoiseBurst(0, 0.5f, 0.3f, 0.1f, noise);
  return Effect("death.wav", mix, kDeathPeak);
}

Sound Splash() {
  Mix mix(static_cast<size_t>(0.9 * kSampleRate), false);
  Noise noise(113);
  // The body of water closing: a bright rush over a low plop, then a few drops falling back.
  mix.NoiseBurst(0, 0.7f, 1.0f, 0.6f, noise);
  mix.NoiseBurst(0.02, 0.35f, 0.6f, 0.15f, noise);
  mix.Kick(0, 0.5f);
  const float drops[] = {1320, 1760, 1480, 1980};
  // These pitches are in Hz, not MIDI notes. The drops start 0.11 s apart from 0.25 s on, and the
  // last is over by 0.64 s.
  for (int i = 0; i < 4; ++i) mix.Tone(0.25 + 0.11 * i, drops[i], 0.06f, Voice::Sine, 0.25f);
  return Effect("splash.wav", mix, kMarkPeak);
}

Sound Clang() {
  Mix mix(static_cast<size_t>(0.8 * kSampleRate), false);
  Noise noise(127);
  // Struck steel: inharmonic partials that ring on, over a short hit of bright noise.
  const float partials[] = {523, 1357, 2215, 3160};
  const float gains[] = {0.5f, 0.35f, 0.25f, 0.15f};
  // Higher partials are both quieter and shorter, from 0.8 s down to 0.44 s, so the ring darkens
  // as it fades.
  for (int i = 0; i < 4; ++i) mix.Tone(0, partials[i], 0.8f - 0.12f * static_cast<float>(i), Voice::Bell, gains[i]);
  mix.NoiseBurst(0, 0.06f, 0.8f, 0.95f, noise);
  return Effect("clang.wav", mix, kMarkPeak);
}

Sound ButtonClick() {
  Mix mix(static_cast<size_t>(0.05 * kSampleRate), false);
  mix.Tone(0, 1800.0f, 0.04f, Voice::Sine, 0.6f);
  return Effect("click.wav", mix, kClickPeak);
}

// Each sound is built from its own buffer and seeds, so adding or reordering entries leaves the
// samples of the others unchanged.
std::vector<Sound> AllSounds() {
  std::vector<Sound> all;
  all.push_back(MenuMusic());
  all.push_back(ShoreMusic());
  all.push_back(CavesMusic());
  all.push_back(StormMusic());
  all.push_back(EnginePuff());
  all.push_back(TokenChime());
  all.push_back(CheckpointChime());
  all.push_back(Death());
  all.push_back(Splash());
  all.push_back(Clang());
  all.push_back(ButtonClick());
  return all;
}

// Writes a 44-byte header and then the samples. Numbers are split into bytes by shifting, lowest
// first, so the output is little-endian on any host.
std::string EncodeWav(const std::vector<int16_t>& samples) {
  auto put32 = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto put16 = [](std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
  };
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  // Bytes per second, at two bytes for each mono sample; the next two fields are the bytes per
  // frame and the bits per sample.
  put32(out, kSampleRate * 2);
  put16(out, 2);
  put16(out, 16);
  out += "data";
  put32(out, dataBytes);
  // The cast keeps the two's complement bits: -2 becomes 0xFFFE and is written as FE FF.
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace synth
