#pragma once
// A flat shape or a PNG sprite in the world. The shape is centred on the object's origin and
// follows its position, rotation about z and scale. Data: "shape" is "Rectangle", "Circle" or
// "Polygon"; a non-empty "sprite" draws that texture over the rectangle, tinted by "color".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/WorldDrawable.h"

namespace engine {

enum class SpriteShape { Rectangle, Circle, Polygon };

inline std::span<const EnumName> EnumNames(SpriteShape) {
  static constexpr EnumName kNames[] = {{SpriteShape::Rectangle, "Rectangle"},
                                        {SpriteShape::Circle, "Circle"},
                                        {SpriteShape::Polygon, "Polygon"}};
  return kNames;
}

class SpriteRenderer final : public WorldDrawable {
 public:
  SpriteShape shape = SpriteShape::Rectangle;
  // Asset path of a PNG under the assets folder ("sprites/Token.png"); "" for a flat shape.
  std::string sprite;
  // Tint of the texture, or the fill of a flat shape; alpha 0..1 fades it.
  Color color{1, 1, 1, 1};
  // Width and height in local units (a circle is an ellipse inscribed in this box).
  Vec2 size{1, 1};
  // Outline of a Polygon shape in local units; any simple outline, either winding.
  std::vector<Vec2> points;

  [[nodiscard]] float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  void Draw(DrawContext& ctx) override;
  void Reflect(FieldVisitor& v) override;

 protected:
  // A sprite that cannot be drawn (SpriteFile::Problem) is an error line naming the object, and
  // the flat shape is drawn instead.
  void OnFieldsLoaded() override;

 private:
  // Triangulation of `points`, redone when they change.
  std::vector<Vec2> triangulatedPoints_;
  std::vector<uint32_t> triangles_;
  std::vector<Vec2> screen_;
};

}  // namespace engine
