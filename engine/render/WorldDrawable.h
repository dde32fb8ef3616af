#pragma once
// Base of the components the Renderer draws in the world pass. While enabled on an active object a
// drawable is on the Renderer's list; drawables are drawn by ascending sortingOrder, ties in the
// order they were first enabled.
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Affine2D.h"

namespace engine {

class GeometryBatch;
class TextureCache;

// What a drawable needs to draw itself this frame.
struct DrawContext {
  GeometryBatch& batch;
  TextureCache& textures;
  Affine2D worldToScreen;  // world x, y to screen pixels
  float pixelsPerUnit = 1;
  Color light{1, 1, 1, 1};  // multiplies the colour of everything drawn in the world
};

class WorldDrawable : public Component {
 public:
  int sortingOrder = 0;

  // Draws in screen space through ctx. Called once per rendered frame while enabled.
  virtual void Draw(DrawContext& ctx) = 0;

  // Every drawable that is enabled on an active object, in no particular order.
  [[nodiscard]] static std::span<WorldDrawable* const> ActiveDrawables();
  // Changes whenever a drawable joins or leaves that list, so a copy of it can tell it is current.
  [[nodiscard]] static uint64_t ActiveVersion();
  // Orders by sortingOrder, then by first enabling.
  [[nodiscard]] static bool DrawsBefore(const WorldDrawable* a, const WorldDrawable* b);

 protected:
  WorldDrawable() = default;
  void OnEnable() final;
  void OnDisable() final;
  // The object's local-to-screen map for this frame.
  [[nodiscard]] Affine2D LocalToScreen(const DrawContext& ctx) const;

 private:
  uint64_t drawSequence_ = 0;
  mutable uint64_t localPose_ = UINT64_MAX;  // the Transform's PoseVersion() localToWorld_ was made at
  mutable Affine2D localToWorld_;
  size_t listIndex_ = SIZE_MAX;  // its place in the enabled list (unordered: the renderer sorts)
};

}  // namespace engine
