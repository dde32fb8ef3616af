/*
 * Reads the render section of the project's JSON into settings and checks the values before anyone
 * uses them. A bad resolution or icon is logged and replaced by its default on its own, leaving
 * the other fields as read.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteFile.h"

namespace engine {

void RenderSettings::Reflect(FieldVisitor& v) {
  v("logicalResolution", logicalResolution);
  v("vsync", vsync);
  v("icon", icon);
}

RenderSettings RenderSettings::Parse(std::string_view json) {
  RenderSettings read;
  // A failed read returns fresh defaults, dropping whatever was already filled in.
  if (!ReadProjectSection(json, "render", [&read](FieldVisitor& v) { read.Reflect(v); })) return {};
  const Vec2 r = read.logicalResolution;
  // The range test is negated so that NaN, which fails every comparison, is refused too; 1280.5 is
  // refused because its floor is 1280.
  if (!(r.x >= 1 && r.y >= 1 && r.x <= 16384 && r.y <= 16384) || r.x != std::floor(r.x) ||
      r.y != std::floor(r.y)) {
    Log::Error(
        "project.json: render: logicalResolution: must be two whole numbers from 1 to 16384; 1280 x 720 is "
        "used");
    read.logicalResolution = RenderSettings{}.logicalResolution;
  }
  if (const std::string problem = read.icon.empty() ? "" : SpriteFile::Problem(read.icon); !problem.empty()) {
    Log::Error("project.json: render: icon: " + problem + "; the system's default is used");
    read.icon.clear();
  }
  return read;
}

RenderSettings RenderSettings::FromProject(const ProjectSettings& project) {
  return Parse(project.renderJson);
}

}  // namespace engine
