/*
 * Keeps one shared list of debug shapes that the draw calls append to between BeginCollect and
 * EndCollect. Shapes stay readable through Commands after EndCollect, until the next BeginCollect
 * empties the list, so a span taken earlier must not be kept across it.
 */
#include "engine/render/Gizmos.h"

#include <vector>

namespace engine {
namespace {
struct State {
  std::vector<GizmoCommand> commands;
  Color color{1, 1, 1, 1};
  bool collecting = false;
  bool enabled = false;
};
State& S() {
  static State s;
  return s;
}
void Add(GizmoCommand c) {
  State& s = S();
  if (!s.collecting) return;
  // Replaces the empty colour passed by the draw functions, so a later SetColor leaves stored
  // shapes unchanged.
  c.color = s.color;
  s.commands.push_back(c);
}
}  // namespace

void Gizmos::SetColor(Color color) { S().color = color; }
Color Gizmos::GetColor() { return S().color; }

void Gizmos::DrawLine(Vec3 from, Vec3 to) { Add({GizmoCommand::Kind::Line, from, to, 0, {}}); }
void Gizmos::DrawRay(Vec3 from, Vec3 direction) {
  Add({GizmoCommand::Kind::Line, from, from + direction, 0, {}});
}
void Gizmos::DrawWireSphere(Vec3 center, float radius) {
  Add({GizmoCommand::Kind::WireSphere, center, center, radius, {}});
}
void Gizmos::DrawSphere(Vec3 center, float radius) {
  Add({GizmoCommand::Kind::Sphere, center, center, radius, {}});
}

bool Gizmos::Enabled() { return S().enabled; }
// Add does not check this flag; collecting alone decides whether shapes are stored.
void Gizmos::SetEnabled(bool enabled) { S().enabled = enabled; }

void Gizmos::BeginCollect() {
  State& s = S();
  s.commands.clear();
  s.color = {1, 1, 1, 1};
  s.collecting = true;
}

void Gizmos::EndCollect() { S().collecting = false; }

std::span<const GizmoCommand> Gizmos::Commands() { return S().commands; }

}  // namespace engine
