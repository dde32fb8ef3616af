#pragma once
// A component with exactly one registered instance per concrete type T. The instance registers
// itself when its object is created, can be created on demand in an empty object, and by default
// survives scene loads. A second T that wakes while one is registered destroys its own object.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace VantleUtils {

template <class T>
class SingletonBaseBehaviour : public engine::Component {
 public:
  // The registered instance, created on demand when there is none; null when creation is refused.
  static T* Instance() {
    if (instance) return instance.Get();
    return CreateInstanceInScene();
  }
  // Whether an instance is registered and alive. Never creates anything.
  static bool HasInstance() { return static_cast<bool>(instance); }

  [[nodiscard]] virtual bool AllowCreateOnDemand() const { return true; }
  [[nodiscard]] virtual bool DestroyOnload() const { return false; }

 protected:
  SingletonBaseBehaviour() = default;

  // Once per registration.
  virtual void OnInitialize() {}
  // Each time an instance is registered by its own creation.
  virtual void OnAwake() {}
  // For every destroyed instance, duplicates included.
  virtual void OnDestroyMessage() {}

  void Awake() final {
    // A temporary made on demand that is then refused does no start-up work: the refusal's error
    // line is all that reading Instance() gives.
    if (creatingOnDemand && !AllowCreateOnDemand()) return;
    if (!instance) {
      instance = static_cast<T*>(this);
      if (!initialized) {
        OnInitialize();
        initialized = true;
      }
      if (!DestroyOnload()) GetGameObject().DontDestroyOnLoad();
      OnAwake();
    } else if (instance.Get() != static_cast<T*>(this)) {
      engine::World::Get().Destroy(GetGameObject());
    }
  }

  void OnDestroy() final {
    if (instance.Get() == static_cast<T*>(this)) NotifyInstanceDestroy();
    OnDestroyMessage();
  }

 private:
  static T* CreateInstanceInScene() {
    engine::GameObject& object = engine::World::Get().CreateObject("SingletonInstance");
    creatingOnDemand = true;
    T& created = object.AddComponent<T>();  // its creation hook registers it
    creatingOnDemand = false;
    if (!created.AllowCreateOnDemand()) {
      engine::Log::Error(engine::QualifiedTypeName(typeid(T)) +
                         " is not allowed to create on demand! Destroy it!");
      engine::World::Get().Destroy(object);
      instance.Reset();
      return nullptr;
    }
    if (!initialized) {
      // Through the base: subclasses keep their overrides protected.
      static_cast<SingletonBaseBehaviour&>(created).OnInitialize();
      initialized = true;
    }
    instance = &created;
    return &created;
  }

  void NotifyInstanceDestroy() {
    instance.Reset();
    initialized = false;
  }

  static inline engine::Ref<T> instance;
  static inline bool initialized = false;
  static inline bool creatingOnDemand = false;
};

}  // namespace VantleUtils
