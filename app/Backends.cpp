#include "app/Backends.h"

#include <SDL.h>

#include <memory>

#include "app/ProgramOptions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISettings.h"
#include "engine/ui/UISystem.h"

BackendState AttachBackends(engine::World& world, const ProgramOptions& options) {
  BackendState state;
  const engine::ProjectSettings& settings = engine::ProjectSettings::Current();
  // Backends: each module adds its subsystem here, e.g.
  //   world.AddSubsystem(std::make_unique<engine::PhysicsSystem>(...));
  // in frame order: rendering (window or offscreen surface), input, physics, audio, tweens, UI.
  // The Renderer polls SDL events in its BeginFrame, so it joins before Input (which latches them).

  // Rendering: a window, or an offscreen surface when headless or without a display.
  const engine::RenderSettings render = engine::RenderSettings::FromProject(settings);
  engine::BackendOptions view;
  view.headless = options.headless;
  view.fullscreen = options.fullscreen;
  view.vsync = render.vsync;
  view.logicalWidth = static_cast<int>(render.logicalResolution.x);
  view.logicalHeight = static_cast<int>(render.logicalResolution.y);
  std::unique_ptr<engine::RenderBackend> backend = engine::RenderBackend::Create(view);
  state.window = backend->IsWindow();
  const engine::Vec2 logical = backend->LogicalSize();
  backend->SetEventSink([](const SDL_Event& event) { engine::Input::HandleEvent(event); });
  engine::Renderer& renderer = world.AddSubsystem(std::make_unique<engine::Renderer>(std::move(backend)));
  renderer.SetCameraListener([](const engine::Camera& camera) {
    const engine::Transform& t = camera.GetTransform();
    engine::Audio::SetListenerPose({t.Position().XY(), t.Rotation().ZDegrees(), camera.HalfExtents().x});
  });
  if (!options.screenshot.empty()) {
    renderer.RequestScreenshot(options.screenshot, static_cast<uint64_t>(options.atFrame.value_or(1)));
    // A headless run without a frame count would otherwise go on for ever after its picture.
    renderer.SetQuitAfterScreenshot(!state.window && !options.frames);
  }
  engine::Gizmos::SetEnabled(options.editor);

  // Input: the named buttons of project.json (bad entries are logged and skipped); real gamepads
  // only with a window, so headless runs see scripted input alone.
  auto& input = world.AddSubsystem(std::make_unique<engine::Input>());
  (void)input.LoadButtons(settings.inputJson);
  // Pointer positions reach Input in logical pixels (see WindowBackend.h): mouse positions mapped
  // by SDL, finger fractions of the logical picture scaled by this size.
  input.SetWindowSize(logical);
  if (state.window) input.OpenGamepads();
  // Physics: one Box2D world for every Rigidbody2D and collider; gravity from project.json.
  world.AddSubsystem(std::make_unique<engine::PhysicsWorld>());
  // Audio: SDL_mixer with a window, the recording silent backend headless or without a device.
  world.AddSubsystem(engine::Audio::Create(settings.audioJson, options.headless || !state.window));
  world.AddSubsystem(std::make_unique<engine::Tweens>());
  // UI canvas, after Input: buttons get this frame's pointer downs and ups.
  world.AddSubsystem(std::make_unique<engine::UISystem>(renderer, engine::UISettings::FromProject(settings)));
  return state;
}

void ShutDownBackends() {
  // The subsystems closed their own SDL parts; this ends what SDL itself started for them.
  SDL_Quit();
}
