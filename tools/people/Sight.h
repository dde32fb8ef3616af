#pragma once
// What a person at the screen sees of a running level, read from what a state dump shows (objects'
// poses and active flags, the highlighted button, the texts shown): the keeper's pose, the panel that
// is up, the hint banner's words, the part of the world in the picture and the death zones across it. Speed
// is not in it: a person judges speed from how the pose changes, and so does Person.
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {
class World;
}

struct Sight final {
  struct Hazard {
    float left = 0;
    float right = 0;
    float bottom = 0;
    float top = 0;
  };

  bool keeperInPlay = false;
  engine::Vec2 keeper;
  float tilt = 0;  // degrees from upright, -180..180, counter-clockwise positive
  std::string characterId;
  bool losePanel = false;
  bool pausePanel = false;
  bool winPanel = false;
  std::string highlighted;  // the name of the highlighted button, "" when none is
  std::string hint;         // the words of a hint or story page readable on screen, "" when none is
  engine::Vec2 viewMin;     // the world's part in the picture
  engine::Vec2 viewMax;
  std::vector<Hazard> hazards;  // the death zones within the picture's width

  [[nodiscard]] static Sight Look(const engine::World& world);
};
