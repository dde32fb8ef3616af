#pragma once
// The "physics" section of project.json: {"continuousCollision": true}.
#include <string_view>

namespace engine {

struct ProjectSettings;
class FieldVisitor;

struct PhysicsSettings {
  // Box2D's continuous collision: fast dynamic bodies cannot tunnel through static ones, and
  // bullets (Rigidbody2D "bullet") not through moving ones either. Off, no body is swept (Box2D 2.4
  // has no sweep for bullets alone); with many resting bodies the step is then cheaper (see
  // bench/resting_bodies.cpp).
  bool continuousCollision = true;

  void Reflect(FieldVisitor& v);
  // Reads the section ("" keeps the defaults). A bad section is an error line naming the key,
  // and the defaults stay.
  [[nodiscard]] static PhysicsSettings Parse(std::string_view json);
  [[nodiscard]] static PhysicsSettings FromProject(const ProjectSettings& project);
};

}  // namespace engine
