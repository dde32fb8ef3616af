#pragma once
// The one place where the window, rendering, input and audio backends join the program.

struct ProgramOptions;
namespace engine {
class World;
}

struct BackendState {
  // A window is open: frames take the real time between them and the window paces them.
  bool window = false;
};

// Adds the backends' subsystems to `world`. Called once the project settings are current and
// before the first scene loads. Without a display (or with --headless) nothing opens a window and
// the program runs headless.
[[nodiscard]] BackendState AttachBackends(engine::World& world, const ProgramOptions& options);
// Called after the world (and with it every subsystem) is gone: releases what the backends opened.
void ShutDownBackends();
