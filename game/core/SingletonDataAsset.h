#pragma once
// A data asset of which one instance is found among the loaded assets, or loaded from the resource
// folder under T's simple name (assets/resources/<Name>.json).
#include <memory>

#include "engine/core/TypeName.h"
#include "engine/data/Assets.h"
#include "engine/data/DataAsset.h"

namespace VantleUtils {

template <class T>
class SingletonDataAsset : public engine::DataAsset {
 public:
  // The asset, or null when neither search finds it (no message). OnInitialized runs each time
  // the reference is acquired anew.
  static std::shared_ptr<T> Instance() {
    std::shared_ptr<T> found = _instance.lock();
    if (!found) {
      found = engine::Assets::FindLoaded<T>();
      if (found) Acquire(found);
    }
    if (!found) {
      found = std::dynamic_pointer_cast<T>(engine::Assets::LoadResource(engine::SimpleTypeName(typeid(T))));
      if (found) Acquire(found);
    }
    return found;
  }

 protected:
  SingletonDataAsset() = default;
  virtual void OnInitialized() {}

 private:
  static void Acquire(const std::shared_ptr<T>& asset) {
    _instance = asset;
    static_cast<SingletonDataAsset&>(*asset).OnInitialized();
  }

  // Weak: the asset database owns loaded assets; once it lets go, the reference reads as empty.
  static inline std::weak_ptr<T> _instance;
};

}  // namespace VantleUtils
