#include "app/Program.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "app/Backends.h"
#include "app/FrameStats.h"
#include "app/RegisterAllTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneTextSource.h"
#include "engine/data/StateDump.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/GameInstance.h"
#include "game/core/GameSettings.h"
#include "game/pilot/FlightLog.h"
#include "game/pilot/Pilot.h"
#include "game/player/ControlBindings.h"
#include "game/save/GameSave.h"
#include "game/trial/TimeTrial.h"

using engine::Log;

namespace {

// Headless frames are a fixed 1/60 s, so a run of N frames is the same on every machine.
constexpr float kHeadlessDelta = 1.0f / 60.0f;

volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int) { gStopSignal = 1; }

// FNV-1a, 64 bits: the same text gives the same number on every machine.
uint64_t HashText(const std::string& text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// --verbose or --quiet, else $NOZZLE_LOG, else by the kind of run: a player at a window is not
// shown the information lines a headless check wants to read.
void ChoosePrintLevel(const ProgramOptions& options) {
  const char* named = std::getenv("NOZZLE_LOG");
  const std::optional<engine::LogLevel> fromEnvironment =
      named && named[0] != '\0' ? Log::LevelNamed(named) : std::nullopt;
  engine::LogLevel level = options.headless ? engine::LogLevel::Info : engine::LogLevel::Warning;
  if (options.verbose)
    level = engine::LogLevel::Debug;
  else if (options.quiet)
    level = engine::LogLevel::Error;
  else if (fromEnvironment)
    level = *fromEnvironment;
  Log::SetPrintLevel(level);
  if (named && named[0] != '\0' && !fromEnvironment)
    Log::Warning(std::string("NOZZLE_LOG=") + named + " is not one of debug, info, warning, error; ignored");
}

}  // namespace

Program::Program(ProgramOptions options) : options_(std::move(options)) {}

Program::~Program() = default;

void Program::InstallSignalHandlers() {
  // Ctrl+C or a service stop ends the loop between frames, so nothing is cut off mid-write; a stop
  // during start-up ends the run before its first frame.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // A file-size limit fails the write (EFBIG), which saves report, instead of killing the game.
  std::signal(SIGXFSZ, SIG_IGN);
}

