/*
 * Spawns the template a data reference names, by handing its asset path and world pose to Assets.
 */
#include "engine/core/TemplateRef.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

GameObject* TemplateRef::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  // Tested before the prefix is added: AssetPath() is never empty, so the case could not be told
  // apart afterwards.
  if (path.empty()) {
    Log::Error("A template reference without a template was instantiated");
    return nullptr;
  }
  return Assets::Instantiate(AssetPath(), position, rotation, parent);
}

}  // namespace engine
