#include "engine/setup/StandardSubsystems.h"

#include <SDL.h>

#include <memory>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneFileSource.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/setup/FocusRecording.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISettings.h"
#include "engine/ui/UISystem.h"

namespace engine {

StandardSubsystemState AttachStandardSubsystems(World& world, StandardSubsystemOptions options) {
  StandardSubsystemState state;
  const ProjectSettings& settings = ProjectSettings::Current();
  world.SetSceneSource(std::make_unique<SceneFileSource>());
  // The Renderer polls SDL events in its BeginFrame, so it joins before Input (which latches them).

  // Rendering: a window, or an offscreen surface when headless or without a display.
  const RenderSettings render = RenderSettings::FromProject(settings);
  BackendOptions view;
  view.headless = options.headless;
  view.fullscreen = options.fullscreen;
  view.vsync = render.vsync;
  view.logicalWidth = options.width > 0 ? options.width : static_cast<int>(render.logicalResolution.x);
  view.logicalHeight = options.height > 0 ? options.height : static_cast<int>(render.logicalResolution.y);
  if (!render.icon.empty()) view.iconFile = Paths::Join(Assets::Root(), render.icon);
  view.firstScene = options.firstScene;
  std::unique_ptr<RenderBackend> backend = RenderBackend::Create(view);
  state.window = backend->IsWindow();
  const Vec2 logical = backend->LogicalSize();
  backend->SetEventSink([](const SDL_Event& event) { Input::HandleEvent(event); });
  Renderer& renderer = world.AddSubsystem(std::make_unique<Renderer>(std::move(backend)));
  renderer.SetCameraListener([](const Camera& camera) {
    const Transform& t = camera.GetTransform();
    Audio::SetListenerPose({t.Position().XY(), t.Rotation().ZDegrees(), camera.HalfExtents().x});
  });
  if (!options.screenshot.empty()) {
    renderer.RequestScreenshot(options.screenshot, options.screenshotFrame);
    renderer.SetQuitAfterScreenshot(options.quitAfterScreenshotWhenHeadless && !state.window);
  }
  renderer.SetDrawOnlyScreenshotFrames(options.drawOnlyScreenshotFramesWhenHeadless && !state.window);
  Gizmos::SetEnabled(options.gizmos);

  // Input: the named buttons of project.json (bad entries are logged and skipped); real gamepads
  // only with a window, so headless runs see scripted input alone.
  auto& input = world.AddSubsystem(std::make_unique<Input>());
  (void)input.LoadButtons(settings.inputJson);
  // Pointer positions reach Input in logical pixels (see WindowBackend.h): mouse positions mapped
  // by SDL, finger fractions of the logical picture scaled by this size.
  input.SetWindowSize(logical);
  if (state.window) input.OpenGamepads();
  if (options.inputScript)
    state.inputScriptError = input.Play(std::move(*options.inputScript),
                                        [](bool focused) { Window::ReportFocus(focused); });
  if (options.recordInput) {
    input.StartRecording("recording", options.recordSeed);
    world.AddSubsystem(std::make_unique<FocusRecording>());
  }
  // Physics: one Box2D world for every Rigidbody2D and collider; gravity from project.json.
  world.AddSubsystem(std::make_unique<PhysicsWorld>());
  // Audio: SDL_mixer with a window, the recording silent backend headless or without a device.
  world.AddSubsystem(Audio::Create(settings.audioJson, options.headless || !state.window));
  world.AddSubsystem(std::make_unique<Tweens>());
  // UI canvas, after Input: buttons get this frame's pointer downs and ups.
  world.AddSubsystem(std::make_unique<UISystem>(renderer, UISettings::FromProject(settings)));
  return state;
}

}  // namespace engine