int Program::Run() {
  ChoosePrintLevel(options_);
  if (!SetUpPlatform() || !LoadProject()) return 1;
  std::optional<engine::InputScript> script;
  if (!LoadInputScript(script) || !PrepareRecording()) return 1;
  const uint32_t seed = SeedRandom(script ? &*script : nullptr);
  if (!RegisterAllTypes()) {
    Log::Error("Cannot start: the types above are registered twice");
    return 1;
  }
  engine::Audio::LoadVolumePreferences();
  GameSettings::ApplyLanguage();
  engine::Audio::SetMuted(options_.mute);
  // The settings screen's choice, unless the command line asked for fullscreen anyway.
  options_.fullscreen = options_.fullscreen || GameSettings::Fullscreen();
  // F11 and Alt+Enter change the setting too, so the next start opens as the player left it.
  const engine::EventConnection fullscreenSetting =
      engine::Window::FullscreenChanged().Connect([](bool on) { GameSettings::SetFullscreen(on); });

  int exitCode = 0;
  {
    engine::World world;
    const engine::ProjectSettings& settings = engine::ProjectSettings::Current();
    engine::Time::SetFixedDeltaTime(settings.fixedTimestep);
    engine::Time::SetMaximumDeltaTime(settings.maximumDeltaTime);

    // The editor's panels are laid out as they are drawn, and a click on a row reads that layout:
    // a headless editor draws every frame too.
    if (options_.editor && !options_.scene.empty()) options_.renderAlways = true;
    const BackendState backends = AttachBackends(world, options_, std::move(script), seed);
    // The player's own controls over the project's.
    ControlBindings::Apply();
    // After Input: the pilot reads what the last frame left and presses for the next one.
    Pilot& pilot = world.AddSubsystem(std::make_unique<Pilot>());
    pilot.EnableMenuDemo(!options_.pilot);
    Pilot::Settings demo;
    demo.diveAfterOrder = options_.demoDiveAfter;
    demo.pauseAfterOrder = options_.demoPauseAfter;
    pilot.SetDemoSettings(demo);
    engine::Application::SetHeadless(!backends.window);

    TimeTrial& trial = world.AddSubsystem(std::make_unique<TimeTrial>(NOZZLE_VERSION));
    if (!options_.ghost.empty()) (void)PrepareGhost(trial);
    // Best runs are the player's own (a replayed recording is one): not the pilot's, nor the
    // editor's.
    if (!options_.pilot && !options_.editor)
      trial.KeepBestIn(engine::Paths::PersistentDataPath());
    FlightLog* flightLog =
        options_.pilotTrack.empty() ? nullptr : &world.AddSubsystem(std::make_unique<FlightLog>());
    const bool editing = options_.editor && !options_.scene.empty();
    const std::string scene = options_.scene.empty() ? settings.firstScene : options_.scene;
    if (!options_.headless && !backends.window) {
      // Running on unseen would look like a hang to whoever started it.
      Log::Error(
          "Cannot start: there is no display to open the game's window on; --headless runs without one");
      exitCode = 1;
    } else if (!backends.inputScriptError.empty()) {
      Log::Error("Cannot start: --input " + backends.inputScriptError);
      exitCode = 1;
    } else if (!InstallSceneFile(world)) {
      exitCode = 1;
    } else if (editing) {
      pilot.EnableMenuDemo(false);
      if (!StartEditor(world, backends.window) || !RunFrames(world, backends) || !SaveRecording(world))
        exitCode = 1;
    } else if (!world.LoadSceneNow(scene)) {
      Log::Error("Cannot start: scene \"" + scene + "\" did not load");
      exitCode = 1;
    } else if (!StartRequestedGame()) {
      exitCode = 1;
    } else {
      if (options_.pilot) EngagePilot(pilot);
      if (!RunFrames(world, backends)) exitCode = 1;
      if (!SaveRecording(world)) exitCode = 1;
      if (!WriteGhostTrack(trial)) exitCode = 1;
      if (options_.hash && hash_) std::printf("hash: %016llx\n", static_cast<unsigned long long>(*hash_));
      if (options_.pilot) {
        // The one line of a pilot run; without an end or a stuck spot the run was cut short.
        const std::string line = pilot.Line().empty()
                                     ? "pilot: stopped before the end after " +
                                           std::to_string(static_cast<long>(pilot.GameSeconds())) +
                                           " s of game time, deaths " + std::to_string(pilot.Deaths())
                                     : pilot.Line();
        std::printf("%s\n", line.c_str());
        if (flightLog) {
          flightLog->Finish(line.substr(line.find(": ") + 2), pilot.Result() == Pilot::Outcome::ReachedEnd);
          if (const engine::WriteResult written = flightLog->Write(options_.pilotTrack); !written) {
            Log::Error("Cannot write --pilot-track " + options_.pilotTrack + ": " + written.error);
            exitCode = 1;
          }
        }
        if (pilot.Result() != Pilot::Outcome::ReachedEnd) exitCode = 1;
      }
      std::fflush(stdout);
      // A run asked for a picture fails without one (the renderer has said why).
      const auto* renderer = world.GetSubsystem<engine::Renderer>();
      if (!options_.screenshot.empty() && renderer && renderer->ScreenshotsWritten() == 0) exitCode = 1;
    }
  }
  // A checkpoint's save may still be on its way to the disk: the game ends once it is there.
  engine::BackgroundWriter::Shared().Drain();
  ShutDownBackends();
  return exitCode;
}

uint32_t Program::SeedRandom(const engine::InputScript* script) const {
  // A played script's seed wins: the replay must draw what the recorded run drew.
  std::optional<uint32_t> seed = script ? script->Seed() : std::nullopt;
  const char* from = "from the --input script";
  if (!seed && options_.seed) {
    seed = options_.seed;
    from = "from --seed";
  }
  if (!seed) {
    seed = std::random_device{}();
    from = "from entropy";
  }
  engine::Random::InitState(*seed);
  Log::Info("Random seed " + std::to_string(*seed) + " (" + from + ")");
  return *seed;
}

