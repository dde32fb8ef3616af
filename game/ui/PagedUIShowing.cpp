#include "game/ui/PagedUIShowing.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/core/GameSettings.h"

void PagedUIShowing::Reflect(engine::FieldVisitor& v) {
  v("endingUIContents", endingUIContents);
  v("fadingUI", fadingUI);
  v("endingStay", endingStay);
  v("startImmediately", startImmediately);
}

void PagedUIShowing::StartShowing() {
  VantleUtils::PagedFadingUI* ui = fadingUI.Get();
  if (!ui) {
    engine::Log::Warning("PagedUIShowing on '" + GetGameObject().Name() + "': no page overlay to show on");
    return;
  }
  if (ui->IsShowing()) return;
  // An assist option: players who have read the story once can go straight to flying.
  if (GameSettings::SkipStoryPages()) return;
  ui->ShowPageSequence(endingUIContents, startImmediately, endingStay);
}
