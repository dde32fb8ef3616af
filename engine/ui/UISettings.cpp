/*
 * Reads the UI settings from the project's JSON: Parse fills a default object through Reflect,
 * then logs and replaces numbers that are out of range.
 */
#include "engine/ui/UISettings.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"
#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"

namespace engine {

void UISettings::Reflect(FieldVisitor& v) {
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("font", font);
  v("clickSound", clickSound);
}

UISettings UISettings::Parse(std::string_view json) {
  UISettings read;
  // On failure fresh defaults go back, so nothing half read gets out.
  if (!ReadProjectSection(json, "ui", [&read](FieldVisitor& v) { read.Reflect(v); })) return {};
  // Negated so that a NaN side, which fails any >= test, is caught too; [800, 0] loses both sides,
  // not just the 0.
  if (!(read.referenceResolution.x >= 1 && read.referenceResolution.y >= 1)) {
    Log::Error("project.json: ui: referenceResolution: both sides must be at least 1; 1920 x 1080 is used");
    read.referenceResolution = UISettings{}.referenceResolution;
  }
  if (!(read.matchWidthOrHeight >= 0 && read.matchWidthOrHeight <= 1)) {
    Log::Error("project.json: ui: matchWidthOrHeight: must be from 0 to 1; clamped");
    // NaN has no nearest bound, so it becomes 0.5, while 1.7 becomes 1.
    read.matchWidthOrHeight = std::isnan(read.matchWidthOrHeight) ? 0.5f : Clamp01(read.matchWidthOrHeight);
  }
  return read;
}

UISettings UISettings::FromProject(const ProjectSettings& project) { return Parse(project.uiJson); }

}  // namespace engine
