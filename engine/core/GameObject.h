#pragma once
// A named object in a scene: tag, layer (0..31), active flag, a Transform and components.
// Game objects are made and destroyed through the World; destruction is applied at the end of
// the frame, and Refs to the object read as none from then on.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  // Its Transform first, then the components in the order they were added.
  using ComponentList = std::vector<std::unique_ptr<Component>, storage::Allocator<std::unique_ptr<Component>>>;

  ~GameObject() override;

  [[nodiscard]] const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // The names from the root down to this object, "Root/Child/Name", as data files name objects.
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] int Layer() const { return layer_; }
  // Layers outside 0..31 are refused with an error line.
  void SetLayer(int layer);

  [[nodiscard]] Transform& GetTransform() { return *transform_; }
  [[nodiscard]] const Transform& GetTransform() const { return *transform_; }

  [[nodiscard]] bool ActiveSelf() const { return activeSelf_; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  // Deactivating calls OnDisable on enabled components below and ends their routines;
  // activating calls Awake (first time) and OnEnable.
  void SetActive(bool active);
  [[nodiscard]] bool IsDestroyPending() const { return destroyPending_; }
  // False once the World has found that none of its components handles OnTriggerStay (until a
  // component is added), so a stay for it can be skipped without asking them.
  [[nodiscard]] bool MayHearTriggerStays() const { return !noTriggerStay_; }

  // Adds a component; on an active object its Awake and OnEnable run before this returns.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto c = std::unique_ptr<T>(new T(std::forward<A>(args)...));
    T& ref = *c;
    Attach(std::move(c), typeid(T));
    return ref;
  }
  // Adds a component made elsewhere (data loading); `wake` false leaves Awake to the caller.
  Component& AddComponent(std::unique_ptr<Component> c, bool wake = true);

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->Parent())
      if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (auto* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->Children())
      if (auto* c = child->GetGameObject().GetComponentInChildren<T>()) return c;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = As<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (Transform* child : transform_->Children())
      child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  // The first component whose registered type is `typeName` or derives from it (see
  // TypeBuilder::Base); null for an unregistered name.
  [[nodiscard]] Component* GetComponent(std::string_view typeName) const;
  [[nodiscard]] const ComponentList& Components() const { return components_; }
  // Moves whenever GetComponent may answer otherwise: a component added, one queued for
  // destruction, one removed. A lookup kept beside the version it was made at stays right while
  // the two agree (see ComponentCache).
  [[nodiscard]] uint64_t ComponentsVersion() const { return componentsVersion_; }

  // Marks a root object to survive scene loads (a child is lifted to a root first, which
  // activates it when only an inactive parent kept it inactive).
  void DontDestroyOnLoad();
  [[nodiscard]] bool SurvivesSceneLoad() const { return survivesLoad_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  explicit GameObject(std::string name);
  // c as a T, or null. Nothing derives from a final type, so for one the exact type tells, which
  // costs far less than a cast that searches the class tree (game code asks every frame).
  template <class T>
  [[nodiscard]] static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  void Attach(std::unique_ptr<Component> c, std::type_index type, bool wake = true);
  void ActivateHierarchy();    // Awake/OnEnable of everything now active below
  void DeactivateHierarchy();  // OnDisable and routine stop below
  // After a change of parent: the hooks of becoming active or inactive in the hierarchy.
  void HierarchyActiveChanged(bool wasActive);
  // False when becoming active or inactive could call nothing: it is going, or it has nothing
  // but its Transform (no other component, no child, no routine, never enabled by hand).
  [[nodiscard]] bool MayHearActivation() const;

  std::string name_;
  size_t worldIndex_ = SIZE_MAX;  // its slot in World::objects_
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  bool survivesLoad_ = false;
  // None of its components handles OnTriggerStay (learnt by the World; a new component clears it).
  bool noTriggerStay_ = false;
  Transform* transform_ = nullptr;
  ComponentList components_;
  uint64_t componentsVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
