#include "game/ui/SparkCounter.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/core/GameController.h"
#include "game/core/GameInstance.h"
#include "game/ui/TextFields.h"

namespace {

std::string Replace(const std::string& text, std::string_view key, int32_t value) {
  return TextFields::Replace(text, key, std::to_string(value));
}

}  // namespace

void SparkCounter::Reflect(engine::FieldVisitor& v) {
  v("countText", countText);
  v("unkeptText", unkeptText);
  v("totalSparks", totalSparks);
  v("goal", goal);
  v("countFormat", countFormat);
  v("unkeptFormat", unkeptFormat);
}

int32_t SparkCounter::Taken() const {
  const GameController* controller = GameController::Instance();
  return controller ? controller->Token() : 0;
}

int32_t SparkCounter::Kept() const {
  const GameInstance* game = GameInstance::HasInstance() ? GameInstance::Instance() : nullptr;
  const ::GameSave* save = game ? game->GameSave() : nullptr;
  // What a restart from the last flag comes back with; without a save nothing is lost on one, and
  // once the level has ended there is no restart to lose them to.
  const GameController* controller = GameController::Instance();
  if (controller && controller->Status() == GamePlayStatus::Ended) return Taken();
  const int32_t saved = save && save->CurrentValue() ? save->CurrentValue()->tokenNumber : Taken();
  return std::clamp(saved, 0, Taken());
}

void SparkCounter::Update() {
  const int32_t taken = Taken();
  const int32_t kept = Kept();
  // Texts change only with the numbers: no string is built in a frame where nothing happened.
  if (taken != shownTaken_ || kept != shownKept_) Show(taken, kept);
}

void SparkCounter::Show(int32_t taken, int32_t kept) {
  shownTaken_ = taken;
  shownKept_ = kept;
  if (engine::UIText* text = countText.Get())
    text->SetText(Replace(Replace(Replace(engine::Tr(countFormat), "{taken}", taken), "{total}", totalSparks),
                          "{goal}", goal));
  if (engine::UIText* text = unkeptText.Get()) {
    text->GetGameObject().SetActive(taken > kept);
    text->SetText(Replace(engine::Tr(unkeptFormat), "{unkept}", taken - kept));
  }
}
