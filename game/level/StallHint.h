#pragma once
// Watches the keeper in play: once it has made no headway for stallSeconds of play, the hint banner
// says what would get it going: to hold and climb, or, lying tipped, to let go so it lands upright.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PagedFadingUI.h"

class PlayerCharacter;

class StallHint final : public engine::Component {
 public:
  float stallSeconds = 8;
  float headway = 0.5f;      // metres forward that count as getting on
  float tippedDegrees = 30;  // tipped further than this, the hint is to let go
  std::string climbText;
  std::string uprightText;
  engine::Ref<VantleUtils::PagedFadingUI> fadingUI;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  engine::Ref<PlayerCharacter> watched_;
  float bestX_ = 0;
  float stalledFor_ = 0;
  bool movedOn_ = false;  // it has got on once since it was put in place
};
