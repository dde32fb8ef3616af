/*
 * Loads the physics settings from project JSON: FromProject passes the stored text to Parse, whose
 * section reader fills a default-constructed object through Reflect.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/core/Reflect.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"

namespace engine {

void PhysicsSettings::Reflect(FieldVisitor& v) { v("continuousCollision", continuousCollision); }

PhysicsSettings PhysicsSettings::Parse(std::string_view json) {
  PhysicsSettings read;
  // Failure returns a fresh object, so anything already written into `read` is dropped.
  if (!ReadProjectSection(json, "physics", [&read](FieldVisitor& v) { read.Reflect(v); })) return {};
  return read;
}

PhysicsSettings PhysicsSettings::FromProject(const ProjectSettings& project) {
  return Parse(project.physicsJson);
}

}  // namespace engine
