#pragma once
// The settings screen, reached from the menu and the pause panel: music and effects volume,
// fullscreen, the assist options (game speed, skipping the story pages, reduced flashing), the
// touch buttons' size and opacity, the language, the time trial's timer and ghost, and the Controls
// screen. Every change is kept in
// the preferences at once and shown on the panel's value labels.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

class SettingsPanel final : public engine::Component {
 public:
  void Open();
  void Close();

  void MusicVolumeUp();
  void MusicVolumeDown();
  void EffectsVolumeUp();
  void EffectsVolumeDown();
  void ToggleFullscreen();
  // 100 % -> 75 % -> 50 % -> 100 %.
  void CycleGameSpeed();
  void ToggleSkipStoryPages();
  void ToggleReducedFlashing();
  // Small -> Medium -> Large -> Small, and 100 % -> 75 % -> 50 % -> 100 %; the HUD applies them
  // when a level starts.
  void CycleTouchButtonSize();
  void CycleTouchButtonOpacity();
  // Auto (the desktop's language) -> English -> Deutsch -> Auto; every text changes at once.
  void CycleLanguage();
  // The run timer: Off -> Total -> Splits -> Off; and the best run's ghost on or off.
  void CycleRunTimer();
  void ToggleGhost();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  void ShowValues();
  // One tenth up or down (step), kept in the preferences and shown.
  void StepVolume(float (*get)(), void (*set)(float), float step);

  engine::Ref<engine::GameObject> panelRoot;
  engine::Ref<engine::UIText> musicValue;
  engine::Ref<engine::UIText> effectsValue;
  engine::Ref<engine::UIText> fullscreenValue;
  engine::Ref<engine::UIText> gameSpeedValue;
  engine::Ref<engine::UIText> skipStoryValue;
  engine::Ref<engine::UIText> languageValue;
  engine::Ref<engine::UIText> reducedFlashingValue;
  engine::Ref<engine::UIText> touchSizeValue;
  engine::Ref<engine::UIText> touchOpacityValue;
  engine::Ref<engine::UIText> runTimerValue;
  engine::Ref<engine::UIText> ghostValue;
};