void Program::EngagePilot(Pilot& pilot) {
  Pilot::Settings settings;
  settings.skipSparks = options_.pilotSkipSparks;
  settings.diveAfterOrder = options_.pilotDiveAfter;
  settings.pauseAfterOrder = options_.pilotPauseAfter;
  pilot.Engage(settings);
  pilot.onFinished = [](Pilot::Outcome) { engine::Application::Quit(); };
}

bool Program::StartRequestedGame() {
  // The pilot alone flies from where the player would: the save's checkpoint when there is one,
  // else a new game.
  if (options_.pilot && !options_.continueGame && !options_.newGame && options_.scene.empty() &&
      GameInstance::HasInstance()) {
    const ::GameSave* save = GameInstance::Instance()->GameSave();
    const bool saved = save && save->CurrentValue() && save->CurrentValue()->HasValidSave();
    if (saved) {
      GameInstance::Instance()->StartSavedGame();
    } else {
      GameInstance::Instance()->StartNewGame();
    }
    return true;
  }
  if (!options_.continueGame && !options_.newGame) return true;
  if (!GameInstance::HasInstance()) {
    Log::Error(std::string("Cannot start: ") + (options_.continueGame ? "--continue" : "--new-game") +
               " needs a game instance in the first scene");
    return false;
  }
  // The level loads at the end of the first frame, as after a press of the menu's button.
  if (options_.continueGame) {
    GameInstance::Instance()->StartSavedGame();
  } else {
    GameInstance::Instance()->StartNewGame();
  }
  return true;
}

bool Program::InstallSceneFile(engine::World& world) const {
  if (options_.sceneFile.empty()) return true;
  std::string error;
  std::optional<std::string> text = engine::Files::ReadAll(options_.sceneFile, error);
  if (!text) {
    Log::Error("Cannot start: --scene-file " + error);
    return false;
  }
  world.SetSceneSource(std::make_unique<engine::SceneTextSource>(options_.scene, std::move(*text), options_.sceneFile));
  return true;
}

bool Program::SetUpPlatform() {
  engine::Application::SetEditor(options_.editor);
  engine::Application::SetHeadless(options_.headless);

  if (!options_.dataDir.empty()) {
    engine::Paths::SetPersistentDataPath(options_.dataDir);
    // An explicit folder that cannot be made would lose every save: refuse to start.
    std::error_code ec;
    if (!std::filesystem::is_directory(engine::Paths::PersistentDataPath(), ec)) {
      Log::Error("Cannot use --data-dir " + options_.dataDir);
      return false;
    }
  }
  if (!LockDataFolder(engine::Paths::PersistentDataPath())) return false;
  CheckDataFolder(engine::Paths::PersistentDataPath());

  const std::string assets = engine::Paths::FindAssetsFolder();
  if (assets.empty()) return false;
  engine::Paths::SetDataPath(assets);
  engine::Assets::SetRoot(assets);
  Log::Info(std::string("nozzle ") + NOZZLE_VERSION + ": assets " + assets + ", saves in " +
            engine::Paths::PersistentDataPath());
  return true;
}

