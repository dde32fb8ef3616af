#pragma once
// Shows its own list of pages (story screens) on a page overlay, once it is free.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PagedFadingUI.h"

class PagedUIShowing final : public engine::Component {
 public:
  // Starts the list on the overlay unless the overlay is showing a sequence already.
  void StartShowing();

  // The pages it shows, and the overlay it shows them on (none when that is gone).
  [[nodiscard]] const std::vector<VantleUtils::PagedFadingUI::PageContent>& Contents() const {
    return endingUIContents;
  }
  [[nodiscard]] VantleUtils::PagedFadingUI* FadingUI() const { return fadingUI.Get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  std::vector<VantleUtils::PagedFadingUI::PageContent> endingUIContents;
  engine::Ref<VantleUtils::PagedFadingUI> fadingUI;
  bool endingStay = false;
  bool startImmediately = false;
};
