#pragma once
// The program's life: platform set-up, project settings, the first scene, the frame loop.
#include <optional>

#include "app/ProgramOptions.h"

struct BackendState;
namespace engine {
class World;
class InputScript;
}  // namespace engine

class Program final {
 public:
  explicit Program(ProgramOptions options);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Runs until the frame count is reached or a quit is requested. The process exit code: 0, or 1
  // when start-up fails (bad assets folder, project settings, data folder or first scene).
  [[nodiscard]] int Run();

 private:
  [[nodiscard]] bool SetUpPlatform();
  [[nodiscard]] bool LoadProject();
  // --input: reads the script before anything runs; false (logged, naming the line) when it is bad.
  [[nodiscard]] bool LoadInputScript(std::optional<engine::InputScript>& script) const;
  // --record: false (logged) when the recording file cannot be written.
  [[nodiscard]] bool PrepareRecording() const;
  [[nodiscard]] bool SaveRecording(engine::World& world) const;
  void RunFrames(engine::World& world, const BackendState& backends);

  ProgramOptions options_;
};
