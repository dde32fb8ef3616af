#pragma once
// The one place where the window, rendering, input and audio backends join the program.

#include <optional>
#include <string>

#include "engine/input/InputScript.h"

struct ProgramOptions;
namespace engine {
class World;
}

struct BackendState {
  // A window is open: frames take the real time between them and the window paces them.
  bool window = false;
  // Why `inputScript` cannot play (naming its line); "" when it plays or there is none.
  std::string inputScriptError;
};

// Adds the backends' subsystems to `world`. Called once the project settings are current and
// before the first scene loads. Without a display (or with --headless) nothing opens a window and
// the program runs headless. `inputScript` is played from the first frame.
[[nodiscard]] BackendState AttachBackends(engine::World& world, const ProgramOptions& options,
                                          std::optional<engine::InputScript> inputScript);
// Called after the world (and with it every subsystem) is gone: releases what the backends opened.
void ShutDownBackends();
