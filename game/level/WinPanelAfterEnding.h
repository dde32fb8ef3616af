#pragma once
// Shows the HUD's win panel `delay` seconds after the ending's pages have finished on `fadingUI`,
// putting the overlay (frozen on its last page, above the HUD) away first.
// Arm (bound to the ending zone, beside StartEnding) makes it listen; sequences finishing before
// that (the story pages at the start, on the same overlay) are ignored.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/PagedFadingUI.h"

class WinPanelAfterEnding final : public engine::Component {
 public:
  engine::Ref<VantleUtils::PagedFadingUI> fadingUI;
  float delay = 1.5f;

  void Arm();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine ShowAfterDelay();
  bool armed_ = false;
};
