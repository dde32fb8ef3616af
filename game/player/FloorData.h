#pragma once
// What a floor does to the bodies it holds. The base sets the floor's drags on arrival and gives
// the body its own defaults back on leaving; floor kinds derive and replace the three operations.
#include "engine/data/DataAsset.h"

class PhysicObject;

class FloorData : public engine::DataAsset {
 public:
  float drag = 0;
  float angularDrag = 0;

  virtual void OnEnter(PhysicObject& obj);
  virtual void OnExit(PhysicObject& obj);
  // Each physics step for a body this floor holds, from the step after the one that claimed it.
  virtual void OnFixedUpdate(PhysicObject& insideBody);

  void Reflect(engine::FieldVisitor& v) override;
};
