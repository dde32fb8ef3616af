#pragma once
// The "ui" section of project.json:
//   "ui": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5,
//          "font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "clickSound": "audio/click.wav"}
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

namespace engine {

struct ProjectSettings;
class FieldVisitor;

struct UISettings {
  // The screen size the UI was designed for; rect sizes, offsets and font sizes are in its units.
  Vec2 referenceResolution{1920, 1080};
  // 0 scales with the width, 1 with the height, between them a geometric blend of the two.
  float matchWidthOrHeight = 0.5f;
  // The TrueType font of every UIText.
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // A WAV under the assets folder played when a selectable button (a menu's or a panel's) is
  // clicked, by a pointer or the submit button; "" for silence. On-screen controls stay silent.
  std::string clickSound;

  void Reflect(FieldVisitor& v);
  // Reads the section ("" keeps the defaults). A bad section is an error line naming the key, and
  // the defaults stay.
  [[nodiscard]] static UISettings Parse(std::string_view json);
  [[nodiscard]] static UISettings FromProject(const ProjectSettings& project);
};

}  // namespace engine
