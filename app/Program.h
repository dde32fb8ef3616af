#pragma once
// The program's life: platform set-up, project settings, the first scene, the frame loop.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ProgramOptions.h"

struct BackendState;
class Pilot;
namespace engine {
class World;
class InputScript;
}  // namespace engine

class Program final {
 public:
  // Stop signals end the run between frames; a file-size limit fails writes instead of killing
  // the process. First thing in main(), before anything is loaded.
  static void InstallSignalHandlers();

  explicit Program(ProgramOptions options);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until the frame count is reached or a quit is requested. The process exit code: 0, or 1
  // when start-up fails (bad assets folder, project settings, data folder or first scene) or the
  // asked-for state dump or screenshot was not written.
  [[nodiscard]] int Run();

 private:
  [[nodiscard]] bool SetUpPlatform();
  // --continue and --new-game: what the first scene's menu buttons would do. False, logged, when the
  // scene has no game instance to do it.
  [[nodiscard]] bool StartRequestedGame();
  [[nodiscard]] bool LoadProject();
  // Seeds the shared random source (the script's seed, else --seed, else entropy), logs and
  // returns the seed.
  uint32_t SeedRandom(const engine::InputScript* script) const;
  void EngagePilot(Pilot& pilot);
  // --editor --scene NAME: the level editor on that scene instead of the game. False, logged, when
  // the scene cannot be opened.
  [[nodiscard]] bool StartEditor(engine::World& world, bool window);
  // --scene-file: the scene is built from that file's text. False, logged, when it cannot be read.
  [[nodiscard]] bool InstallSceneFile(engine::World& world) const;
  // Removes leftover temporary files and checks that the folder takes a write (a warning if not).
  static void CheckDataFolder(const std::string& folder);
  // --input: reads the script before anything runs; false (logged, naming the line) when it is bad.
  [[nodiscard]] bool LoadInputScript(std::optional<engine::InputScript>& script) const;
  // --record: false (logged) when the recording file cannot be written.
  [[nodiscard]] bool PrepareRecording() const;
  [[nodiscard]] bool SaveRecording(engine::World& world) const;
  // False when the dump was asked for and could not be written.
  [[nodiscard]] bool RunFrames(engine::World& world, const BackendState& backends);
  // Writes the state dump once its frame is reached (`atEnd`: the run is over). True when it is
  // written now; a failure is logged and remembered in dumpFailed_.
  bool DumpIfDue(const engine::World& world, bool atEnd);

  ProgramOptions options_;
  bool dumpWritten_ = false;
  bool dumpFailed_ = false;
  std::optional<uint64_t> hash_;
};
