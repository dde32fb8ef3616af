#pragma once
// A component with one registered instance per T that, when none exists, is made from the template
// stored under T's simple name in the resource folder (assets/resources/<Name>.json). It always
// survives scene loads.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"

namespace VantleUtils {

template <class T>
class SingletonFromResource : public engine::Component {
 public:
  // The registered instance: the first active T in the loaded scene, else a copy of the resource
  // template. Null when the template is missing (the engine logs that) or refuses creation.
  static T* Instance() {
    if (instance) return instance.Get();
    T* found = engine::World::Get().FindObjectOfType<T>();
    if (!found) found = CreateInstanceInScene();
    if (!found) return nullptr;
    if (!initialized) {
      // Through the base: subclasses keep their overrides protected.
      static_cast<SingletonFromResource*>(found)->OnInitialize();
      initialized = true;
    }
    instance = found;
    return found;
  }

  [[nodiscard]] virtual bool AllowCreateOnDemand() const { return true; }

 protected:
  SingletonFromResource() = default;

  virtual void OnInitialize() {}
  virtual void OnAwake() {}
  virtual void OnDestroyMessage() {}

  void Awake() final {
    if (!instance) {
      instance = static_cast<T*>(this);
      if (!initialized) {
        OnInitialize();
        initialized = true;
      }
      GetGameObject().DontDestroyOnLoad();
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
    engine::GameObject* object =
        engine::Assets::Instantiate("resources/" + engine::SimpleTypeName(typeid(T)));
    if (!object) return nullptr;
    T* created = object->GetComponent<T>();
    if (!created) {
      engine::World::Get().Destroy(*object);
      return nullptr;
    }
    if (!created->AllowCreateOnDemand()) {
      engine::World::Get().Destroy(*object);
      // The copy registered itself while it was made; its registration ends here, not when the
      // destroy is applied (by then it is no longer the instance), so the next one initialises.
      created->NotifyInstanceDestroy();
      return nullptr;
    }
    return created;
  }

  void NotifyInstanceDestroy() {
    instance.Reset();
    initialized = false;
  }

  static inline engine::Ref<T> instance;
  static inline bool initialized = false;
};

}  // namespace VantleUtils
