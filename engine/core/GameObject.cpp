/*
 * Builds a game object around its Transform, attaches components and carries changes of active
 * state down the hierarchy. An object is active only while its own flag and those of its ancestors
 * are set, so SetActive and HierarchyActiveChanged compare that answer before and after a change
 * and run hooks only when it flipped. The hooks reach an object's components first, then its
 * children. Components are registered and woken through the World.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  // Types are never unregistered, so once found the Transform's entry stays valid.
  static const TypeInfo* transformType = nullptr;
  // Looked up again for each new object until the type is registered; an object made before that
  // gets a null type.
  if (!transformType) transformType = TypeRegistry::Get().Find(typeid(Transform));
  t->type_ = transformType;
  t->awoken_ = true;
  t->noTriggerStay_ = true;  // it never hears triggers, and is never enabled to learn so
  transform_ = t.get();
  // Room for the Transform and a few components: most objects never grow the list again.
  components_.reserve(4);
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Later components may still look at the Transform while they go.
  while (!components_.empty()) components_.pop_back();
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_->Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("Layer " + std::to_string(layer) + " of \"" + name_ + "\" is outside 0..31");
    return;
  }
  layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (!t->GetGameObject().activeSelf_) return false;
  return true;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> c, bool wake) {
  Component& ref = *c;
  // typeid of a reference gives the dynamic type, so the component is filed under its real class
  // and not under Component.
  const std::type_index type = typeid(ref);
  Attach(std::move(c), type, wake);
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::type_index type, bool wake) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->type_ = TypeRegistry::Get().Find(type);
  raw->wakeWaits_ = !wake;
  components_.push_back(std::move(c));
  // Raised before the component can wake, so a ComponentCache asked from its Awake already looks
  // again.
  ++componentsVersion_;
  noTriggerStay_ = false;
  if (!World::Exists()) return;
  World& world = World::Get();
  world.RegisterComponent(*raw);
  if (wake && !destroyPending_ && ActiveInHierarchy()) world.WakeComponent(*raw);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  const TypeInfo* wanted = TypeRegistry::Get().Find(typeName);
  if (!wanted) return nullptr;
  for (const auto& c : components_)
    if (!c->destroyPending_ && c->Type() && c->Type()->IsA(*wanted)) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool active) {
  if (active == activeSelf_) return;
  // Taken before the flag changes. Under an inactive parent it is false both before and after, so
  // only the flag changes and no hook runs.
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  if (destroyPending_) return;
  if (wasActive && !active) DeactivateHierarchy();
  if (!wasActive && ActiveInHierarchy()) ActivateHierarchy();
}

// The caller passes the earlier state because the new parent is already in place and the old
// answer can't be worked out here.
void GameObject::HierarchyActiveChanged(bool wasActive) {
  if (destroyPending_ || !World::Exists()) return;
  const bool active = ActiveInHierarchy();
  if (wasActive && !active) DeactivateHierarchy();
  if (!wasActive && active) ActivateHierarchy();
}

bool GameObject::MayHearActivation() const {
  if (destroyPending_) return false;
  const Component& t = *transform_;
  // The Transform is always in the list, so a size above 1 means another component.
  return components_.size() > 1 || !transform_->Children().empty() || t.enableCalled_ || !t.routines_.empty();
}

void GameObject::ActivateHierarchy() {
  // A child switched off by its own flag ends its branch here, so what lies below it stays asleep.
  if (!activeSelf_) return;
  World& world = World::Get();
  // Index loops: hooks may add components or children (objects are only freed at the end of the
  // frame, see World::DestroyImmediate).
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c != transform_ && !c->destroyPending_) world.WakeComponent(*c);
    if (!ActiveInHierarchy()) return;  // a hook deactivated us again
  }
  for (size_t i = 0; i < transform_->Children().size(); ++i) {
    transform_->Children()[i]->GetGameObject().ActivateHierarchy();
    if (!ActiveInHierarchy()) return;
  }
}

void GameObject::DeactivateHierarchy() {
  World::HookScope hooks;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->enableCalled_) {
      // Cleared before the hook, so a deactivation started from within OnDisable does not call it
      // a second time.
      c->enableCalled_ = false;
      c->OnDisable();
    }
    if (!c->routines_.empty()) c->StopAllRoutines();
  }
  for (size_t i = 0; i < transform_->Children().size(); ++i) {
    GameObject& child = transform_->Children()[i]->GetGameObject();
    // A child with its own flag off was inactive already, so its branch is passed over.
    if (child.activeSelf_) child.DeactivateHierarchy();
  }
}

void GameObject::DontDestroyOnLoad() {
  if (transform_->Parent()) transform_->SetParent(nullptr, true);
  survivesLoad_ = true;
}

}  // namespace engine
