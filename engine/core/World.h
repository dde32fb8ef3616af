#pragma once
// The World owns every game object, runs the frame loop and loads scenes. One World is current at
// a time (the program's, or a test's); the free functions below act on it.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Subsystem.h"

namespace engine {

struct ProjectSettings;
struct TimeState;

class World final {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current world; every test and the program make exactly one.
  [[nodiscard]] static World& Get() { return *current_; }
  [[nodiscard]] static bool Exists() { return current_ != nullptr; }

  // --- objects ---
  // A new active object at the origin (under `parent` when given). No hooks run: it has only
  // its Transform.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Queues the object (and its children) for destruction at the end of the frame.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Destroys now: OnDisable/OnDestroy run before this returns. This is the engine's own tool, for
  // code outside the frame (start-up, tests). Asked for from component code (InComponentCode:
  // any hook, routine, callback or listener while a frame runs) it is refused with an error line
  // and acts as Destroy, so no object is ever freed while component code runs and the engine's
  // loops never lose their objects midway.
  void DestroyImmediate(GameObject& object);
  // Data loading's own: frees at once its staging object, a tree in which no component ever woke
  // and that no hook knows of, also when loading was asked for from component code.
  void DestroyUnwokenNow(GameObject& object);

  [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  [[nodiscard]] std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  [[nodiscard]] GameObject* FindByPath(std::string_view path) const;  // "Root/Child", any state
  // The first live T in the world's object order (objects in creation order, each object's
  // components in its order), or null. Inactive objects count only with `includeInactive`.
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    Component* first = nullptr;
    componentsByType_.ForEach<T>([&](Component& c) {
      if (IsFound(c, includeInactive) && (!first || InObjectOrder(&c, first))) first = &c;
    });
    return static_cast<T*>(first);
  }
  // Every live T in the same order. Costs as many steps as there are T's, not components.
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    componentsByType_.ForEach<T>([&](Component& c) {
      if (IsFound(c, includeInactive)) out.push_back(static_cast<T*>(&c));
    });
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return InObjectOrder(a, b); });
    return out;
  }
  [[nodiscard]] std::vector<GameObject*> RootObjects() const;
  [[nodiscard]] size_t ObjectCount() const;

  // --- scenes ---
  // Where scenes come from: the loader of scene files in the program (engine/setup installs it),
  // or a test's own. Without one, every scene load fails with an error line.
  void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
  // Loads the scene of that name at the end of this frame: every object not marked to survive is
  // destroyed, then the scene's objects are made and woken.
  void LoadScene(std::string name);
  // Loads a scene at once (start-up and tests). False, with an error line, for a bad scene; the
  // objects already present are then left as they were. Asked for from component code it is
  // refused with an error line and acts as LoadScene (false is returned).
  [[nodiscard]] bool LoadSceneNow(const std::string& name);
  [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene_; }
  [[nodiscard]] bool SceneLoadPending() const { return !pendingScene_.empty(); }

  // --- frame loop ---
  // Runs one frame of `unscaledDelta` seconds in the engine's frame order. Objects are only freed
  // at its end (pending destroys, then a pending scene load), after every other hook of the frame.
  void RunFrame(float unscaledDelta);
  // True while component code may be running: inside a frame (up to its end-of-frame work) and
  // inside any hook, also one called outside a frame (Awake from AddComponent, say).
  [[nodiscard]] bool InComponentCode() const { return hookDepth_ > 0; }
  void RequestQuit() { quitRequested_ = true; }
  [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

  // --- subsystems ---
  template <class T>
  T& AddSubsystem(std::unique_ptr<T> s) {
    T& ref = *s;
    subsystems_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  [[nodiscard]] T* GetSubsystem() const {
    for (const auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // --- hook dispatch for subsystems (skips destroyed and inactive components) ---
  void SendTriggerEnter(GameObject& target, Collider2D& other);
  void SendTriggerStay(GameObject& target, Collider2D& other);
  void SendTriggerExit(GameObject& target, Collider2D& other);
  void SendDrawGizmos();

  // Wakes components added with AddComponent(c, /*wake*/ false): Awake and OnEnable in execution
  // order, then creation order. Data loading calls this once a whole tree is built; until then
  // activating their objects (or moving them under an active parent) does not wake them.
  void WakeObjects(const std::vector<GameObject*>& objects);

  // Called by GameObject when a component joins; queues it for Start and the update lists.
  void RegisterComponent(Component& c);

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneLoader;

  // Awake (first time) then OnEnable when the component can be enabled; queues its Start.
  void WakeComponent(Component& c);
  void ProcessStarts();
  // The components of one per-frame hook (or with routines), as last gathered from components_.
  // The components one pass calls, in execution order. A component that goes, or is found to lack
  // the hook, leaves a hole (null) that the pass skips and compacts away once enough have gathered,
  // so neither a destroy nor a spawn costs a pass more than its own entry; newcomers are merged in
  // by MergeAdded. Each component knows its slot in every pass (Component::passIndex_[slot]).
  //
  // A run walks only `runnable`: the entries of `list` that could run when it was last made. Most
  // of a level's components sit on inactive objects or wait disabled, and a frame would otherwise
  // walk them in every pass. A component only becomes able to run when its OnEnable or its Start
  // runs, or when it joins a pass; each of those moves runnableVersion_, and a pass whose
  // `runnable` is older makes it again before its run. Going the other way needs no notice: every
  // entry is checked as it comes up.
  struct HookPass {
    explicit HookPass(size_t passSlot) : slot(passSlot) {}
    std::vector<Component*> list;
    std::vector<Component*> runnable;
    uint64_t runnableFor = UINT64_MAX;  // runnableVersion_ when `runnable` was made
    size_t slot;
    bool stale = true;  // gathered again from components_ before the next run (a routine started)
  };
  // Drops the holes of the pass once they are an eighth of it.
  static void CompactPass(HookPass& pass, size_t holes);
  // Whether a pass calls c now: enabled, started and not going.
  [[nodiscard]] static bool Runs(const Component* c);
  // Makes pass.runnable again from pass.list (dropping the list's holes when enough gathered).
  void FindRunnable(HookPass& pass);
  // The old walk over the whole list from `from` on: what a run turns to once a hook has let a
  // component become able to run (it may come later in this very pass).
  template <void (Component::*Hook)(), bool Component::*Lacks>
  void RunPassFrom(HookPass& pass, size_t from);
  template <class Takes>
  void Gather(HookPass& pass, Takes takes);
  template <class Takes>
  void MergeIntoPass(HookPass& pass, Takes takes);
  template <void (Component::*Hook)(), bool Component::*Lacks>
  void RunPass(HookPass& pass);
  void FixedUpdatePass();
  void UpdatePass();
  void LateUpdatePass();
  void RoutinePass(float delta, float unscaledDelta);
  void RunFrameWork(TimeState& ts, float unscaledDelta);  // steps 1 to 7
  void EndOfFrame();
  void ApplyDestroys();
  void DestroyNow(GameObject& object);
  // Marks a tree without listing it: destroying a level's roots one by one allocates nothing.
  static void MarkTreeDestroyPending(GameObject& root);
  void ApplySceneLoad();
  // Merges the components added since the last pass into components_ in execution order.
  void MergeAdded();
  // Destroyed objects and components leave holes (null slots) that every loop skips; they are
  // compacted once enough have gathered, so a destroy costs O(1) and the order stays. A component
  // leaves components_, added_ and pendingStart_ at once.
  void RemoveFromComponentLists(Component& c);
  void IndexByType(Component& c);  // once per component
  void RemoveFromObjectList(GameObject& o);
  void CompactComponents();
  void CompactObjects();
  void Dispatch(GameObject& target, void (Component::*hook)(Collider2D&), Collider2D& other);
  static bool Before(const Component* a, const Component* b);
  // What the type queries find: not going, and on an active object unless inactive ones count.
  static bool IsFound(const Component& c, bool includeInactive);
  // The order the type queries give: by object (creation order), then within the object.
  static bool InObjectOrder(const Component* a, const Component* b);
  // Puts `list` in the order of Before. Linear for the lists the engine makes (a loaded tree, the
  // components added or woken since the last pass), whose creation sequences lie close together;
  // a list whose sequences are spread wide is sorted.
  void SortForExecution(std::vector<Component*>& list);

  // Marks a stretch in which component code runs (see InComponentCode).
  class HookScope {
   public:
    HookScope() : world_(Exists() ? &Get() : nullptr) {
      if (world_) ++world_->hookDepth_;
    }
    ~HookScope() {
      if (world_) --world_->hookDepth_;
    }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    World* world_;
  };

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // in execution order, then creation order
  std::vector<Component*> added_;       // joined since the last pass
  std::vector<Component*> pendingStart_;
  ComponentIndex componentsByType_;         // every component of every object, Transforms included
  std::vector<Component*> orderScratch_;    // SortForExecution's table, kept for the next call
  std::vector<Component*> joiningScratch_;  // MergeIntoPass's newcomers, kept likewise
  std::vector<GameObject*> treeScratch_;    // DestroyNow's list of the tree, kept likewise
  std::vector<Handle> pendingDestroys_;
  std::vector<Handle> pendingComponentDestroys_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::unique_ptr<SceneSource> sceneSource_;
  std::string activeScene_;
  std::string pendingScene_;
  size_t componentHoles_ = 0;
  HookPass fixedUpdates_{0}, updates_{1}, lateUpdates_{2};
  // Moves whenever a component may have become able to run in a pass (see HookPass).
  uint64_t runnableVersion_ = 0;
  HookPass routineOwners_{3};  // components with routines
  size_t objectHoles_ = 0;
  uint64_t nextSequence_ = 0;
  double accumulator_ = 0;
  bool quitRequested_ = false;
  int hookDepth_ = 0;
  World* previous_ = nullptr;
  static inline World* current_ = nullptr;
};

// Shorthands on the current world.
inline GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
  return World::Get().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject& o) { World::Get().Destroy(o); }
inline void Destroy(Component& c) { World::Get().Destroy(c); }

}  // namespace engine
