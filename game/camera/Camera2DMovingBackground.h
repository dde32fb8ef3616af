#pragma once
// A parallax background for the scene camera on this object: after each frame it places a
// background object at a fixed fraction of the camera's displacement from a reference point, and it
// shows one group of background sprites per chapter, cross-fading between groups when the level's
// chapter changes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

class Camera2DMovingBackground final : public engine::Component {
 public:
  struct BackgroundGroup {
    std::vector<engine::Ref<engine::SpriteRenderer>> backgrounds;
    void Reflect(engine::FieldVisitor& v);
  };

  // Where camera and background coincide.
  engine::Vec2 referencePosition{};
  // The share of the camera's displacement the background follows: 0 stays put in the world, 1
  // moves with the camera, negative moves against it. The editor offers -1 to 1.
  float moveFactor = 0;
  engine::Ref<engine::GameObject> backgroundRef;
  // One group per chapter, by chapter index.
  std::vector<BackgroundGroup> backgroundGroups;

  // Fades the current group out and group `groupIndex` in over a second; nothing for the group
  // already shown. An index with no group logs a warning and changes nothing.
  void SwitchGroup(int32_t groupIndex);
  // Shows group `groupIndex` at full alpha and hides the current one at once. An index with no
  // group logs a warning and changes nothing.
  void SetGroupImmediately(int32_t groupIndex);
  // The group counted as shown (0 when the scene loads).
  [[nodiscard]] int32_t CurrentGroup() const { return currentGroup; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void InstanceOnChapterChanged(int32_t oldChapter, int32_t newChapter);
  void OnInitCharacterSpawned();
  // False, with a warning, when there is no group of that index.
  [[nodiscard]] bool HasGroup(int32_t groupIndex) const;
  [[nodiscard]] BackgroundGroup& Group(int32_t groupIndex);

  int32_t currentGroup = 0;
};
