// Clips, sources, one-shots at points, the silent record and the SDL_mixer backend.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Preferences.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

using namespace engine;

namespace {

// One step of simulated time at 60 frames per second. The frame counts in the tests rest on it: a
// 0.1 s clip lasts about 6 frames, a 0.5 s clip about 30.
constexpr float kFrame = 1.0f / 60.0f;

// A folder of test files, removed afterwards.
class TempAssets final {
 public:
  // mkdtemp writes the unique name over the X characters in place, so it needs the string's own
  // writable buffer; root_ takes the finished name afterwards.
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nozzle-audio-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
    std::filesystem::create_directories(root_ + "/audio");
  }
  ~TempAssets() {
    // The overload with an error code reports a failed removal without throwing, which a
    // destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A copy would delete the folder while the other object still uses it.
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;
  [[nodiscard]] const std::string& Root() const { return root_; }

  // A 16-bit mono WAV of `seconds` of a quiet square wave at 22050 Hz.
  std::string WriteWav(const std::string& relative, double seconds) const {
    const uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    // The sign flips every 50 frames, so a full wave takes 100 frames: 220.5 Hz at this rate.
    for (uint32_t i = 0; i < frames; ++i) samples[i] = (i / 50) % 2 ? 2000 : -2000;
    const uint32_t dataBytes = frames * 2;
    std::ofstream out(root_ + "/" + relative, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. RIFF numbers are little-endian, so the
    // files come out right on a little-endian host.
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk with
    // its header and 8 for the data header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, 44100 here; next come the 2 bytes of one frame and the 16 bits of one
    // sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
    return root_ + "/" + relative;
  }
  void WriteText(const std::string& relative, const std::string& text) const {
    std::ofstream(root_ + "/" + relative) << text;
  }

 private:
  std::string root_;
};

// Gives each test a fresh folder, world and silent backend. The silent backend records what it was
// asked to do and counts what is still playing, so the tests can check sound without a device.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets.WriteWav("audio/Shot.wav", 0.1);
    assets.WriteWav("audio/Theme.wav", 0.5);
    // The root has to be set before the loads below, which name the files relative to it.
    Assets::SetRoot(assets.Root());
    shot = AudioClip::Load("audio/Shot.wav");
    theme = AudioClip::Load("audio/Theme.wav");
    ASSERT_TRUE(shot && theme);
    audio = &world.AddSubsystem(std::make_unique<Audio>(std::make_unique<SilentAudioBackend>()));
    // A borrowed pointer: the backend belongs to the Audio subsystem, which the world owns.
    silent = audio->Silent();
    ASSERT_NE(silent, nullptr);
  }
  void TearDown() override {
    // Clips are cached by relative path, and every test uses the same paths in a new folder.
    // Without this, a later test could get a clip whose file is already gone.
    AudioClip::ClearCache();
    Assets::Clear();
  }

  AudioSource& MakeSource(const char* name = "Speaker") {
    auto& source = world.CreateObject(name).AddComponent<AudioSource>();
    return source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
  }
  // Keeps just the kinds of the recorded actions, in order, so a whole sequence can be compared at
  // once.
  std::vector<AudioAction> Actions() const {
    std::vector<AudioAction> out;
    for (const auto& r : silent->Records()) out.push_back(r.action);
    return out;
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the world and
  // the clips that came from it.
  TempAssets assets;
  World world;
  Audio* audio = nullptr;
  SilentAudioBackend* silent = nullptr;
  std::shared_ptr<AudioClip> shot, theme;
};

}  // namespace

TEST_F(AudioTest, ClipsAreLoadedOncePerPathAndKnowTheirLength) {
  // The pointers are compared, not the contents: the second load has to return the very same
  // object.
  EXPECT_EQ(AudioClip::Load("audio/Shot.wav"), shot);
  EXPECT_EQ(shot->Name(), "audio/Shot.wav");
  EXPECT_NEAR(shot->Length(), 0.1f, 1e-4f);
  EXPECT_NEAR(theme->Length(), 0.5f, 1e-4f);

  LogCapture log;
  EXPECT_EQ(AudioClip::Load("audio/Missing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("../outside.wav"), nullptr);
  assets.WriteText("audio/Fake.wav", "not a wave file");
  EXPECT_EQ(AudioClip::Load("audio/Fake.wav"), nullptr);
  // One error for each refused load: the absent file, the path that leaves the root, and the file
  // that is not a WAV.
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "audio/Missing.wav"));
}

