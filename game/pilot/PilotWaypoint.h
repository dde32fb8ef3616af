#pragma once
// A marker the built-in pilot flies to. The pilot visits the level's waypoints in ascending
// `order` (equal orders by the objects' paths) and counts one reached when the character's centre
// comes within `radius` of the marker's world position. `collect` marks a waypoint that only serves
// to pick up a spark nearby: a pilot told to skip sparks passes it by. `end` marks the ending zone:
// reaching it ends the pilot's run (the last waypoint counts as the end when none is marked).
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class PilotWaypoint final : public engine::Component {
 public:
  int order = 0;
  float radius = 1.5f;
  bool collect = false;
  bool end = false;
  // Hover here (keep within the radius, slow) for this many seconds of game time before going on:
  // a checkpoint's pull, a switch zone, a door that needs time.
  float holdSeconds = 0;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void OnDrawGizmos() override;
};
