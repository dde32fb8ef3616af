#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/TimeState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

int OrderOf(const Component* c) { return c->Type() ? c->Type()->executionOrder : 0; }

void KeepRoom(std::vector<Handle>& done, std::vector<Handle>& queue) {
  done.clear();
  if (queue.empty()) queue.swap(done);
}

void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) CollectTree(child->GetGameObject(), out);
}
}  // namespace

bool World::Before(const Component* a, const Component* b) {
  const int oa = OrderOf(a), ob = OrderOf(b);
  return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

bool World::IsFound(const Component& c, bool includeInactive) {
  const GameObject& o = *c.gameObject_;
  return !c.destroyPending_ && !o.destroyPending_ && (includeInactive || o.ActiveInHierarchy());
}

// An object's Transform has sequence 0 and comes first in it; its other components join in sequence.
bool World::InObjectOrder(const Component* a, const Component* b) {
  const size_t oa = a->gameObject_->worldIndex_, ob = b->gameObject_->worldIndex_;
  return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

World::World() : previous_(current_) {
  current_ = this;
  Time::Reset();
}

World::~World() {
  // Objects go before the subsystems they may hold resources in.
  // Index loop: an OnDestroy may still make objects.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->GetTransform().Parent()) DestroyNow(*objects_[i]);
  objects_.clear();
  // Reverse order: a later subsystem may draw or read through an earlier one.
  while (!subsystems_.empty()) subsystems_.pop_back();
  current_ = previous_;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  GameObject& o = *objects_.back();
  o.worldIndex_ = objects_.size() - 1;
  IndexByType(o.GetTransform());
  if (parent) o.GetTransform().SetParent(parent, false);
  return o;
}

void World::RegisterComponent(Component& c) {
  c.sequence_ = ++nextSequence_;
  IndexByType(c);
  c.addedIndex_ = added_.size();
  added_.push_back(&c);
}

void World::WakeComponent(Component& c) {
  if (c.wakeWaits_) return;  // its tree is still being built
  HookScope hooks;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  GameObject& o = *c.gameObject_;
  if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && !o.destroyPending_ && o.ActiveInHierarchy()) {
    c.enableCalled_ = true;
    ++runnableVersion_;
    c.OnEnable();
    // Enabled, disabled and enabled again before its Start: it waits there once.
    const bool queued = c.startIndex_ < pendingStart_.size() && pendingStart_[c.startIndex_] == &c;
    if (!c.started_ && !queued) {
      c.startIndex_ = pendingStart_.size();
      pendingStart_.push_back(&c);
    }
  }
}

void World::WakeObjects(const std::vector<GameObject*>& objects) {
  std::vector<Component*> order;
  for (GameObject* o : objects)
    for (const auto& c : o->components_)
      if (c.get() != o->transform_) order.push_back(c.get());
  SortForExecution(order);
  for (Component* c : order) c->wakeWaits_ = false;
  // Hooks may destroy what comes later in the list, but only at the end of the frame.
  for (Component* c : order) {
    if (c->destroyPending_ || c->gameObject_->destroyPending_) continue;
    if (c->gameObject_->ActiveInHierarchy()) WakeComponent(*c);
  }
}

void World::SortForExecution(std::vector<Component*>& list) {
  if (list.size() < 2 || std::is_sorted(list.begin(), list.end(), &World::Before)) return;
  const auto [first, last] =
      std::minmax_element(list.begin(), list.end(),
                          [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
  const uint64_t low = (*first)->sequence_;
  const uint64_t span = (*last)->sequence_ - low + 1;
  if (span > 4 * list.size()) {
    std::sort(list.begin(), list.end(), &World::Before);
    return;
  }
  // Creation order: each in its sequence's slot of a table about as long as the list.
  std::vector<Component*>& bySequence = orderScratch_;
  bySequence.assign(span, nullptr);
  for (Component* c : list) bySequence[c->sequence_ - low] = c;
  std::erase(bySequence, nullptr);
  // Then grouped by execution order (a handful of distinct values), creation order kept within
  // each group: count the groups, lay out where each starts, and place.
  struct Group {
    int order;
    size_t start;  // a count until the starts are laid out
  };
  std::vector<Group> groups;
  auto groupOf = [&groups](const Component* c) {
    const int order = OrderOf(c);
    auto g = std::lower_bound(groups.begin(), groups.end(), order,
                              [](const Group& group, int o) { return group.order < o; });
    return g != groups.end() && g->order == order ? g : groups.insert(g, {order, 0});
  };
  for (const Component* c : bySequence) ++groupOf(c)->start;
  size_t start = 0;
  for (Group& g : groups) start += std::exchange(g.start, start);
  for (Component* c : bySequence) list[groupOf(c)->start++] = c;
}

namespace {

// Puts `added` (in the order of `before`) into `list` (in that order too, with null holes),
// touching only the part of the list that follows the place of the first newcomer: a spawn among
// many objects is merged in time linear in that part, which for components of the usual execution
// order is the newcomers alone. The holes of that part go; returns where it starts and how many
// holes went.
std::pair<size_t, size_t> MergeIntoTail(std::vector<Component*>& list, const std::vector<Component*>& added,
                                        bool (*before)(const Component*, const Component*)) {
  size_t from = list.size();
  while (from > 0 && (!list[from - 1] || before(added.front(), list[from - 1]))) --from;
  const auto tail = list.begin() + static_cast<std::ptrdiff_t>(from);
  const size_t holes = static_cast<size_t>(std::count(tail, list.end(), nullptr));
  list.erase(std::remove(tail, list.end(), nullptr), list.end());
  const auto mid = static_cast<std::ptrdiff_t>(list.size());
  list.insert(list.end(), added.begin(), added.end());
  std::inplace_merge(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + mid, list.end(),
                     before);
  return {from, holes};
}

}  // namespace

void World::MergeAdded() {
  std::erase(added_, nullptr);
  if (added_.empty()) return;
  // Before is a total order (sequences are unique), so ordering the newcomers and merging them in
  // gives what a full sort would.
  SortForExecution(added_);
  const auto [from, holes] = MergeIntoTail(components_, added_, &World::Before);
  componentHoles_ -= holes;
  for (size_t i = from; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
  MergeIntoPass(fixedUpdates_, [](const Component* c) { return !c->noFixedUpdate_; });
  MergeIntoPass(updates_, [](const Component* c) { return !c->noUpdate_; });
  MergeIntoPass(lateUpdates_, [](const Component* c) { return !c->noLateUpdate_; });
  MergeIntoPass(routineOwners_, [](const Component* c) { return !c->routines_.empty(); });
  for (Component* c : added_) c->addedIndex_ = SIZE_MAX;
  added_.clear();
}

template <class Takes>
void World::MergeIntoPass(HookPass& pass, Takes takes) {
  if (pass.stale) return;  // gathered whole at its next run
  std::vector<Component*>& joining = joiningScratch_;
  joining.clear();
  for (Component* c : added_)
    if (takes(c)) joining.push_back(c);
  if (joining.empty()) return;
  const size_t from = MergeIntoTail(pass.list, joining, &World::Before).first;
  for (size_t i = from; i < pass.list.size(); ++i) pass.list[i]->passIndex_[pass.slot] = i;
  ++runnableVersion_;
}

void World::IndexByType(Component& c) {
  if (c.typeIndexSlot_ == SIZE_MAX) c.typeIndexSlot_ = componentsByType_.Add(c, typeid(c));
}

void World::RemoveFromComponentLists(Component& c) {
  if (c.typeIndexSlot_ != SIZE_MAX) {
    if (Component* moved = componentsByType_.Remove(typeid(c), c.typeIndexSlot_))
      moved->typeIndexSlot_ = c.typeIndexSlot_;
    c.typeIndexSlot_ = SIZE_MAX;
  }
  if (c.worldIndex_ < components_.size() && components_[c.worldIndex_] == &c) {
    components_[c.worldIndex_] = nullptr;
    ++componentHoles_;
  }
  c.worldIndex_ = SIZE_MAX;
  // Both queues skip the holes when they are next read.
  if (c.addedIndex_ < added_.size() && added_[c.addedIndex_] == &c) added_[c.addedIndex_] = nullptr;
  c.addedIndex_ = SIZE_MAX;
  if (c.startIndex_ < pendingStart_.size() && pendingStart_[c.startIndex_] == &c)
    pendingStart_[c.startIndex_] = nullptr;
  c.startIndex_ = SIZE_MAX;
  for (HookPass* pass : {&fixedUpdates_, &updates_, &lateUpdates_, &routineOwners_}) {
    size_t& at = c.passIndex_[pass->slot];
    if (at < pass->list.size() && pass->list[at] == &c) pass->list[at] = nullptr;
    at = SIZE_MAX;
  }
  ++runnableVersion_;  // it may still be in a runnable list, which must not outlive it
}

void World::RemoveFromObjectList(GameObject& o) {
  const size_t i = o.worldIndex_;
  if (i < objects_.size() && objects_[i].get() == &o) {
    ++objectHoles_;
    objects_[i].reset();
  }
}

void World::CompactComponents() {
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->worldIndex_ = i;
  componentHoles_ = 0;
}

void World::CompactObjects() {
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
  objectHoles_ = 0;
}

void World::ProcessStarts() {
  MergeAdded();
  while (!pendingStart_.empty()) {
    // Start in execution order; a Start may queue more, handled in the next round.
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::erase(batch, nullptr);
    for (Component* c : batch) c->startIndex_ = SIZE_MAX;
    SortForExecution(batch);
    for (Component* c : batch) {
      if (c->started_ || !c->enableCalled_ || c->destroyPending_ || c->gameObject_->destroyPending_) continue;
      c->started_ = true;
      ++runnableVersion_;
      c->Start();
    }
  }
  MergeAdded();
}

// The flag that most often says no (an inactive object's components never had OnEnable) comes
// first.
bool World::Runs(const Component* c) {
  return c && c->enableCalled_ && c->started_ && !c->destroyPending_ && c->enabled_ &&
         !c->gameObject_->destroyPending_;
}

template <class Takes>
void World::Gather(HookPass& pass, Takes takes) {
  pass.list.clear();
  for (Component* c : components_) {
    if (!c || !takes(c)) continue;
    c->passIndex_[pass.slot] = pass.list.size();
    pass.list.push_back(c);
  }
  pass.stale = false;
  pass.runnableFor = UINT64_MAX;
}

void World::CompactPass(HookPass& pass, size_t holes) {
  if (holes == 0 || holes * 8 < pass.list.size()) return;
  std::erase(pass.list, nullptr);
  for (size_t i = 0; i < pass.list.size(); ++i) pass.list[i]->passIndex_[pass.slot] = i;
}

void World::FindRunnable(HookPass& pass) {
  CompactPass(pass, static_cast<size_t>(std::count(pass.list.begin(), pass.list.end(), nullptr)));
  pass.runnable.clear();
  for (Component* c : pass.list)
    if (Runs(c)) pass.runnable.push_back(c);
  pass.runnableFor = runnableVersion_;
}

template <void (Component::*Hook)(), bool Component::*Lacks>
void World::RunPass(HookPass& pass) {
  // Hooks cannot change components_ meanwhile (additions wait in added_, destroys for the end of
  // the frame), so both lists hold still under the loop; the pass's only change is a hole where
  // a component turned out to lack the hook.
  if (pass.stale) Gather(pass, [](const Component* c) { return !(c->*Lacks); });
  if (pass.runnableFor != runnableVersion_) FindRunnable(pass);
  const uint64_t version = runnableVersion_;
  for (size_t k = 0; k < pass.runnable.size(); ++k) {
    Component* c = pass.runnable[k];
    if (!Runs(c)) continue;
    const size_t at = c->passIndex_[pass.slot];
    if (at >= pass.list.size() || pass.list[at] != c) continue;  // it left the pass meanwhile
    (c->*Hook)();
    if (c->*Lacks) {
      pass.list[at] = nullptr;
      c->passIndex_[pass.slot] = SIZE_MAX;
      ++runnableVersion_;
    }
    if (runnableVersion_ != version) {
      RunPassFrom<Hook, Lacks>(pass, at + 1);
      return;
    }
  }
}

template <void (Component::*Hook)(), bool Component::*Lacks>
void World::RunPassFrom(HookPass& pass, size_t from) {
  for (size_t i = from; i < pass.list.size(); ++i) {
    Component* c = pass.list[i];
    if (!Runs(c)) continue;
    (c->*Hook)();
    if (c->*Lacks) {
      pass.list[i] = nullptr;
      c->passIndex_[pass.slot] = SIZE_MAX;
    }
  }
}

void World::FixedUpdatePass() { RunPass<&Component::FixedUpdate, &Component::noFixedUpdate_>(fixedUpdates_); }
void World::UpdatePass() { RunPass<&Component::Update, &Component::noUpdate_>(updates_); }
void World::LateUpdatePass() { RunPass<&Component::LateUpdate, &Component::noLateUpdate_>(lateUpdates_); }

void World::RoutinePass(float delta, float unscaledDelta) {
  // Over the components that had routines when last gathered: StartRoutine marks the list stale,
  // and one whose routines have all ended leaves a hole.
  HookPass& pass = routineOwners_;
  if (pass.stale) Gather(pass, [](const Component* c) { return !c->routines_.empty(); });
  const uint64_t frame = TimeState::Get().frame;
  size_t holes = 0;
  for (size_t i = 0; i < pass.list.size(); ++i) {
    Component* c = pass.list[i];
    if (!c) {
      ++holes;
      continue;
    }
    if (c->routines_.empty()) {
      pass.list[i] = nullptr;
      c->passIndex_[pass.slot] = SIZE_MAX;
      ++holes;
      continue;
    }
    if (c->destroyPending_ || c->gameObject_->destroyPending_ || !c->gameObject_->ActiveInHierarchy())
      continue;
    c->StepRoutines(delta, unscaledDelta, frame);
  }
  CompactPass(pass, holes);
}

void World::RunFrame(float unscaledDelta) {
  TimeState& ts = TimeState::Get();
  if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
  {
    HookScope hooks;
    RunFrameWork(ts, unscaledDelta);
  }
  // 8. end of frame: the engine's own work, after every hook of the frame
  EndOfFrame();
}

void World::RunFrameWork(TimeState& ts, float unscaledDelta) {
  ++ts.frame;
  ts.unscaledDelta = unscaledDelta;
  ts.delta = unscaledDelta * ts.timeScale;
  ts.time += ts.delta;
  ts.unscaledTime += unscaledDelta;

  // 1. input
  for (auto& s : subsystems_) s->BeginFrame();

  // 2. fixed steps from the scaled-time accumulator; a slow frame feeds at most maximumDelta.
  accumulator_ += std::min(ts.delta, ts.maximumDelta);
  const double step = ts.fixedDelta;
  while (accumulator_ + 1e-9 >= step) {
    ProcessStarts();
    ts.inFixedStep = true;
    FixedUpdatePass();
    for (auto& s : subsystems_) s->FixedStep(ts.fixedDelta);
    ts.inFixedStep = false;
    accumulator_ -= step;
  }
  if (accumulator_ < 0) accumulator_ = 0;

  // 3. Update, 4. routines, 5. tweens, 6. LateUpdate, 7. render
  ProcessStarts();
  UpdatePass();
  RoutinePass(ts.delta, unscaledDelta);
  for (auto& s : subsystems_) s->AfterRoutines(ts.delta, unscaledDelta);
  LateUpdatePass();
  for (auto& s : subsystems_) s->Render();
}

void World::EndOfFrame() {
  ApplyDestroys();
  ApplySceneLoad();
  // Amortised: each compaction follows at least size/8 destroys.
  if (componentHoles_ > 0 && componentHoles_ * 8 >= components_.size()) CompactComponents();
  if (objectHoles_ > 0 && objectHoles_ * 8 >= objects_.size()) CompactObjects();
}

void World::MarkTreeDestroyPending(GameObject& root) {
  root.destroyPending_ = true;
  for (Transform* child : root.GetTransform().Children()) MarkTreeDestroyPending(child->GetGameObject());
}

void World::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  MarkTreeDestroyPending(object);
  pendingDestroys_.push_back(object.GetHandle());
  for (auto& s : subsystems_) s->DestroyQueued(object);
}

void World::Destroy(Component& component) {
  if (&component == component.gameObject_->transform_) {
    Log::Error("A Transform cannot be destroyed; destroy its game object instead");
    return;
  }
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  ++component.gameObject_->componentsVersion_;
  pendingComponentDestroys_.push_back(component.GetHandle());
}

void World::DestroyImmediate(GameObject& object) {
  if (InComponentCode()) {
    Log::Error("DestroyImmediate(\"" + object.Name() +
               "\") from component code; it is destroyed at the end of the frame instead");
    Destroy(object);
    return;
  }
  DestroyNow(object);
}

void World::DestroyUnwokenNow(GameObject& object) {
  std::vector<GameObject*> tree;
  CollectTree(object, tree);
  for (GameObject* o : tree)
    for (const auto& c : o->components_)
      if (c->awoken_ && c.get() != o->transform_) {
        DestroyImmediate(object);
        return;
      }
  DestroyNow(object);
}

void World::ApplyDestroys() {
  // Destroys made by OnDestroy hooks are applied in the same pass. The queues hold handles: what
  // went meanwhile with its object (or its whole scene) resolves to nothing and is skipped.
  while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
    std::vector<Handle> comps;
    comps.swap(pendingComponentDestroys_);
    for (Handle h : comps) {
      auto* c = static_cast<Component*>(Object::Resolve(h));
      if (!c) continue;
      if (c->enableCalled_) {
        HookScope hooks;
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) {
        HookScope hooks;
        c->awoken_ = false;
        c->OnDestroy();
      }
      RemoveFromComponentLists(*c);
      GameObject& owner = *c->gameObject_;
      std::erase_if(owner.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      ++owner.componentsVersion_;
    }
    std::vector<Handle> objs;
    objs.swap(pendingDestroys_);
    for (Handle h : objs)
      if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) DestroyNow(*o);
    // The queues keep their room for the next frame's destroys unless hooks queued more meanwhile.
    KeepRoom(comps, pendingComponentDestroys_);
    KeepRoom(objs, pendingDestroys_);
  }
}

void World::DestroyNow(GameObject& object) {
  // The list of the tree is kept for the next destroy, so a level's roots go one by one without
  // allocating (a nested destroy, should there be one, finds it taken and makes its own).
  std::vector<GameObject*> tree = std::move(treeScratch_);
  tree.clear();
  CollectTree(object, tree);
  for (GameObject* o : tree) o->destroyPending_ = true;
  // OnDisable for everything enabled, then OnDestroy for everything that woke, parents first.
  // Index loops: a hook may add components; it cannot free any (see DestroyImmediate).
  {
    HookScope hooks;
    for (GameObject* o : tree) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->enableCalled_) {
          c->enableCalled_ = false;
          c->OnDisable();
        }
        if (!c->routines_.empty()) c->StopAllRoutines();
      }
    }
    for (GameObject* o : tree) {
      for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (!c->awoken_ || c == o->transform_) continue;
        c->awoken_ = false;
        c->OnDestroy();
      }
    }
  }
  tree.front()->GetTransform().SetParent(nullptr, false);
  // Children first, so no Transform outlives... its parent's bookkeeping.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    for (const auto& c : (*it)->components_) RemoveFromComponentLists(*c);
    RemoveFromObjectList(**it);
  }
  treeScratch_ = std::move(tree);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && !o->destroyPending_ && o->tag_ == tag && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyPending_ && o->tag_ == tag && o->ActiveInHierarchy()) out.push_back(o.get());
  return out;
}

