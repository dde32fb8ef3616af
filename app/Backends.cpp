#include "app/Backends.h"

#include <SDL.h>

#include "app/ProgramOptions.h"
#include "engine/data/ProjectSettings.h"
#include "engine/setup/StandardSubsystems.h"

BackendState AttachBackends(engine::World& world, const ProgramOptions& options,
                            std::optional<engine::InputScript> inputScript, uint32_t seed) {
  engine::StandardSubsystemOptions standard;
  standard.headless = options.headless;
  standard.fullscreen = options.fullscreen;
  standard.gizmos = options.editor;
  standard.screenshot = options.screenshot;
  standard.screenshotFrame = static_cast<uint64_t>(options.atFrame.value_or(1));
  standard.quitAfterScreenshotWhenHeadless = !options.frames;
  standard.drawOnlyScreenshotFramesWhenHeadless = !options.renderAlways;
  standard.width = options.width;
  standard.height = options.height;
  standard.inputScript = std::move(inputScript);
  standard.recordInput = !options.record.empty();
  standard.recordSeed = seed;
  // The scene the run starts in, when it comes from its file (not a --scene-file, nor the level
  // the editor opens or starts).
  if (options.sceneFile.empty() && !(options.editor && !options.scene.empty()))
    standard.firstScene = options.scene.empty() ? engine::ProjectSettings::Current().firstScene : options.scene;
  engine::StandardSubsystemState state = engine::AttachStandardSubsystems(world, std::move(standard));
  BackendState result;
  result.window = state.window;
  result.inputScriptError = std::move(state.inputScriptError);
  return result;
}

void ShutDownBackends() {
  // The subsystems closed their own SDL parts; this ends what SDL itself started for them.
  SDL_Quit();
}