// The length comes from the header alone: chunks before the format are skipped (an odd one with
// its pad byte), and a data chunk that claims more than the file holds counts what is there.
TEST_F(AudioTest, AClipsLengthIsReadFromItsHeader) {
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  // declared is the size written in the data chunk's header and held the number of bytes that
  // really follow, so the two can disagree.
  auto wav = [&](const std::string& before, uint16_t channels, uint16_t bits, uint32_t declared,
                 uint32_t held) {
    // Bytes per frame across the channels: 2 for 16-bit mono, 2 for 8-bit stereo, and 0 for the
    // case without channels, which cannot yield a length.
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    std::string body = "WAVE" + before + "fmt " + u32(16) + u16(1) + u16(channels) + u32(8000) +
                       u32(8000u * align) + u16(align) + u16(bits) + "data" + u32(declared) +
                       std::string(held, '\0');
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
  };
  struct Case {
    const char* name;
    std::string bytes;
    float length;  // < 0: refused
  };
  // Length is held bytes over 8000 * align: 16000 / 16000 = 1 s, 8000 / 16000 = 0.5 s, and 4000 /
  // 16000 = 0.25 s where the header claims 16000.
  const Case cases[] = {
      {"plain", wav("", 1, 16, 16000, 16000), 1.0f},
      {"odd chunk first", wav("LIST" + u32(3) + "abc" + std::string(1, '\0'), 2, 8, 8000, 8000), 0.5f},
      {"data cut short", wav("", 1, 16, 16000, 4000), 0.25f},
      {"no channels", wav("", 0, 16, 16000, 16000), -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("audio/") + c.name + ".wav";
    assets.WriteText(path, c.bytes);
    // A new capture for each case, so an error from one cannot satisfy the check of the next.
    LogCapture log;
    const auto clip = AudioClip::Load(path);
    if (c.length < 0) {
      EXPECT_EQ(clip, nullptr);
      EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    } else {
      ASSERT_NE(clip, nullptr);
      EXPECT_NEAR(clip->Length(), c.length, 1e-4f);
    }
  }
}

TEST_F(AudioTest, TwoOverlappingOneShotsAreBothRecordedAndPlayTogether) {
  AudioSource& source = MakeSource();
  source.SetVolume(0.8f);
  source.PlayOneShot(shot.get(), 0.5f);
  // Two frames between the shots leave them overlapping but let them end at different times.
  Frames(2);
  source.PlayOneShot(shot.get(), 1.0f);
  EXPECT_EQ(silent->PlayingCount(), 2u);
  EXPECT_FALSE(source.IsPlaying());  // one-shots are not the source's own clip

  const auto records = silent->Records();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& r : records) {
    EXPECT_EQ(r.action, AudioAction::PlayOneShot);
    EXPECT_EQ(r.clip, "audio/Shot.wav");
    EXPECT_EQ(r.sourceId, source.SourceId());
    EXPECT_FALSE(r.looping);
    EXPECT_EQ(r.pan, 0.0f);
  }
  // The recorded volume is the source's times the shot's: 0.8 * 0.5 = 0.4, then 0.8 * 1.0 = 0.8.
  EXPECT_FLOAT_EQ(records[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(records[1].volume, 0.8f);

  // 0.1 s clips: the first ends two frames before the second.
  Frames(4);
  // The first shot now has 6 frames behind it, its full 0.1 s, and the second only 4; two more
  // frames end that one too.
  EXPECT_EQ(silent->PlayingCount(), 1u);
  Frames(2);
  EXPECT_EQ(silent->PlayingCount(), 0u);
  EXPECT_EQ(silent->Records().size(), 2u);  // ending by itself is no stop
}

TEST_F(AudioTest, SourcePlaysItsClipFromTheStartStopsAndRecordsClipChanges) {
  AudioSource& music = MakeSource("Music");
  music.SetClip(theme);
  music.SetLoop(true);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  // 60 frames make 1 s, twice the length of the theme.
  Frames(60);  // past the clip's length: it loops
  EXPECT_TRUE(music.IsPlaying());

  music.SetClip(theme);  // the same clip: nothing happens
  music.Play();          // restarts: a cut and a new play
  music.SetClip(shot);   // a new clip cuts the old one
  EXPECT_FALSE(music.IsPlaying());
  music.SetLoop(false);
  music.Play();
  // 7 frames are about 0.117 s, safely past the 0.1 s clip; 6 would sit right on its end.
  Frames(7);
  EXPECT_FALSE(music.IsPlaying());  // 0.1 s without loop has ended
  music.Stop();                     // nothing plays: nothing to record
  music.SetClip(nullptr);

  // In order: theme set, played, cut by the restart, played again, cut by the new clip, shot set,
  // shot played, clip cleared. Setting the same clip and stopping a finished one leave no entry.
  EXPECT_EQ(Actions(),
            (std::vector<AudioAction>{AudioAction::ClipChange, AudioAction::Play, AudioAction::Stop,
                                      AudioAction::Play, AudioAction::Stop, AudioAction::ClipChange,
                                      AudioAction::Play, AudioAction::ClipChange}));
  const auto r = silent->Records();
  EXPECT_EQ(r[0].clip, "audio/Theme.wav");
  EXPECT_TRUE(r[1].looping);
  EXPECT_EQ(r[5].clip, "audio/Shot.wav");
  EXPECT_FALSE(r[6].looping);
  EXPECT_EQ(r[7].clip, "");
  EXPECT_EQ(music.Clip().Get(), nullptr);
}

TEST_F(AudioTest, SoundPlaysOnWhileGameTimeIsStopped) {
  AudioSource& source = MakeSource();
  source.SetClip(shot);  // 0.1 s
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  // Scaled time now stands still, so only unscaled time can bring the clip to its end.
  Time::SetTimeScale(0);
  Frames(3);
  EXPECT_TRUE(source.IsPlaying()) << "0.05 s in";
  // 7 frames in all, about 0.117 s, against a clip of 0.1 s.
  Frames(4);
  EXPECT_FALSE(source.IsPlaying()) << "ended by real time while game time stood still";
}

TEST_F(AudioTest, DisablingOrDestroyingASourceCutsEverythingItPlays) {
  AudioSource& a = MakeSource("A");
  a.SetClip(theme);
  a.SetLoop(true);
  a.Play();
  a.PlayOneShot(shot.get());
  AudioSource& b = MakeSource("B");
  b.PlayOneShot(shot.get());
  // Dropping the records of the setup leaves only what disabling causes in the comparison below.
  silent->ClearRecords();

  a.SetEnabled(false);
  EXPECT_EQ(silent->PlayingCount(), 1u);  // b's one-shot
  // Two voices are cut, the looping theme and the one-shot, and each gets its own entry.
  EXPECT_EQ(Actions(), (std::vector<AudioAction>{AudioAction::Stop, AudioAction::Stop}));

  LogCapture log;
  a.Play();  // refused while disabled
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "disabled"));
  EXPECT_EQ(silent->PlayingCount(), 1u);

  // Play on awake: enabling with a clip starts it.
  a.SetEnabled(true);
  EXPECT_TRUE(a.IsPlaying());

  world.Destroy(a.GetGameObject());
  // The destruction is given one frame to take effect. That is short enough for b's 0.1 s one-shot
  // to be still playing.
  Frames(1);
  EXPECT_EQ(silent->PlayingCount(), 1u);
}

