/*
 * Spawns the template that a data reference names; an empty reference is refused with an error
 * line before loading is tried.
 */
#include "engine/data/TemplateRef.h"

#include "engine/data/Assets.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject* TemplateRef::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  if (path.empty()) {
    Log::Error("A template reference without a template was instantiated");
    return nullptr;
  }
  return Assets::Instantiate(AssetPath(), position, rotation, parent);
}

}  // namespace engine
