#pragma once
// assets/project.json: first scene, fixed step, gravity, tags, layers, and the sections other
// modules read (input buttons, UI reference resolution, ...).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct ProjectSettings {
  std::string firstScene = "Menu";
  float fixedTimestep = 0.02f;
  float maximumDeltaTime = 0.25f;
  Vec2 gravity{0, -9.81f};
  std::vector<std::string> tags{"Untagged", "Player", "StartPosition", "MainCamera"};
  std::array<std::string, 32> layers{"Default"};  // names, "" for an unnamed layer
  // Raw JSON text of each module section ("input", "ui", "audio", "render", "physics"), "" when
  // absent.
  std::string inputJson;
  std::string uiJson;
  std::string audioJson;
  std::string renderJson;
  std::string physicsJson;

  // Index of a named layer, or -1.
  [[nodiscard]] int LayerIndex(std::string_view name) const;

  // Reads the file; an error line naming the file and key and nullopt when it is bad (unknown
  // keys, wrong types, a fixed step under 0.0001 s, a maximum delta not above 0, more than 32
  // layers, a module section that is not an object).
  [[nodiscard]] static std::optional<ProjectSettings> Load(const std::string& path);
  // The settings the program runs with (set once at start-up; defaults until then).
  [[nodiscard]] static const ProjectSettings& Current();
  static void SetCurrent(ProjectSettings settings);
};

}  // namespace engine