TEST_F(AudioTest, OneShotAtAPointIsPannedByItsSideOfTheListener) {
  struct Case {
    AudioListenerPose listener;
    Vec3 point;
    float pan;
  };
  // The pose holds the position, the angle in degrees and the half width. Pan is the offset along
  // the listener's right divided by the half width: (12.5 - 10) / 5 = 0.5. Turned by 90 degrees,
  // right points along +y, so 2 / 4 = 0.5.
  const std::vector<Case> cases = {
      {{{10, 0}, 0, 5}, {5, 0, 0}, -1.0f},     // at the left edge
      {{{10, 0}, 0, 5}, {12.5f, 0, 0}, 0.5f},  // half-way to the right edge
      {{{10, 0}, 0, 5}, {10, 40, 0}, 0.0f},    // straight above: centred
      {{{10, 0}, 0, 5}, {40, 0, 0}, 1.0f},     // beyond the right edge: clamped
      {{{0, 0}, 90, 4}, {0, 2, 0}, 0.5f},      // turned a quarter left: "up" is to its right
      {{{0, 0}, 0, 0}, {3, 0, 0}, 0.0f},       // no width: centred rather than divided by zero
  };
  for (const auto& c : cases) {
    Audio::SetListenerPose(c.listener);
    EXPECT_NEAR(Audio::PanOf(c.point), c.pan, 1e-5f) << c.point.x << "," << c.point.y;
  }

  Audio::SetListenerPose({{0, 0}, 0, 10});
  AudioSource::PlayClipAtPoint(shot.get(), {-5, 0, 0}, 0.7f);
  // Without a volume argument the clip plays at 1.0. The height of 3 does not count: only 5 / 10
  // sets the pan.
  AudioSource::PlayClipAtPoint(shot.get(), {5, 3, 0});
  const auto r = silent->Records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].action, AudioAction::PlayAtPoint);
  // Id 0 stands for no source, since a clip played at a point belongs to none.
  EXPECT_EQ(r[0].sourceId, 0u);
  EXPECT_FLOAT_EQ(r[0].pan, -0.5f);
  EXPECT_FLOAT_EQ(r[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(r[1].pan, 0.5f);
  EXPECT_FLOAT_EQ(r[1].volume, 1.0f);
}

TEST_F(AudioTest, SourceAndClipComeFromData) {
  RegisterAudioTypes();
  // Without a "file" key the descriptor takes the WAV of its own name beside it; the second
  // descriptor names another file.
  assets.WriteText("audio/Theme.json", R"({"version": 1, "type": "AudioClip"})");
  assets.WriteText("audio/Other.json", R"({"version": 1, "type": "AudioClip", "file": "audio/Shot.wav"})");
  const auto themeAsset = Assets::LoadAs<AudioClip>("audio/Theme");
  ASSERT_TRUE(themeAsset);
  EXPECT_TRUE(themeAsset->IsLoaded());
  EXPECT_EQ(themeAsset->Name(), "audio/Theme.wav");
  ASSERT_TRUE(Assets::LoadAs<AudioClip>("audio/Other"));
  EXPECT_NEAR(Assets::LoadAs<AudioClip>("audio/Other")->Length(), 0.1f, 1e-4f);

  std::vector<GameObject*> created;
  std::string error;
  ASSERT_TRUE(SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [{"name": "Music", "components": [
      {"type": "AudioSource", "clip": {"asset": "audio/Theme"}, "loop": true, "volume": 0.25}]}]})",
                                              "music.json", created, error))
      << error;
  // Building the scene only creates the objects; waking them is what lets play on awake start the
  // clip.
  world.WakeObjects(created);
  auto* source = created[0]->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Clip().Get(), themeAsset.get());
  EXPECT_TRUE(source->Loop());
  EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
  EXPECT_TRUE(source->IsPlaying());  // play on awake by default
  ASSERT_FALSE(silent->Records().empty());
  EXPECT_EQ(silent->Records().back().action, AudioAction::Play);
}

