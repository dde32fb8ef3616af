#pragma once
// Hides the mouse cursor in play once the mouse has rested for `hideAfterSeconds` (it only covers
// the level), and shows it again as soon as the mouse moves or play stops (a paused or ended
// level shows panels to click).
#include "engine/core/Component.h"

class CursorAutoHide final : public engine::Component {
 public:
  float hideAfterSeconds = 2;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  float restingSeconds_ = 0;
};
