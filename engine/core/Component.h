#pragma once
// Base of every component. Subclasses override the hooks they need; the engine calls them through
// its own wrappers, so an override never has to call the base.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class FieldVisitor;
class World;
struct TypeInfo;

class Component : public Object {
 public:
  ~Component() override;

  [[nodiscard]] GameObject& GetGameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& GetTransform() const;
  // The registered type name ("" for a type that was never registered).
  [[nodiscard]] const std::string& TypeName() const;
  [[nodiscard]] const TypeInfo* Type() const { return type_; }

  [[nodiscard]] bool Enabled() const { return enabled_; }
  // Destroy was called on it (or its object): it goes at the end of the frame.
  [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }
  // Disabling calls OnDisable (when it was enabled and its object active); enabling calls
  // OnEnable (and Awake first, the first time). Routines keep running while disabled.
  void SetEnabled(bool enabled);
  [[nodiscard]] bool IsActiveAndEnabled() const;

  template <class T>
  [[nodiscard]] T* GetComponent() const;

  // Starts a routine owned by this component; its first step runs inside this call. A routine
  // started on an inactive object is dropped with a warning (as it could never run).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  [[nodiscard]] bool IsRoutineRunning(RoutineId id) const;

  // Lists the designer-set fields. Called for reading data files and for writing them.
  virtual void Reflect(FieldVisitor&) {}

 protected:
  Component() = default;
  // Null only for a Transform made on its own (geometry code), outside any game object.
  [[nodiscard]] GameObject* GameObjectOrNull() const { return gameObject_; }

  // Runs once when a scene or template file has set every field of this component (a template
  // instance's overrides included) and its references are resolved, before any Awake of the
  // loaded tree: for checks of designer data and values derived from it. Not called for
  // components added by code. It must not create, destroy or activate objects.
  virtual void OnFieldsLoaded() {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // As for stays below: the base's bodies run only for types without the hook of their own, and
  // the World stops calling them, so a pass costs nothing on the components that do not take part.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnTriggerEnter(Collider2D& /*other*/) {}
  // The base's own body runs only for a type without stays of its own; the World then stops
  // calling it, so sleepers resting in a zone cost nothing on the components that do not listen.
  virtual void OnTriggerStay(Collider2D& other);
  virtual void OnTriggerExit(Collider2D& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnDrawGizmos() {}

 private:
  friend class GameObject;
  friend class World;
  friend class SceneLoader;

  struct RoutineSlot {
    Routine routine;
    RoutineId id = 0;
    uint64_t lastStepFrame = 0;
    bool stopped = false;
  };
  void StepRoutines(float delta, float unscaledDelta, uint64_t frame);
  void CollectRoutines();

  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint64_t sequence_ = 0;  // creation order, ties broken by it after execution order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool wakeWaits_ = false;     // added by data loading: wakes with its tree in WakeObjects
  bool destroyPending_ = false;
  // Its type does not override the hook (learnt on the first call).
  bool noTriggerStay_ = false;
  bool noUpdate_ = false;
  bool noLateUpdate_ = false;
  bool noFixedUpdate_ = false;
  int routineDepth_ = 0;  // > 0 while one of its routines is being resumed
  // Its slots in the World's lists, so leaving one costs O(1): components_ once it joined,
  // added_ until it joins, pendingStart_ while its Start waits (SIZE_MAX when not in the list).
  size_t worldIndex_ = SIZE_MAX;
  size_t addedIndex_ = SIZE_MAX;
  size_t startIndex_ = SIZE_MAX;
  size_t passIndex_[4] = {SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};  // its slot in each of World's passes
  size_t typeIndexSlot_ = SIZE_MAX;  // in the World's ComponentIndex, among its type's
  std::vector<RoutineSlot> routines_;
  RoutineId nextRoutineId_ = 0;
};

}  // namespace engine