// The frames go on while the sound device opens beside them; this waits for its answer.
void AwaitDevice(Audio& audio) {
  // At most 500 waits of 10 ms, so a device that never answers fails the test after about 5 s
  // instead of hanging it. AfterRoutines is called by hand because no world runs here; it picks up
  // the answer, and the zero times keep playback from advancing.
  for (int i = 0; i < 500 && audio.DeviceOpening(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    audio.AfterRoutines(0, 0);
  }
  ASSERT_FALSE(audio.DeviceOpening()) << "the sound device gave no answer in 5 s";
}

TEST(AudioCreate, HeadlessMutedOrWithoutADeviceIsSilentWithOneLine) {
  {
    LogCapture log;
    // The second argument asks for a headless run, which settles on silence at once, with nothing
    // opening in the background.
    auto audio = Audio::Create("", true);
    EXPECT_NE(audio->Silent(), nullptr);
    EXPECT_FALSE(audio->DeviceOpening());
    EXPECT_EQ(log.Entries().size(), 1u);
  }
  {
    // A muted run does not even try the device (SDL_AUDIODRIVER would have it tried).
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The mute setting is shared by the whole process, so it is on only around the creation and
    // cannot leak into later tests.
    Audio::SetMuted(true);
    LogCapture log;
    auto audio = Audio::Create("", false);
    Audio::SetMuted(false);
    EXPECT_NE(audio->Silent(), nullptr);
    EXPECT_FALSE(audio->DeviceOpening());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "muted"));
  }
  {
    // SDL's dummy driver stands for a machine without a sound card: the game starts silent at
    // once, and stays so once the device has said no, with one line.
    LogCapture log;
    auto audio = Audio::Create(R"({"channels": 40})", false);
    EXPECT_NE(audio->Silent(), nullptr);
    AwaitDevice(*audio);
    EXPECT_NE(audio->Silent(), nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device"));
  }
  // The variable belongs to the process, and later tests would inherit it.
  unsetenv("SDL_AUDIODRIVER");
}

