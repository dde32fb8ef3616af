#pragma once

namespace engine {
// Registers the core's own types (Transform, for references in data files).
void RegisterCoreTypes();
}  // namespace engine
