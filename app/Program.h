#pragma once
// The program's life: platform set-up, project settings, the first scene, the frame loop.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ProgramOptions.h"

struct BackendState;
class Pilot;
class TimeTrial;
namespace engine {
class FolderLock;
class World;
class InputScript;
}  // namespace engine

class Program final {
 public:
  // Stop signals end the run between frames; a file-size limit fails writes instead of killing
  // the process. First thing in main(), before anything is loaded.
  static void InstallSignalHandlers();

  explicit Program(ProgramOptions options);
  ~Program();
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
  // --ghost: the track the ghost flies, made by flying or replaying it in a program of its own.
  // False, logged, when the ghost cannot be had (the run then goes on without one).
  [[nodiscard]] bool PrepareGhost(TimeTrial& trial) const;
  // --ghost-track: writes the run's track; false, logged, when it cannot be written.
  [[nodiscard]] bool WriteGhostTrack(const TimeTrial& trial) const;
  // Takes the data folder's lock: false (logged, and shown when there is a display) when another
  // program holds it. A folder that cannot be locked (read-only, say) is a warning.
  [[nodiscard]] bool LockDataFolder(const std::string& folder);
  // Removes leftover temporary files (only while holding the folder's lock: a temporary file of
  // another program may be mid-write) and checks that the folder takes a write (a warning if not).
  void CheckDataFolder(const std::string& folder) const;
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
  // Held for the whole run: two programs on one folder would overwrite each other's saves.
  std::unique_ptr<engine::FolderLock> dataFolderLock_;
  bool dumpWritten_ = false;
  bool dumpFailed_ = false;
  std::optional<uint64_t> hash_;
};