// What the game started before the device was ready goes on there: its sources' own clips play
// again from their start on the device (one-shots are let go); a device that fails keeps them on
// the stand-in.
TEST_F(AudioTest, SourcesPlayingBeforeTheDeviceOpensGoOnThere) {
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens);
    World later;
    // The promise plays the part of the opening thread, so the test decides in which frame the
    // device answers and with what.
    std::promise<Audio::Opening> promise;
    Audio& pending = later.AddSubsystem(
        std::make_unique<Audio>(std::make_unique<SilentAudioBackend>(), promise.get_future()));
    SilentAudioBackend* standIn = pending.Silent();
    auto& music = later.CreateObject("Music").AddComponent<AudioSource>();
    music.SetClip(theme);
    music.SetLoop(true);
    music.Play();
    auto& quiet = later.CreateObject("Quiet").AddComponent<AudioSource>();
    quiet.SetClip(shot);
    quiet.Play();
    // A source that was stopped before the device came must not be started again on it.
    quiet.Stop();
    music.PlayOneShot(shot.get());
    later.RunFrame(kFrame);
    EXPECT_TRUE(pending.DeviceOpening());

    auto device = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* heard = device.get();
    LogCapture log;
    // An opening holds either a backend or null with a reason; the reason turns up in the warning
    // checked below.
    promise.set_value(opens ? Audio::Opening{std::move(device), ""} : Audio::Opening{nullptr, "no card"});
    // The answer is taken up during a frame, not at the moment the promise is fulfilled.
    later.RunFrame(kFrame);
    EXPECT_FALSE(pending.DeviceOpening());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(quiet.IsPlaying());
    if (opens) {
      EXPECT_EQ(&pending.Backend(), heard);
      // Neither the stopped source nor the one-shot may be carried over, so one record is all the
      // new device gets.
      ASSERT_EQ(heard->Records().size(), 1u) << "the looping theme alone";
      EXPECT_EQ(heard->Records()[0].clip, "audio/Theme.wav");
      EXPECT_TRUE(heard->Records()[0].looping);
      music.Stop();
      EXPECT_EQ(heard->PlayingCount(), 0u);
    } else {
      EXPECT_EQ(pending.Silent(), standIn);
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device (no card)"));
    }
  }
}