GameObject* World::FindByPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyPending_ || o->GetTransform().Parent() || o->name_ != rootName) continue;
    if (slash == std::string_view::npos) return o.get();
    if (Transform* t = o->GetTransform().Find(path.substr(slash + 1))) return &t->GetGameObject();
  }
  return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

size_t World::ObjectCount() const {
  return static_cast<size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void World::ApplySceneLoad() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  if (!LoadSceneNow(name)) Log::Error("Scene \"" + name + "\" was not loaded; the current scene stays");
}

bool World::LoadSceneNow(const std::string& name) {
  if (InComponentCode()) {
    Log::Error("LoadSceneNow(\"" + name +
               "\") from component code; it is loaded at the end of the frame instead");
    LoadScene(name);
    return false;
  }
  // Build first: a bad file leaves the current scene untouched.
  std::vector<Handle> previous;
  for (GameObject* root : RootObjects()) previous.push_back(root->GetHandle());
  if (!sceneSource_) {
    Log::Error("Scene \"" + name + "\": this world has no scene source to build it from");
    return false;
  }
  std::vector<GameObject*> created;
  std::string error;
  if (!sceneSource_->BuildScene(name, created, error)) {
    Log::Error(error);
    return false;
  }
  std::vector<Handle> created_handles;
  for (GameObject* o : created) created_handles.push_back(o->GetHandle());
  for (auto& s : subsystems_) s->BeforeSceneUnload();
  for (Handle h : previous) {
    // An OnDestroy may have moved a root under one that went before it; handles tell.
    auto* root = static_cast<GameObject*>(Object::Resolve(h));
    if (root && !root->survivesLoad_ && !root->GetTransform().Parent()) DestroyNow(*root);
  }
  activeScene_ = name;
  std::vector<GameObject*> alive;
  for (Handle h : created_handles)
    if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) alive.push_back(o);
  WakeObjects(alive);
  for (auto& s : subsystems_) s->AfterSceneLoad();
  return true;
}

