#pragma once
// The engine's standard subsystems, attached in frame order. The program and the tests' game
// world both call this, so a test runs the same world the player does.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class World;

struct StandardSubsystemOptions {
  // No window and no sound card: an offscreen surface and the recording silent audio backend.
  bool headless = true;
  bool fullscreen = false;
  bool gizmos = false;
  // "" takes none; else a PNG of frame `screenshotFrame`.
  std::string screenshot;
  uint64_t screenshotFrame = 1;
  // Without a window, quit once the screenshot is written (a run with no frame count would
  // otherwise go on for ever after its picture).
  bool quitAfterScreenshotWhenHeadless = false;
  // Without a window, draw only the screenshot's frame (nobody sees the others). Off for runs
  // that measure or inspect the drawn frames themselves.
  bool drawOnlyScreenshotFramesWhenHeadless = false;
  // The picture's size in logical pixels; 0 keeps project.json's render.logicalResolution.
  int width = 0;
  int height = 0;
  // Played from the first frame (Input::Play); its focus lines raise Window::FocusChanged.
  std::optional<InputScript> inputScript;
  // Records what the frames see (Input::StartRecording), window focus changes included.
  bool recordInput = false;
  // The seed the recording starts with (and stores); none draws a fresh one.
  std::optional<uint32_t> recordSeed;
  // The scene the run starts in: a window decodes its sprites while it opens
  // (BackendOptions::firstScene).
  std::string firstScene;
};

struct StandardSubsystemState {
  // A window is open: frames take the real time between them and the window paces them.
  bool window = false;
  // Why the input script cannot play (it names the line); "" when it plays or there is none.
  std::string inputScriptError;
};

// Installs the scene files as the world's scene source, then adds rendering (window or offscreen),
// input, physics, audio, tweens and the UI canvas to `world`, in that order, configured from the
// current project settings. Call once, before the first scene loads and after
// ProjectSettings::SetCurrent.
StandardSubsystemState AttachStandardSubsystems(World& world, StandardSubsystemOptions options);

}  // namespace engine
