// The synthesized sounds: loops that join without a click, effects that start and end quietly,
// files the engine reads, and committed files that are what the synthesizer makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Files.h"
#include "tools/synth/Synth.h"

namespace {

int Step(const std::vector<int16_t>& s, size_t i, size_t j) { return std::abs(int{s[j]} - int{s[i]}); }

// The largest jump between neighbours that 999 of 1000 neighbour pairs stay under.
int TypicalLargestStep(const std::vector<int16_t>& s) {
  std::vector<int> steps;
  steps.reserve(s.size());
  for (size_t i = 1; i < s.size(); ++i) steps.push_back(Step(s, i - 1, i));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
  return steps[steps.size() * 999 / 1000];
}

}  // namespace

TEST(SynthTest, MusicLoopsLastTwentyToFortySecondsAndTheSeamIsNoLargerThanAnyOrdinaryStep) {
  for (const synth::Sound& sound : synth::AllSounds()) {
    if (!sound.loops) continue;
    SCOPED_TRACE(sound.file);
    const double seconds = static_cast<double>(sound.samples.size()) / synth::kSampleRate;
    EXPECT_GE(seconds, 20.0);
    EXPECT_LE(seconds, 40.0);
    const int seam = Step(sound.samples, sound.samples.size() - 1, 0);
    EXPECT_LE(seam, TypicalLargestStep(sound.samples));
    // Not silence: the seam test would pass on a flat line.
    EXPECT_GT(*std::max_element(sound.samples.begin(), sound.samples.end()), 8000);
  }
}

TEST(SynthTest, EffectsAreShortAndEndInSilence) {
  for (const synth::Sound& sound : synth::AllSounds()) {
    if (sound.loops) continue;
    SCOPED_TRACE(sound.file);
    EXPECT_LE(sound.samples.size(), static_cast<size_t>(1.5 * synth::kSampleRate));
    EXPECT_LE(std::abs(int{sound.samples.back()}), 64);
    EXPECT_GT(*std::max_element(sound.samples.begin(), sound.samples.end()), 6000);
  }
}

TEST(SynthTest, CommittedFilesAreWhatTheSynthesizerMakesAndTheEngineReadsThem) {
  for (const synth::Sound& sound : synth::AllSounds()) {
    SCOPED_TRACE(sound.file);
    const std::string path = std::string(NOZZLE_SOURCE_AUDIO) + "/" + sound.file;
    const auto committed = engine::Files::ReadAll(path);
    ASSERT_TRUE(committed) << "run nozzle-synth to write " << path;
    const std::string made = synth::EncodeWav(sound.samples);
    ASSERT_EQ(committed->size(), made.size());
    EXPECT_EQ(committed->substr(0, 44), made.substr(0, 44));
    // Another compiler's maths may round a sample the other way: one step apart at most.
    size_t differing = 0;
    for (size_t i = 44; i + 1 < made.size(); i += 2) {
      const auto a = static_cast<int16_t>(static_cast<uint8_t>((*committed)[i]) |
                                          (static_cast<uint8_t>((*committed)[i + 1]) << 8));
      const auto b =
          static_cast<int16_t>(static_cast<uint8_t>(made[i]) | (static_cast<uint8_t>(made[i + 1]) << 8));
      if (a != b) ++differing;
      ASSERT_LE(std::abs(int{a} - int{b}), 1) << "sample " << (i - 44) / 2;
    }
    EXPECT_LT(differing, sound.samples.size() / 100);

    const auto clip = engine::AudioClip::LoadFile(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsLoaded());
    EXPECT_NEAR(clip->Length(), static_cast<double>(sound.samples.size()) / synth::kSampleRate, 0.01);
  }
}

// Where the game's sounds meet: a death with its splash or clang while a puff still rings, a spark
// taken mid-puff, a flag and a spark together, each over every stretch of every tune at the music
// volume the game plays (70 %, GameInstance's music manager). No sample of the mix reaches full
// scale, and each effect peaks below the music as heard.
TEST(SynthTest, SoundsThatMeetStayBelowFullScaleAndEffectsPeakBelowTheMusic) {
  constexpr float kMusicVolume = 0.7f;
  std::map<std::string, std::vector<float>> clips;
  for (const synth::Sound& sound : synth::AllSounds()) {
    std::vector<float>& samples = clips[sound.file];
    for (int16_t s : sound.samples) samples.push_back(static_cast<float>(s) / 32768.0f);
  }
  auto peak = [](const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
  };
  const float musicHeard = kMusicVolume * peak(clips.at("music_shore.wav"));
  for (const char* effect : {"puff.wav", "token.wav", "checkpoint.wav", "death.wav", "splash.wav", "clang.wav",
                             "click.wav"})
    EXPECT_LT(peak(clips.at(effect)), musicHeard) << effect;

  const std::vector<std::vector<std::string>> meetings = {{"death.wav", "splash.wav", "puff.wav"},
                                                          {"death.wav", "clang.wav", "puff.wav"},
                                                          {"token.wav", "puff.wav"},
                                                          {"checkpoint.wav", "token.wav", "puff.wav"}};
  float loudest = 0;
  for (const auto& meeting : meetings) {
    std::vector<float> together;
    for (const std::string& name : meeting) {
      const std::vector<float>& s = clips.at(name);
      together.resize(std::max(together.size(), s.size()), 0.0f);
      for (size_t i = 0; i < s.size(); ++i) together[i] += s[i];
    }
    for (const char* tune : {"music_menu.wav", "music_shore.wav", "music_caves.wav", "music_storm.wav"}) {
      const std::vector<float>& music = clips.at(tune);
      // Every tenth of a second of the loop as the moment they meet.
      for (size_t start = 0; start < music.size(); start += synth::kSampleRate / 10)
        for (size_t i = 0; i < together.size(); ++i)
          loudest = std::max(loudest, std::fabs(together[i] + kMusicVolume * music[(start + i) % music.size()]));
    }
  }
  EXPECT_LT(loudest, 0.99f);
  std::printf("loudest meeting of sounds: %.3f of full scale\n", static_cast<double>(loudest));
}