bool Program::LockDataFolder(const std::string& folder) {
  dataFolderLock_ = std::make_unique<engine::FolderLock>(folder, ".nozzle-lock");
  switch (dataFolderLock_->GetState()) {
    case engine::FolderLock::State::Held:
      return true;
    case engine::FolderLock::State::Unavailable:
      Log::Warning("Cannot lock the data folder " + folder + " (" + dataFolderLock_->Detail() +
                   "); another program on it could overwrite this one's saves");
      return true;
    case engine::FolderLock::State::InUse:
      break;
  }
  const std::string message = "Cannot start: the data folder " + folder + " is in use by another nozzle (" +
                              dataFolderLock_->Detail() +
                              "). Close that one first, or give this one another folder with --data-dir.";
  Log::Error(message);
  // Started from the desktop's menu, nobody reads the terminal.
  if (!options_.headless)
    (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Nozzle", message.c_str(), nullptr);
  return false;
}

void Program::CheckDataFolder(const std::string& folder) const {
  // A crash or a kill during a save leaves its temporary file; nothing else here is ours to remove.
  if (dataFolderLock_ && dataFolderLock_->GetState() == engine::FolderLock::State::Held)
    (void)engine::Files::RemoveLeftoverTemporaries(folder);
  // The same write a save does, so a read-only or full folder is known now, not at the first
  // checkpoint; real bytes, a save's worth, since an empty file takes no room on a full disk.
  const std::string probe = engine::Paths::Join(folder, ".nozzle-write-check");
  const engine::WriteResult written = engine::Files::WriteRegularFile(probe, std::string(16384, 'x'));
  if (!written) {
    Log::Warning("Saves and preferences cannot be written in " + folder + " (" + written.error +
                 "); this run keeps its progress in memory only");
    return;
  }
  std::error_code ec;
  std::filesystem::remove(probe, ec);
}

bool Program::LoadProject() {
  const std::string file = engine::Paths::Join(engine::Paths::DataPath(), "project.json");
  std::optional<engine::ProjectSettings> settings = engine::ProjectSettings::Load(file);
  if (!settings) {
    Log::Error("Cannot start: " + file + " is missing or bad");
    return false;
  }
  engine::ProjectSettings::SetCurrent(std::move(*settings));
  return true;
}

bool Program::LoadInputScript(std::optional<engine::InputScript>& script) const {
  if (options_.inputScript.empty()) return true;
  std::string error;
  script = engine::InputScript::Load(options_.inputScript, error);
  if (!script) Log::Error("Cannot start: --input " + error);
  return script.has_value();
}

bool Program::PrepareRecording() const {
  if (options_.record.empty()) return true;
  // Found out now rather than after a whole game, without making the file: a run that fails
  // leaves no empty recording behind.
  const engine::WriteResult written = engine::Files::CheckWritable(options_.record);
  if (!written) Log::Error("Cannot start: --record " + options_.record + ": " + written.error);
  return written.ok;
}

bool Program::SaveRecording(engine::World& world) const {
  if (options_.record.empty()) return true;
  engine::Input* input = world.GetSubsystem<engine::Input>();
  if (!input || !input->Recording()) return false;
  input->FinishRecording();
  // The version it was made by, and the run's chapter splits: a ghost replaying it checks both.
  std::string text = std::string("# nozzle ") + NOZZLE_VERSION + "\n";
  // How the run began, which the script itself cannot say: a replay must begin alike.
  if (options_.newGame) text += "# start --new-game\n";
  if (options_.continueGame) text += "# start --continue\n";
  text += input->Recording()->ToText();
  if (const TimeTrial* trial = TimeTrial::Current())
    for (const GhostTrack::Split& split : trial->Track().splits)
      text += "# split " + std::to_string(split.chapter) + " " + std::to_string(split.t) + " " +
              std::to_string(split.position.x) + " " + std::to_string(split.position.y) + "\n";
  const engine::WriteResult written = engine::Files::WriteRegularFile(options_.record, text);
  if (!written) {
    Log::Error("Cannot write the input recording " + options_.record + ": " + written.error);
    return false;
  }
  Log::Info("Input recorded to " + options_.record);
  return true;
}

bool Program::DumpIfDue(const engine::World& world, bool atEnd) {
  if ((options_.dump.empty() && !options_.hash) || dumpWritten_ || dumpFailed_) return false;
  const bool due =
      options_.atFrame ? engine::Time::FrameCount() >= static_cast<uint64_t>(*options_.atFrame) : atEnd;
  if (!due) {
    if (atEnd) {
      Log::Error("State dump " + options_.dump + " was not written: the run ended at frame " +
                 std::to_string(engine::Time::FrameCount()) + ", before frame " +
                 std::to_string(*options_.atFrame));
      dumpFailed_ = true;
    }
    return false;
  }
  const std::string text = engine::StateDump::Write(world);
  hash_ = HashText(text);
  dumpWritten_ = true;
  if (options_.dump.empty()) return true;
  const engine::WriteResult result = engine::Files::WriteRegularFile(options_.dump, text);
  if (!result) {
    Log::Error("State dump " + options_.dump + " was not written: " + result.error);
    dumpFailed_ = true;
    return false;
  }
  Log::Info("State dump of frame " + std::to_string(engine::Time::FrameCount()) + " written to " +
            options_.dump);
  return true;
}

bool Program::RunFrames(engine::World& world, const BackendState& backends) {
  using Clock = std::chrono::steady_clock;
  // Headless with no frame count would run for ever after its dump: it ends there, as after a
  // screenshot.
  const bool quitAfterDump = options_.atFrame && !options_.frames && !backends.window;
  auto stop = [&world] {
    return gStopSignal != 0 || world.QuitRequested() || engine::Application::QuitRequested();
  };
  // A played script sets the frame lengths (1/60 s unless it says otherwise), in a window too, so
  // the same script gives the same run.
  const engine::Input* input = world.GetSubsystem<engine::Input>();
  const engine::InputScript* script = input ? input->PlayingScript() : nullptr;
  auto scriptDelta = [script](float fallback) {
    return script ? script->DeltaAt(engine::Time::FrameCount() + 1, fallback) : fallback;
  };
  FrameStats stats;
  if (options_.stats) stats.Reserve(options_.frames.value_or(0));
  const double simulatedAtStart = engine::Time::TimeSinceStart();
  const auto runStart = Clock::now();
  const engine::Renderer* renderer = world.GetSubsystem<engine::Renderer>();
  auto runFrame = [&](float delta) {
    const auto frameStart = options_.stats ? Clock::now() : Clock::time_point{};
    const uint64_t drawnBefore = renderer ? renderer->FramesDrawn() : 0;
    world.RunFrame(delta);
    if (options_.stats) {
      const double seconds = std::chrono::duration<double>(Clock::now() - frameStart).count();
      stats.Record(seconds);
      if (renderer && renderer->FramesDrawn() != drawnBefore)
        stats.RecordDrawn(seconds - renderer->LastPresentSeconds(), renderer->LastPresentSeconds());
    }
    if (DumpIfDue(world, false) && quitAfterDump) world.RequestQuit();
  };
  auto finish = [&] {
    if (options_.stats)
      stats.Print(stdout, engine::Time::TimeSinceStart() - simulatedAtStart,
                  std::chrono::duration<double>(Clock::now() - runStart).count());
    DumpIfDue(world, true);
    return !dumpFailed_;
  };

  if (options_.frames) {
    for (int64_t frame = 0; frame < *options_.frames && !stop(); ++frame)
      runFrame(scriptDelta(kHeadlessDelta));
    return finish();
  }

  auto previous = Clock::now();
  auto nextHeadlessFrame = previous;
  while (!stop()) {
    if (backends.window) {
      // The window backend paces frames (vsync); the delta is the real time between them.
      const auto now = Clock::now();
      const float delta = std::chrono::duration<float>(now - previous).count();
      previous = now;
      runFrame(script ? scriptDelta(kHeadlessDelta) : delta);
    } else if (options_.pilot || script) {
      // A driven run (the pilot, a script) needs nobody watching: as fast as it goes.
      runFrame(scriptDelta(kHeadlessDelta));
    } else {
      // Headless until quit: real-time pace, so an idle server does not spin a core.
      const float delta = scriptDelta(kHeadlessDelta);
      runFrame(delta);
      nextHeadlessFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delta));
      const auto now = Clock::now();
      if (nextHeadlessFrame > now)
        std::this_thread::sleep_until(nextHeadlessFrame);
      else
        nextHeadlessFrame = now;  // fell behind: do not try to catch up
    }
  }
  return finish();
}
