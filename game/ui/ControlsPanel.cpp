/*
 * Builds a row of two cells for each named input button and runs the wait for a new binding.
 * Choose starts the wait by switching input to capturing, Update polls for the captured press, and
 * Take passes it to ControlBindings and words the outcome. Every way out of a wait goes through
 * Finish, which switches capturing off, clears the waiting row and redraws the cells.
 * `waitingRow_` is the whole state of the wait: -1 means none is running.
 */
#include "game/ui/ControlsPanel.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/MessageCatalog.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/player/ControlBindings.h"

namespace {

// Long enough to find the key; short enough that a player on a pad alone is not stuck waiting.
constexpr float kWaitSeconds = 5;

void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
  // A label missing from the template is skipped quietly, so a row may lack any of its texts.
  if (engine::UIText* t = label.Get()) t->SetText(text);
}

engine::UIText* TextAt(engine::GameObject& root, std::string_view path) {
  engine::Transform* t = root.GetTransform().Find(path);
  return t ? t->GetGameObject().GetComponent<engine::UIText>() : nullptr;
}

}  // namespace

void ControlsPanel::Reflect(engine::FieldVisitor& v) {
  v("panelRoot", panelRoot);
  v("rowsRoot", rowsRoot);
  v("rowTemplate", rowTemplate);
  v("message", message);
  v("rowSpacing", rowSpacing);
}

void ControlsPanel::Open() {
  if (engine::GameObject* root = panelRoot.Get()) root->SetActive(true);
  // Rows are built once and reused. If there was no input or rows root, the list is still empty
  // and the next Open tries again.
  if (rows_.empty()) BuildRows();
  ShowRows();
  SetText(message, "");
}

void ControlsPanel::Close() {
  // Ends a running wait before hiding, so input is not left capturing for a panel nobody sees.
  Finish("");
  if (engine::GameObject* root = panelRoot.Get()) root->SetActive(false);
}

void ControlsPanel::ResetToDefaults() {
  Finish(engine::Tr("Every control is back to its default."));
  ControlBindings::ResetToDefaults();
  // Finish has already redrawn the cells, but with the old bindings; this second pass shows the
  // defaults.
  ShowRows();
}

void ControlsPanel::BuildRows() {
  const engine::Input* input = engine::Input::Current();
  engine::GameObject* parent = rowsRoot.Get();
  if (!input || !parent) return;
  for (const std::string& name : input->ButtonNames()) {
    engine::GameObject* row = rowTemplate.Instantiate({}, {}, &parent->GetTransform());
    if (!row) return;
    // The row's place in `rows_`, to which it is added at the end of this pass. The click handlers
    // hold this number, so rows must not be reordered or removed. With a spacing of 70 the third
    // row, index 2, sits at -140.
    const int index = static_cast<int>(rows_.size());
    if (auto* rt = row->GetComponent<engine::RectTransform>())
      rt->offset.y = -rowSpacing * static_cast<float>(index);
    if (engine::UIText* label = TextAt(*row, "Label")) label->SetText(ControlBindings::Label(name));
    for (const bool pad : {false, true}) {
      engine::Transform* cell = row->GetTransform().Find(pad ? "Pad" : "Keys");
      auto* button = cell ? cell->GetGameObject().GetComponent<engine::UIButton>() : nullptr;
      if (button) button->onClick.AddListener(this, [this, index, pad] { Choose(index, pad); });
    }
    rows_.push_back({name, engine::Ref<engine::UIText>(TextAt(*row, "Keys/Label")),
                     engine::Ref<engine::UIText>(TextAt(*row, "Pad/Label"))});
  }
}

void ControlsPanel::ShowRows() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    // With no wait running `waitingRow_` is -1 and matches no row, so every cell shows its
    // bindings.
    const bool waiting = waitingRow_ == static_cast<int>(i);
    SetText(row.keys, waiting && !waitingForPad_ ? "..." : ControlBindings::KeysText(row.button));
    SetText(row.pad, waiting && waitingForPad_ ? "..." : ControlBindings::PadText(row.button));
  }
}

