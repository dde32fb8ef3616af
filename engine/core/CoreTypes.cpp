#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
void RegisterCoreTypes() {
  // Known by name for references, but never created from data: every object already has one.
  TypeRegistry::Get().Add("Transform", typeid(Transform));
}
}  // namespace engine
