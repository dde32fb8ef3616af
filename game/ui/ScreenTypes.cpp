/*
 * Enters the screen components in the engine's type registry, each under a string name, together
 * with the methods that can be reached by name. Component starts an entry and the chained Method
 * calls add to that same entry, so each chain belongs to the type at its head. The strings are
 * separate from the C++ names: renaming a method breaks the build here, but its string has to be
 * changed by hand.
 */
#include "game/ui/ScreenTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ui/ControlsPanel.h"
#include "game/ui/GameEndingUIShowing.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PagedFadingUI.h"
#include "game/ui/PagedUIShowing.h"
#include "game/ui/PrivacyPanel.h"
#include "game/ui/SettingsPanel.h"

void RegisterScreenTypes() {
  // Held by reference, because a plain auto would declare a copy and the entries would not reach
  // the shared registry.
  auto& registry = engine::TypeRegistry::Get();
  // Registered without its namespace and with no methods to call by name.
  registry.Component<VantleUtils::PagedFadingUI>("PagedFadingUI");
  registry.Component<PagedUIShowing>("PagedUIShowing").Method("StartShowing", &PagedUIShowing::StartShowing);
  registry.Component<GameEndingUIShowing>("GameEndingUIShowing")
      .Method("StartEnding", &GameEndingUIShowing::StartEnding);
  registry.Component<MenuUI>("MenuUI")
      .Method("ContinueClicked", &MenuUI::ContinueClicked)
      .Method("StartNewGameClicked", &MenuUI::StartNewGameClicked)
      .Method("ConfirmNewGame", &MenuUI::ConfirmNewGame)
      .Method("CancelNewGame", &MenuUI::CancelNewGame)
      .Method("QuitClicked", &MenuUI::QuitClicked);
  // AcceptPrivacy and RejectPrivacy are virtual, so a call through these member pointers still
  // reaches a derived panel's override.
  registry.Component<PrivacyPanel>("PrivacyPanel")
      .Method("OpenPrivacyPanel", &PrivacyPanel::OpenPrivacyPanel)
      .Method("OpenPrivacyUrl", &PrivacyPanel::OpenPrivacyUrl)
      .Method("ShowPolicy", &PrivacyPanel::ShowPolicy)
      .Method("ClosePolicy", &PrivacyPanel::ClosePolicy)
      .Method("AcceptPrivacy", &PrivacyPanel::AcceptPrivacy)
      .Method("RejectPrivacy", &PrivacyPanel::RejectPrivacy);
  registry.Component<ControlsPanel>("ControlsPanel")
      .Method("Open", &ControlsPanel::Open)
      .Method("Close", &ControlsPanel::Close)
      .Method("ResetToDefaults", &ControlsPanel::ResetToDefaults);
  // The listed methods take no arguments: each one works out the next value from the current
  // setting. StepVolume needs arguments and stays private behind the four volume methods.
  registry.Component<SettingsPanel>("SettingsPanel")
      .Method("Open", &SettingsPanel::Open)
      .Method("Close", &SettingsPanel::Close)
      .Method("MusicVolumeUp", &SettingsPanel::MusicVolumeUp)
      .Method("MusicVolumeDown", &SettingsPanel::MusicVolumeDown)
      .Method("EffectsVolumeUp", &SettingsPanel::EffectsVolumeUp)
      .Method("EffectsVolumeDown", &SettingsPanel::EffectsVolumeDown)
      .Method("ToggleFullscreen", &SettingsPanel::ToggleFullscreen)
      .Method("CycleGameSpeed", &SettingsPanel::CycleGameSpeed)
      .Method("ToggleSkipStoryPages", &SettingsPanel::ToggleSkipStoryPages)
      .Method("ToggleReducedFlashing", &SettingsPanel::ToggleReducedFlashing)
      .Method("CycleTouchButtonSize", &SettingsPanel::CycleTouchButtonSize)
      .Method("CycleTouchButtonOpacity", &SettingsPanel::CycleTouchButtonOpacity)
      .Method("CycleRunTimer", &SettingsPanel::CycleRunTimer)
      .Method("ToggleGhost", &SettingsPanel::ToggleGhost)
      .Method("CycleLanguage", &SettingsPanel::CycleLanguage);
}
