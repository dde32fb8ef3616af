#pragma once
// The game's sprites, drawn from code: the keeper in both engine layouts, the engine flame, the
// spark, the checkpoint flag, the hazards, the moving platform, the lighthouse, two parallax layers
// per chapter and the window icon. Chapters keep to their own palettes (Shore: sand, teal sea,
// pale sky; Sea caves: deep blues, violet, wet rock; Storm cliffs: slate, storm purple, lightning
// yellow). Nothing is random between runs, so the same build always draws the same pixels.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct Sprite {
  std::string file;  // name under assets/sprites/, e.g. "spark_lit.png"
  int width = 0;
  int height = 0;
  // Repeats seamlessly side by side (parallax layers, the water surface); other sprites keep a
  // clear border so nothing is cut off at their edges.
  bool tilesX = false;
  std::vector<uint8_t> rgba;  // straight alpha, rows top to bottom
};

// Every sprite's file name, in drawing order.
[[nodiscard]] std::vector<std::string> SpriteFiles();
// Draws the sprite of that file name; nothing for a name that is not one of SpriteFiles().
[[nodiscard]] std::optional<Sprite> DrawSprite(std::string_view file);

}  // namespace art
