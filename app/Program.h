#pragma once
// The program's life: platform set-up, project settings, the first scene, the frame loop.
#include "app/ProgramOptions.h"

struct BackendState;
namespace engine {
class World;
}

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
  void RunFrames(engine::World& world, const BackendState& backends);

  ProgramOptions options_;
};
