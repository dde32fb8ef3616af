#pragma once
// The "render" section of project.json:
// {"logicalResolution": [1280, 720], "vsync": true, "icon": "sprites/icon_256.png"}.
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

struct ProjectSettings;
class FieldVisitor;

struct RenderSettings {
  // The picture's size in logical pixels; the window letterboxes it, headless frames have it.
  Vec2 logicalResolution{1280, 720};
  bool vsync = true;
  // Asset path of the window's icon (a PNG under the assets folder); "" for the system's default.
  std::string icon;

  void Reflect(FieldVisitor& v);
  // Reads the section ("" keeps the defaults). A bad section is an error line naming the key,
  // and the defaults stay.
  [[nodiscard]] static RenderSettings Parse(std::string_view json);
  [[nodiscard]] static RenderSettings FromProject(const ProjectSettings& project);
};

}  // namespace engine
