// Frames and physics steps of the camera rig a level runs (controller, a following character
// camera, a blend-zone mix of it with a fixed framing), with every heap allocation counted
// (CountingAllocator.h). The rig must allocate nothing per frame or per step, blends and stack
// changes included; a run that allocates reports an error.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera/Camera2DController.h"
#include "game/camera/VirtualCamera2DFixed.h"
#include "game/camera/VirtualCamera2DTwoBlended.h"
#include "game/camera/VirtualCameraSimple2DFollowing.h"

namespace {

struct CameraRig {
  engine::World world;
  Camera2DController* controller = nullptr;
  engine::GameObject* body = nullptr;
  VirtualCameraSimple2DFollowing* follow = nullptr;
  VirtualCamera2DTwoBlended* mix = nullptr;

  CameraRig() {
    engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>();
    controller = &cameraObject.AddComponent<Camera2DController>();

    body = &world.CreateObject("Character");
    follow = &body->AddComponent<VirtualCameraSimple2DFollowing>();
    auto& framing = world.CreateObject("Cavern framing").AddComponent<VirtualCamera2DFixed>();
    framing.GetTransform().SetPosition({40, 10, 0});
    mix = &world.CreateObject("Zone mix").AddComponent<VirtualCamera2DTwoBlended>();
    mix->camera1 = follow;
    mix->camera2 = &framing;

    controller->Clear();
    controller->ChangeOrPushCamera(follow, 0);
    world.RunFrame(engine::Time::FixedDeltaTime());  // starts and first steps, outside the count
  }
};

// One frame of one physics step each: the body moves, the following camera smooths, and every
// 25 frames the zone's mix is pushed or removed, so most frames run inside a blend.
void BM_CameraRigFrame(benchmark::State& state) {
  const size_t atStart = allocations.load();
  CameraRig rig;
  if (allocations.load() == atStart)
    state.SkipWithError("operator new is not counting: building a world must allocate");
  const float step = engine::Time::FixedDeltaTime();
  int frame = 0;
  bool inZone = false;
  const size_t before = allocations.load();
  for (auto _ : state) {
    rig.body->GetTransform().SetPosition({0.1f * static_cast<float>(frame % 1000), 0, 0});
    if (++frame % 25 == 0) {
      if (inZone) {
        rig.controller->PopOrRemoveCameraCamera(rig.mix, 0.4f);
      } else {
        rig.controller->PushCamera(rig.mix, 0.4f);
      }
      inZone = !inZone;
    }
    rig.world.RunFrame(step);
  }
  const size_t counted = allocations.load() - before;
  state.counters["allocations"] = static_cast<double>(counted);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
  if (counted != 0) state.SkipWithError("the camera rig allocated during frames");
}
BENCHMARK(BM_CameraRigFrame);

// The pose work alone: the controller's current pose during a blend towards the mix.
void BM_CurrentPoseDuringBlend(benchmark::State& state) {
  CameraRig rig;
  rig.controller->PushCamera(rig.mix, 1e9f);
  const size_t before = allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(rig.controller->GetCurrentPose());
  const size_t counted = allocations.load() - before;
  state.counters["allocations"] = static_cast<double>(counted);
  if (counted != 0) state.SkipWithError("computing a pose allocated");
}
BENCHMARK(BM_CurrentPoseDuringBlend);

}  // namespace

BENCHMARK_MAIN();
