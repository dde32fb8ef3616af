#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/core/JsonIO.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Reflect.h"

namespace engine {

void RenderSettings::Reflect(FieldVisitor& v) {
  v("logicalResolution", logicalResolution);
  v("vsync", vsync);
  v("icon", icon);
}

RenderSettings RenderSettings::Parse(std::string_view json) {
  RenderSettings settings;
  if (json.empty()) return settings;
  RenderSettings read;
  std::string error;
  JsonReadOptions options;
  options.fileName = "project.json";
  options.objectPath = "render";
  if (!ReadJson(json, read, options, error)) {
    Log::Error(error + "; the default render settings are used");
    return settings;
  }
  const Vec2 r = read.logicalResolution;
  if (!(r.x >= 1 && r.y >= 1 && r.x <= 16384 && r.y <= 16384) || r.x != std::floor(r.x) ||
      r.y != std::floor(r.y)) {
    Log::Error(
        "project.json: render: logicalResolution: must be two whole numbers from 1 to 16384; 1280 x 720 is "
        "used");
    read.logicalResolution = settings.logicalResolution;
  }
  return read;
}

RenderSettings RenderSettings::FromProject(const ProjectSettings& project) {
  return Parse(project.renderJson);
}

}  // namespace engine