TEST(AudioCreate, BadSettingsAreReportedLikeEveryDataFile) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A channel count out of range, an unknown key, a wrong type, a fraction where an integer
  // belongs, and a root that is not an object: each has its own message, and none prevents the
  // creation.
  const Case cases[] = {
      {R"({"channels": 8})",
       "project.json: audio: channels: expected a whole number from 32 to 512; 64 is used"},
      {R"({"channels": 64, "volume": 1})", "project.json: audio: volume: unknown key"},
      {R"({"frequency": "high"})", "project.json: audio: frequency: expected an integer, got a string"},
      {R"({"chunkSize": 512.5})", "project.json: audio: chunkSize: expected an integer"},
      {R"([64])", "project.json: audio: expected an object, got an array"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Headless, so no device is opened; the settings are checked all the same.
    auto audio = Audio::Create(c.text, true);
    EXPECT_NE(audio->Silent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.text;
  }
}

// On a machine without a sound card (this one, in CI) ALSA's library would print its own lines on
// the terminal while SDL tries it; only our one log line may say so. With a card nothing prints.
TEST(AudioCreate, AlsaWithoutACardAddsNoChatterOfItsOwn) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  LogCapture log;
  // Capturing starts before the creation and ends after the device has answered, so everything
  // printed during the opening is caught.
  testing::internal::CaptureStderr();
  auto audio = Audio::Create("", false);
  AwaitDevice(*audio);
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
  EXPECT_LE(log.Entries().size(), 1u) << "at most our line that there is no sound device";
  unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioWithoutSubsystem, SourcesFallBackToSilenceWithOneWarning) {
  World world;
  TempAssets assets;
  // LoadFile takes the full path, so this test needs no asset root.
  auto clip = AudioClip::LoadFile(assets.WriteWav("audio/Beep.wav", 0.2));
  ASSERT_TRUE(clip);
  LogCapture log;
  auto& source = world.CreateObject("S").AddComponent<AudioSource>();
  source.SetClip(clip);
  source.Play();
  source.PlayOneShot(clip.get());
  EXPECT_TRUE(source.IsPlaying());
  // Two plays without an Audio subsystem share one warning; it is not repeated for each sound.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

// The real backend on SDL's dummy device: channels mix in a thread that discards the output.
TEST(MixerBackend, OneShotsOverlapOnSeparateChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = MixerAudioBackend::Open({}, error, true);
  if (!mixer) GTEST_SKIP() << "SDL_mixer cannot open the dummy device: " << error;
  EXPECT_GE(mixer->ChannelCount(), 32);

  TempAssets assets;
  // 5 s is long enough that no voice ends by itself while the checks run, so a silent voice means
  // a stop worked.
  auto clip = AudioClip::LoadFile(assets.WriteWav("audio/Long.wav", 5.0));
  ASSERT_TRUE(clip);
  // The request holds the action, source id, volume, pan and looping, in that order. The first two
  // share source 1; the third is source 2.
  const VoiceId a = mixer->Play(*clip, {AudioAction::PlayOneShot, 1, 1.0f, -0.5f, false});
  const VoiceId b = mixer->Play(*clip, {AudioAction::PlayOneShot, 1, 0.5f, 0.5f, false});
  const VoiceId c = mixer->Play(*clip, {AudioAction::Play, 2, 1.0f, 0, true});
  // A voice id of 0 means that nothing was started.
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));

  mixer->Stop(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));
  // Stops by source rather than by voice: b goes, while c plays on because it belongs to source 2.
  mixer->StopSource(1);
  EXPECT_FALSE(mixer->IsPlaying(b));
  EXPECT_TRUE(mixer->IsPlaying(c));

  LogCapture log;
  auto missing = std::make_shared<AudioClip>();  // never loaded: no file behind it
  EXPECT_EQ(mixer->Play(*missing, {}), 0u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// Music streams through SDL_mixer's one music stream instead of being loaded whole onto a channel;
// a second music source while the stream is taken plays on a channel, as before.
TEST(MixerBackend, MusicStreamsAndASecondMusicTakesAChannel) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = MixerAudioBackend::Open({}, error, true);
  if (!mixer) GTEST_SKIP() << "SDL_mixer cannot open the dummy device: " << error;
  TempAssets assets;
  auto clip = AudioClip::LoadFile(assets.WriteWav("audio/Theme.wav", 5.0));
  ASSERT_TRUE(clip);

  // The last field marks the sound as music, which makes it a candidate for the stream.
  const VoiceId theme = mixer->Play(*clip, {AudioAction::Play, 1, 0.5f, 0, true, true});
  ASSERT_NE(theme, 0u);
  EXPECT_TRUE(mixer->IsPlaying(theme));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  // With -1 the call counts all busy channels; 0 shows that the music really plays on the stream.
  EXPECT_EQ(Mix_Playing(-1), 0);
  // Passing -1 reads the volume without changing it. SDL_mixer's full volume is 128, so 0.5 gives
  // 64 and the 0.25 below gives 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  mixer->SetVolume(theme, 0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);

  const VoiceId other = mixer->Play(*clip, {AudioAction::Play, 2, 1.0f, 0, true, true});
  ASSERT_NE(other, 0u);
  // The stream is taken, so the second music shows up as one busy channel and the first plays on
  // undisturbed.
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(mixer->IsPlaying(theme));

  mixer->StopSource(1);
  EXPECT_FALSE(mixer->IsPlaying(theme));
  // Stopping source 1 must free the stream and leave the channel of source 2 alone.
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_TRUE(mixer->IsPlaying(other));
  // The stream is free again: the next music takes it.
  const VoiceId again = mixer->Play(*clip, {AudioAction::Play, 3, 1.0f, 0, false, true});
  EXPECT_TRUE(mixer->IsPlaying(again));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  mixer->Stop(again);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(AudioTest, ASoundInDataIsItsWavFileWithNoDescriptor) {
  RegisterAudioTypes();
  std::vector<GameObject*> created;
  std::string error;
  ASSERT_TRUE(SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [{"name": "Puff", "components": [
      {"type": "AudioSource", "clip": {"asset": "audio/Shot.wav"}, "playOnAwake": false}]}]})",
                                              "puff.json", created, error))
      << error;
  auto* source = created[0]->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  // The same shared clip that code loading the file gets.
  EXPECT_EQ(source->Clip().Get(), shot.get());
  EXPECT_EQ(shot->AssetPath(), "audio/Shot.wav");
  EXPECT_EQ(shot->TypeName(), "AudioClip");

  // Emptied first, so that the last check shows the failed build added no objects.
  created.clear();
  LogCapture log;
  EXPECT_FALSE(SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [{"name": "Puff", "components": [
      {"type": "AudioSource", "clip": {"asset": "audio/Missing.wav"}}]}]})",
                                               "missing.json", created, error));
  EXPECT_NE(error.find("audio/Missing.wav"), std::string::npos) << error;
  EXPECT_TRUE(created.empty());
}

