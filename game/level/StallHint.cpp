/*
 * Each frame compares the keeper's x with the furthest x counted so far and adds up the time
 * without enough gain. A new character restarts the watch, and time counts only after a first
 * advance. When the limit is reached and the banner is free, the keeper's tilt picks the text.
 */
#include "game/level/StallHint.h"

#include <cmath>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/player/PlayerCharacter.h"

void StallHint::Reflect(engine::FieldVisitor& v) {
  v("stallSeconds", stallSeconds);
  v("headway", headway);
  v("tippedDegrees", tippedDegrees);
  v("climbText", climbText);
  v("uprightText", uprightText);
  v("fadingUI", fadingUI);
}

void StallHint::Update() {
  const GameController* controller = GameController::Instance();
  PlayerCharacter* character = controller ? controller->PlayerCharacter() : nullptr;
  // Once the ending begins the keeper is held on purpose: that is no stall.
  if (!character || controller->Status() != GamePlayStatus::Playing) return;
  const engine::Transform& pose = character->GetTransform();
  const float x = pose.Position().x;
  if (!(watched_ == engine::Ref<PlayerCharacter>(character))) {
    watched_ = character;
    bestX_ = x;
    stalledFor_ = 0;
    movedOn_ = false;
    return;
  }
  // bestX_ moves only on a full headway, so slow creeping still adds up: from 10 with headway 0.5,
  // 10.4 changes nothing and 10.6 counts.
  if (x > bestX_ + headway) {
    bestX_ = x;
    stalledFor_ = 0;
    movedOn_ = true;
    return;
  }
  // Standing where it was put (reading the story, say) is no stall yet.
  if (!movedOn_) return;
  stalledFor_ += engine::Time::DeltaTime();
  VantleUtils::PagedFadingUI* banner = fadingUI.Get();
  if (stalledFor_ < stallSeconds || !banner || banner->IsShowing()) return;
  // The remainder folds the angle to within 180 either way, so 350 degrees reads as a tilt of 10.
  const bool tipped = std::fabs(std::remainder(pose.Rotation().ZDegrees(), 360.0f)) > tippedDegrees;
  banner->ShowPageSequence({{tipped ? uprightText : climbText, ""}}, false, false);
  // Another full stallSeconds must pass before the hint can repeat.
  stalledFor_ = 0;
}
