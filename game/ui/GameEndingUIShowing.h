#pragma once
// Shows the good or the bad ending by the number of tokens collected; the last page stays.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Ref.h"
#include "game/ui/PagedFadingUI.h"

class GameEndingUIShowing final : public engine::Component {
 public:
  // Takes the character out of collisions and zones, then shows the ending its token count earns.
  // A second call restarts the sequence.
  void StartEnding();
  // Whether the last StartEnding chose the good ending.
  [[nodiscard]] bool ShowedGoodEnding() const { return good_; }

  // Raised by StartEnding when the good ending is chosen, before its pages (the level's own
  // lighthouse lights up).
  engine::EditorEvent<GameEndingUIShowing> onGoodEnding;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  std::vector<VantleUtils::PagedFadingUI::PageContent> goodEndingContent;
  std::vector<VantleUtils::PagedFadingUI::PageContent> badEndingContent;
  int32_t goodEndingCollectableCount = 6;
  engine::Ref<VantleUtils::PagedFadingUI> fadingUI;
  bool good_ = false;
};
