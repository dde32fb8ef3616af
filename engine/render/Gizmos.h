#pragma once
// Debug drawing for the editor. Components call these inside OnDrawGizmos; the Renderer collects
// them once per frame while gizmos are on and draws them over the world, unlit, in world units.
// Calls made outside the collection are ignored, so stray calls never pile up.
#include <span>

#include "engine/math/Vec.h"

namespace engine {

struct GizmoCommand {
  enum class Kind { Line, WireSphere, Sphere };
  Kind kind = Kind::Line;
  Vec3 a;  // line start, or sphere centre
  Vec3 b;  // line end
  float radius = 0;
  Color color;
};

class Gizmos final {
 public:
  // The colour of the gizmos that follow; reset to white before each collection.
  static void SetColor(Color color);
  [[nodiscard]] static Color GetColor();

  static void DrawLine(Vec3 from, Vec3 to);
  // A line from `from` along `direction` (its full length).
  static void DrawRay(Vec3 from, Vec3 direction);
  // Circles in the view plane: the 2D view of a sphere.
  static void DrawWireSphere(Vec3 center, float radius);
  static void DrawSphere(Vec3 center, float radius);

  // On with --editor; F1 toggles it in a running game.
  [[nodiscard]] static bool Enabled();
  static void SetEnabled(bool enabled);

  // For the Renderer: clears the list and starts accepting calls / stops accepting them.
  static void BeginCollect();
  static void EndCollect();
  // What was collected since the last BeginCollect.
  [[nodiscard]] static std::span<const GizmoCommand> Commands();
};

}  // namespace engine