TEST_F(AudioTest, MusicAndEffectsVolumesScaleWhatPlaysAndMuteSilencesBoth) {
  AudioSource& music = MakeSource("Music");
  // Marks the source as music, so the music volume scales it; the other source keeps the default
  // and follows the effects volume.
  music.SetMusic(true);
  music.SetClip(theme);
  music.SetVolume(0.8f);
  AudioSource& effects = MakeSource("Engine");
  effects.SetClip(shot);
  effects.SetLoop(true);
  music.Play();
  effects.Play();
  EXPECT_FLOAT_EQ(silent->PlayingVolume(music.SourceId()), 0.8f);

  Audio::SetMusicVolume(0.5f);
  // 0.8 of its own times 0.5 for music is 0.4. The effects source stays at 1.0, so the two volumes
  // are independent.
  EXPECT_FLOAT_EQ(silent->PlayingVolume(music.SourceId()), 0.4f);  // the playing clip, at once
  EXPECT_FLOAT_EQ(silent->PlayingVolume(effects.SourceId()), 1.0f);
  Audio::SetEffectsVolume(0.25f);
  EXPECT_FLOAT_EQ(silent->PlayingVolume(effects.SourceId()), 0.25f);
  AudioSource::PlayClipAtPoint(shot.get(), {0, 0, 0});
  // A clip played at a point counts as an effect: 1.0 * 0.25.
  EXPECT_FLOAT_EQ(silent->Records().back().volume, 0.25f);

  Audio::SetMuted(true);
  EXPECT_FLOAT_EQ(silent->PlayingVolume(music.SourceId()), 0.0f);
  EXPECT_FLOAT_EQ(silent->PlayingVolume(effects.SourceId()), 0.0f);
  // Playing while muted is still carried out and recorded, only with volume 0.
  effects.Play();
  EXPECT_FLOAT_EQ(silent->Records().back().volume, 0.0f);
  Audio::SetMuted(false);
  // Muting leaves the stored volumes as they were, so 0.8 * 0.5 comes back.
  EXPECT_FLOAT_EQ(silent->PlayingVolume(music.SourceId()), 0.4f);

  // Out-of-range and non-finite volumes are clamped or ignored, never passed on.
  Audio::SetMusicVolume(7.0f);
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 1.0f);
  Audio::SetMusicVolume(0.3f);
  // Not-a-number cannot be clamped to a range, so it is ignored and the previous 0.3 stays.
  Audio::SetMusicVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.3f);
  // The volumes outlive this test's world, so the effects volume is put back to full.
  Audio::SetEffectsVolume(1.0f);
}

TEST(AudioVolumes, AreKeptInThePreferencesAsPercents) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nozzle-prefs-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  // Points the preferences at an empty temporary folder, which keeps the test away from the ones
  // of whoever runs it.
  Paths::SetPersistentDataPath(pattern);
  Preferences::Reload();
  Audio::LoadVolumePreferences();
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 1.0f);  // nothing stored yet
  Audio::SetMusicVolume(0.35f);
  Audio::SetEffectsVolume(0.6f);
  Audio::SaveVolumePreferences();
  // Changes the value in memory after saving, so reading 0.35 later proves that it came from the
  // stored file.
  Audio::SetMusicVolume(1.0f);
  Preferences::Reload();
  Audio::LoadVolumePreferences();
  EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.35f);
  EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.6f);
  // Stored as a whole number of percent: 0.35 becomes 35.
  EXPECT_EQ(Preferences::GetInt("MusicVolume"), 35);
  std::filesystem::remove_all(pattern);
}