void World::Dispatch(GameObject& target, void (Component::*hook)(Collider2D&), Collider2D& other) {
  HookScope hooks;
  // Only the components present when the callback began; a hook may add more, or destroy the
  // target (which takes effect at the end of the frame, and ends this dispatch).
  const size_t n = target.components_.size();
  for (size_t i = 0; i < n; ++i) {
    if (target.destroyPending_) return;
    Component* c = target.components_[i].get();
    if (c->enableCalled_ && !c->destroyPending_) (c->*hook)(other);
  }
}

void World::SendTriggerEnter(GameObject& target, Collider2D& other) {
  Dispatch(target, &Component::OnTriggerEnter, other);
}
void World::SendTriggerStay(GameObject& target, Collider2D& other) {
  // Stays come every step for every overlap, sleepers' too: an object none of whose components
  // listens for them costs one test, a component that does not listen one more.
  if (target.noTriggerStay_) return;
  HookScope hooks;
  // As in Dispatch: the components present at the start, until the target is destroyed.
  const size_t n = target.components_.size();
  bool listens = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = target.components_[i].get();
    if (c->noTriggerStay_) continue;
    if (target.destroyPending_) return;
    if (c->enableCalled_ && !c->destroyPending_) c->OnTriggerStay(other);
    listens = listens || !c->noTriggerStay_;
  }
  if (!listens && target.components_.size() == n) target.noTriggerStay_ = true;
}
void World::SendTriggerExit(GameObject& target, Collider2D& other) {
  Dispatch(target, &Component::OnTriggerExit, other);
}

void World::SendDrawGizmos() {
  HookScope hooks;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->enableCalled_ && !c->destroyPending_) c->OnDrawGizmos();
  }
}

}  // namespace engine
