/*
 * Changes the player's settings one press at a time and shows the results on the panel's labels.
 * Each handler reads the current value from Audio or GameSettings, works out the next one, writes
 * it back and ends in ShowValues. The panel keeps no copy of a setting, so the labels follow what
 * those two report. Volumes share one path through StepVolume, while the other settings toggle or
 * cycle through a fixed list.
 */
#include "game/ui/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/MessageCatalog.h"
#include "engine/render/Window.h"
#include "engine/ui/UIText.h"
#include "game/core/GameSettings.h"

namespace {

// A press moves the volume by a tenth and Stepped rounds the sum to whole tenths, so float error
// does not build up over many presses. A volume between tenths falls into line as well: 0.73 going
// up becomes 0.83, then 8.3, rounded to 8, which gives 0.8.
constexpr float kVolumeStep = 0.1f;

// Whole tenths, so ten presses always reach exactly 0 or 100 %.
float Stepped(float volume, float step) { return std::round((volume + step) * 10.0f) / 10.0f; }

// Rounds before converting, since a cast alone cuts the fraction off: a product of 69.99 would
// read 69 % instead of 70 %.
std::string Percent(float volume) {
  return std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + " %";
}

// A label that is not set is skipped, so a panel may leave out some of the values.
void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
  if (engine::UIText* t = label.Get()) t->SetText(text);
}

}  // namespace

void SettingsPanel::Reflect(engine::FieldVisitor& v) {
  v("panelRoot", panelRoot);
  v("musicValue", musicValue);
  v("effectsValue", effectsValue);
  v("fullscreenValue", fullscreenValue);
  v("gameSpeedValue", gameSpeedValue);
  v("skipStoryValue", skipStoryValue);
  v("languageValue", languageValue);
  v("reducedFlashingValue", reducedFlashingValue);
  v("touchSizeValue", touchSizeValue);
  v("runTimerValue", runTimerValue);
  v("ghostValue", ghostValue);
  v("touchOpacityValue", touchOpacityValue);
}

void SettingsPanel::Start() { ShowValues(); }

void SettingsPanel::Open() {
  if (engine::GameObject* root = panelRoot.Get()) root->SetActive(true);
  // Settings can change while the panel is closed, so the labels are filled again at each opening.
  ShowValues();
}

void SettingsPanel::Close() {
  if (engine::GameObject* root = panelRoot.Get()) root->SetActive(false);
}

void SettingsPanel::MusicVolumeUp() {
  StepVolume(engine::Audio::MusicVolume, engine::Audio::SetMusicVolume, kVolumeStep);
}

void SettingsPanel::MusicVolumeDown() {
  StepVolume(engine::Audio::MusicVolume, engine::Audio::SetMusicVolume, -kVolumeStep);
}

void SettingsPanel::EffectsVolumeUp() {
  StepVolume(engine::Audio::EffectsVolume, engine::Audio::SetEffectsVolume, kVolumeStep);
}

void SettingsPanel::EffectsVolumeDown() {
  StepVolume(engine::Audio::EffectsVolume, engine::Audio::SetEffectsVolume, -kVolumeStep);
}

// The getter and setter come in as function pointers, which lets music and effects share the same
// steps. The volume is read afresh at each press, and the label shows what Audio reports after the
// change, not the number worked out here.
void SettingsPanel::StepVolume(float (*get)(), void (*set)(float), float step) {
  set(Stepped(get(), step));
  // Takes no value of its own, so it has to follow the set to keep the new volume.
  engine::Audio::SaveVolumePreferences();
  ShowValues();
}

void SettingsPanel::ToggleFullscreen() {
  // Worked out once and handed to both calls: the first records the choice, the second switches
  // the window. Negating the setting again after the first call would give the old state.
  const bool fullscreen = !GameSettings::Fullscreen();
  GameSettings::SetFullscreen(fullscreen);
  engine::Window::SetFullscreen(fullscreen);
  ShowValues();
}

void SettingsPanel::CycleGameSpeed() {
  // The last branch takes 50 and also any value outside the cycle, so an unexpected stored speed
  // returns to 100 at the next press.
  const int next = GameSettings::GameSpeedPercent() == 100  ? 75
                   : GameSettings::GameSpeedPercent() == 75 ? 50
                                                            : 100;
  // The level's HUD applies it when play goes on (the panel is reached from the menu or the pause
  // panel, where time runs at normal speed or stands still).
  GameSettings::SetGameSpeedPercent(next);
  ShowValues();
}

