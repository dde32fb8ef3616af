#pragma once
// Shows the HUD's end panel `delay` seconds after the ending's pages have finished on `fadingUI`,
// putting the overlay (frozen on its last page, above the HUD) away first. The panel is headed by
// the title of the ending `ending` chose; only the good one says the keeper made it.
// Arm (bound to the ending zone, beside StartEnding) makes it listen; sequences finishing before
// that (the story pages at the start, on the same overlay) are ignored.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/MessageCatalog.h"
#include "game/ui/GameEndingUIShowing.h"
#include "game/ui/PagedFadingUI.h"

class WinPanelAfterEnding final : public engine::Component {
 public:
  engine::Ref<VantleUtils::PagedFadingUI> fadingUI;
  float delay = 1.5f;
  engine::Ref<GameEndingUIShowing> ending;
  std::string goodTitle = engine::Translatable("You made it!");
  std::string badTitle = engine::Translatable("The lamp only flickers");

  void Arm();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine ShowAfterDelay();
  bool armed_ = false;
};
