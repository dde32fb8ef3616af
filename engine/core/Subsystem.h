#pragma once
// An engine service that takes part in the frame (physics, input, audio, tweens, rendering).
// The World calls these in the frame order; a subsystem never calls component hooks directly but
// through the World's dispatch functions.

namespace engine {

class GameObject;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  // 1. Input and pointer events.
  virtual void BeginFrame() {}
  // 2. Once per fixed step, after every FixedUpdate: the physics step and its callbacks.
  virtual void FixedStep(float /*fixedDelta*/) {}
  // 5. After routines: tweens.
  virtual void AfterRoutines(float /*delta*/, float /*unscaledDelta*/) {}
  // 7. Rendering.
  virtual void Render() {}
  // Around a scene change: before the old scene's objects are destroyed, after the new one woke.
  virtual void BeforeSceneUnload() {}
  virtual void AfterSceneLoad() {}
  // `root` and its children were queued for destruction (World::Destroy). They are freed at the
  // end of the frame; until then they take no further part in the frame's work, so a slow frame
  // of several fixed steps plays as a run of fast frames of one step each.
  virtual void DestroyQueued(GameObject& /*root*/) {}
};

}  // namespace engine