void SettingsPanel::ToggleSkipStoryPages() {
  GameSettings::SetSkipStoryPages(!GameSettings::SkipStoryPages());
  ShowValues();
}

void SettingsPanel::ToggleReducedFlashing() {
  GameSettings::SetReducedFlashing(!GameSettings::ReducedFlashing());
  ShowValues();
}

void SettingsPanel::CycleTouchButtonSize() {
  using Size = GameSettings::TouchSize;
  // Large is not tested by name: whatever is neither Small nor Medium goes to Small, which closes
  // the cycle.
  const Size size = GameSettings::TouchButtonSize();
  GameSettings::SetTouchButtonSize(size == Size::Small    ? Size::Medium
                                   : size == Size::Medium ? Size::Large
                                                          : Size::Small);
  ShowValues();
}

void SettingsPanel::CycleTouchButtonOpacity() {
  const int percent = GameSettings::TouchButtonOpacityPercent();
  // As with the game speed, 50 and any value outside the list lead back to 100.
  GameSettings::SetTouchButtonOpacityPercent(percent == 100 ? 75 : percent == 75 ? 50 : 100);
  ShowValues();
}

void SettingsPanel::CycleLanguage() {
  GameSettings::SetLanguage(GameSettings::Language() == GameSettings::LanguageChoice::Auto
                                ? GameSettings::LanguageChoice::English
                            : GameSettings::Language() == GameSettings::LanguageChoice::English
                                ? GameSettings::LanguageChoice::German
                                : GameSettings::LanguageChoice::Auto);
  // Has to come after the change, because Tr chooses the words when it is called: "On" or "Medium"
  // must be looked up again in the new language.
  ShowValues();
}

void SettingsPanel::CycleRunTimer() {
  using Mode = GameSettings::RunTimer;
  const Mode mode = GameSettings::RunTimerMode();
  GameSettings::SetRunTimerMode(mode == Mode::Off ? Mode::Total : mode == Mode::Total ? Mode::Splits : Mode::Off);
  ShowValues();
}

void SettingsPanel::ToggleGhost() {
  GameSettings::SetGhost(!GameSettings::Ghost());
  ShowValues();
}

// Rewrites all the labels whichever setting changed, so a handler need not know which label is its
// own. In the chained choices the last branch is the fallback, such as Medium for a size that is
// neither Small nor Large.
void SettingsPanel::ShowValues() {
  SetText(musicValue, Percent(engine::Audio::MusicVolume()));
  SetText(effectsValue, Percent(engine::Audio::EffectsVolume()));
  SetText(fullscreenValue, GameSettings::Fullscreen() ? engine::Tr("On") : engine::Tr("Off"));
  SetText(gameSpeedValue, std::to_string(GameSettings::GameSpeedPercent()) + " %");
  SetText(reducedFlashingValue, GameSettings::ReducedFlashing() ? engine::Tr("On") : engine::Tr("Off"));
  SetText(touchSizeValue,
          GameSettings::TouchButtonSize() == GameSettings::TouchSize::Small   ? engine::Tr("Small")
          : GameSettings::TouchButtonSize() == GameSettings::TouchSize::Large ? engine::Tr("Large")
                                                                              : engine::Tr("Medium"));
  SetText(touchOpacityValue, std::to_string(GameSettings::TouchButtonOpacityPercent()) + " %");
  // Each language by its own name, so a player who cannot read the current one still finds theirs.
  SetText(languageValue,
          GameSettings::Language() == GameSettings::LanguageChoice::English  ? std::string("English")
          : GameSettings::Language() == GameSettings::LanguageChoice::German ? std::string("Deutsch")
                                                                             : engine::Tr("Auto"));
  SetText(skipStoryValue, GameSettings::SkipStoryPages() ? engine::Tr("On") : engine::Tr("Off"));
  // "Timer" is the label of the Total mode, reached when the mode is neither Off nor Splits.
  SetText(runTimerValue, GameSettings::RunTimerMode() == GameSettings::RunTimer::Off      ? engine::Tr("No timer")
                         : GameSettings::RunTimerMode() == GameSettings::RunTimer::Splits ? engine::Tr("Splits")
                                                                                         : engine::Tr("Timer"));
  SetText(ghostValue, GameSettings::Ghost() ? engine::Tr("Ghost on") : engine::Tr("Ghost off"));
}