void ControlsPanel::Choose(int row, bool pad) {
  engine::Input* input = engine::Input::Current();
  // A second choice during a wait is ignored; the first must finish before another can start.
  if (!input || row < 0 || row >= static_cast<int>(rows_.size()) || Waiting()) return;
  waitingRow_ = row;
  waitingForPad_ = pad;
  waitedSeconds_ = 0;
  (void)input->TakeCapturedPress();  // nothing from before the choice
  input->SetCapturing(true);
  const std::string label = ControlBindings::Label(rows_[static_cast<size_t>(row)].button);
  SetText(message, pad ? engine::Tr("Press a gamepad button for {1} (Escape cancels)", {label})
                       : engine::Tr("Press a key for {1} (Escape cancels)", {label}));
  ShowRows();
}

void ControlsPanel::Finish(const std::string& text) {
  // Must come before `waitingRow_` is cleared, since Waiting reads it. Without a wait, capturing
  // is left untouched, so calling Finish at any time does no harm.
  if (engine::Input* input = engine::Input::Current(); input && Waiting()) input->SetCapturing(false);
  waitingRow_ = -1;
  SetText(message, text);
  ShowRows();
}

void ControlsPanel::Update() {
  engine::Input* input = engine::Input::Current();
  if (!Waiting() || !input) return;
  // Looked at before the timeout, so a press arriving in the very frame the wait runs out still
  // counts.
  if (const std::optional<engine::InputPress> press = input->TakeCapturedPress()) {
    Take(*press);
    return;
  }
  // Unscaled time, so the wait also runs out while the game's time stands still.
  waitedSeconds_ += engine::Time::UnscaledDeltaTime();
  // The pointer press that chose the cell came before the wait; a later one means "never mind".
  if (engine::Input::GetPointerDown() || waitedSeconds_ >= kWaitSeconds)
    Finish(engine::Tr("Nothing changed."));
}

void ControlsPanel::Take(engine::InputPress press) {
  const bool isPad = press.device == engine::InputPress::Device::Pad;
  // The scancode is compared only for presses not from a pad, as a pad's code could hold the same
  // number with another meaning.
  if ((!isPad && press.code == SDL_SCANCODE_ESCAPE) || isPad != waitingForPad_) {
    Finish(engine::Tr("Nothing changed."));
    return;
  }
  // Copied out because Finish resets `waitingRow_`, and the name is still needed for the messages
  // after it.
  const std::string button = rows_[static_cast<size_t>(waitingRow_)].button;
  const std::string pressed = ControlBindings::PressText(press);
  const ControlBindings::Result r = ControlBindings::Bind(button, press);
  const std::string label = ControlBindings::Label(button);
  switch (r.outcome) {
    case ControlBindings::Outcome::Bound:
    case ControlBindings::Outcome::Unchanged:
      Finish(engine::Tr("{1} is on {2}.", {pressed, label}));
      break;
    case ControlBindings::Outcome::Swapped:
      // When the other button is the chosen one itself, only the order of its own bindings
      // changed, hence the different wording.
      Finish(r.other == button ? engine::Tr("{1} comes first on {2}.", {pressed, label})
                               : engine::Tr("{1} moved from {2} to {3}.",
                                            {pressed, ControlBindings::Label(r.other), label}));
      break;
    // Here `r.other` is the button that keeps the press, since losing it would leave that button
    // with nothing.
    case ControlBindings::Outcome::Refused:
      Finish(
          engine::Tr("{1} stays on {2}: it has nothing else.", {pressed, ControlBindings::Label(r.other)}));
      break;
  }
}

// Covers the panel being switched off by something other than Close, which would otherwise leave
// input capturing.
void ControlsPanel::OnDisable() { Finish(""); }
