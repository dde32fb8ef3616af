/*
 * Start subscribes to the overlay's finished signal, and Arm sets a flag that lets one such signal
 * through. That signal starts a routine which waits, hides the overlay and passes a title and the
 * outcome to the HUD.
 */
#include "game/level/WinPanelAfterEnding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "game/ui/GamePlayUI.h"

void WinPanelAfterEnding::Reflect(engine::FieldVisitor& v) {
  v("fadingUI", fadingUI);
  v("delay", delay);
  v("ending", ending);
  v("goodTitle", goodTitle);
  v("badTitle", badTitle);
}

void WinPanelAfterEnding::Start() {
  VantleUtils::PagedFadingUI* ui = fadingUI.Get();
  if (!ui) {
    engine::Log::Warning("WinPanelAfterEnding on '" + GetGameObject().Name() +
                         "': no page overlay to wait for");
    return;
  }
  ui->onShowingDone.Add(this, [this] {
    if (armed_) StartRoutine(ShowAfterDelay());
  });
}

void WinPanelAfterEnding::Arm() { armed_ = true; }

engine::Routine WinPanelAfterEnding::ShowAfterDelay() {
  // Cleared before the wait, so a second sequence finishing meanwhile starts no second routine.
  armed_ = false;
  co_await engine::WaitSeconds{delay};
  // The last page stays up by design; the panel goes over the scene, not behind the page.
  if (VantleUtils::PagedFadingUI* ui = fadingUI.Get()) ui->GetGameObject().SetActive(false);
  // With no ending object set, the outcome counts as good.
  const bool good = !ending || ending->ShowedGoodEnding();
  if (GamePlayUI* hud = GamePlayUI::Instance())
    hud->ShowEndPanel(good ? goodTitle : badTitle, good);
  else
    engine::Log::Warning("WinPanelAfterEnding on '" + GetGameObject().Name() +
                         "': no HUD to show the win panel on");
}
