/*
 * Enabled lights queue in a shared list in the order they were enabled, and the front one supplies
 * the world tint.
 */
#include "engine/render/GlobalLight2D.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {
namespace {
std::vector<GlobalLight2D*>& Lights() {
  static std::vector<GlobalLight2D*> lights;
  return lights;
}
}  // namespace

GlobalLight2D* GlobalLight2D::Current() { return Lights().empty() ? nullptr : Lights().front(); }

Color GlobalLight2D::CurrentTint() {
  const GlobalLight2D* light = Current();
  if (!light) return {1, 1, 1, 1};
  // Negative intensity counts as 0. There is no upper clamp: intensity 2 with red 0.6 gives 1.2.
  const float i = std::max(light->intensity, 0.0f);
  return {light->color.r * i, light->color.g * i, light->color.b * i, 1};
}

void GlobalLight2D::OnEnable() { Lights().push_back(this); }
void GlobalLight2D::OnDisable() { std::erase(Lights(), this); }

void GlobalLight2D::Reflect(FieldVisitor& v) {
  v("intensity", intensity);
  v("color", color);
}

}  // namespace engine
