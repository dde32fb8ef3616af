/*
 * Enters the HUD's components in the engine's type registry, each under a string name, some with
 * methods that can be reached by name. The strings are separate from the C++ identifiers, so
 * renaming a class or method here leaves its registered name as it was.
 */
#include "game/ui/GamePlayUiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/CursorAutoHide.h"
#include "game/ui/GamePlayUI.h"
#include "game/ui/PlayerInputButton.h"
#include "game/ui/SparkCounter.h"
#include "game/ui/TouchButtonStyle.h"
#include "game/ui/TouchLayoutEditor.h"

void RegisterGamePlayUiTypes() {
  auto& registry = engine::TypeRegistry::Get();
  registry.Component<CursorAutoHide>("CursorAutoHide");
  // The order comes from the class's own constant, so it is changed there.
  registry.Component<TouchButtonStyle>("TouchButtonStyle").Order(TouchButtonStyle::kExecutionOrder);
  registry.Component<TouchLayoutEditor>("TouchLayoutEditor")
      .Method("Begin", &TouchLayoutEditor::Begin)
      .Method("Done", &TouchLayoutEditor::Done)
      .Method("Reset", &TouchLayoutEditor::Reset);
  // ShowEndPanel and LoseAfter take arguments and are not registered; these six take none.
  registry.Component<GamePlayUI>("GamePlayUI")
      .Method("Pause", &GamePlayUI::Pause)
      .Method("Continue", &GamePlayUI::Continue)
      .Method("ShowWinPanel", &GamePlayUI::ShowWinPanel)
      .Method("ShowLosePanel", &GamePlayUI::ShowLosePanel)
      .Method("Restart", &GamePlayUI::Restart)
      .Method("GoToMenu", &GamePlayUI::GoToMenu);
  registry.Component<SparkCounter>("SparkCounter");
  registry.Component<PlayerInputButton>("PlayerInputButton")
      .Method("OnButtonClicked", &PlayerInputButton::OnButtonClicked);
}
