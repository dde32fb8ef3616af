#include "engine/physics/PhysicsSettings.h"

#include "engine/core/JsonIO.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"

namespace engine {

void PhysicsSettings::Reflect(FieldVisitor& v) { v("continuousCollision", continuousCollision); }

PhysicsSettings PhysicsSettings::Parse(std::string_view json) {
  PhysicsSettings settings;
  if (json.empty()) return settings;
  PhysicsSettings read;
  std::string error;
  JsonReadOptions options;
  options.fileName = "project.json";
  options.objectPath = "physics";
  if (!ReadJson(json, read, options, error)) {
    Log::Error(error + "; the default physics settings are used");
    return settings;
  }
  return read;
}

PhysicsSettings PhysicsSettings::FromProject(const ProjectSettings& project) {
  return Parse(project.physicsJson);
}

}  // namespace engine
