/*
 * Changes which keys and pad switches drive the named input buttons, and keeps the changes in the
 * preferences. Apply goes from the preferences to the current Input, with Load checking each
 * stored binding. Bind goes the other way: it edits copies of the live bindings, puts them on
 * Input once no button would be left empty, and stores them. Since Bind starts from the live
 * bindings and not from the stored ones, Apply has to run first for earlier changes to be kept.
 */
#include "game/player/ControlBindings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "engine/data/MessageCatalog.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace {

using engine::ButtonBinding;
using engine::Input;
using engine::InputButton;
using engine::InputPress;

constexpr const char* kPrefix = "Controls.";

// Slots count from 0 in code and from 1 in the key: button "Pause", kind "Key", slot 0 gives
// "Controls.Pause.Key1".
std::string SlotKey(std::string_view button, const char* kind, int slot) {
  return kPrefix + std::string(button) + "." + kind + std::to_string(slot + 1);
}

// Splits the buttons into two groups. Bind looks for conflicts only within a group, so one key can
// serve a menu button and a play button.
bool IsMenuButton(std::string_view name) { return name.starts_with("UI"); }

// The reference points into `binding`, so editing the list edits that binding.
std::vector<int>& CodesOf(ButtonBinding& binding, InputPress::Device device) {
  return device == InputPress::Device::Key ? binding.keys : binding.padSwitches;
}

// One existing slot is enough, even if it holds 0; whether the binding is usable is for Load to
// decide.
bool Stored(std::string_view button) {
  for (int i = 0; i < ControlBindings::kSlots; ++i)
    if (engine::Preferences::HasKey(SlotKey(button, "Key", i)) ||
        engine::Preferences::HasKey(SlotKey(button, "Pad", i)))
      return true;
  return false;
}

// The stored binding of a button, or nothing (with a warning) when it is damaged.
std::optional<ButtonBinding> Load(std::string_view button) {
  ButtonBinding binding;
  for (int i = 0; i < ControlBindings::kSlots; ++i) {
    const std::string keyName = SlotKey(button, "Key", i);
    const int key = engine::Preferences::GetInt(keyName, 0);
    const std::string padName = SlotKey(button, "Pad", i);
    const int pad = engine::Preferences::GetInt(padName, 0);
    const bool badKey = key != 0 && Input::KeyName(key).empty();
    // Pad switches count from 0, so they are stored one higher to leave 0 for an empty slot: a
    // stored 1 is switch 0.
    const bool badPad = pad != 0 && Input::PadSwitchName(pad - 1).empty();
    if (badKey || badPad) {
      engine::Log::Warning("Preferences: " + (badKey ? keyName : padName) +
                           " names no key or gamepad button; \"" + std::string(button) +
                           "\" keeps its default controls");
      return std::nullopt;
    }
    // Empty slots are skipped and gaps close up: key slots 0, 30, 0, 31 load as {30, 31}, and 30
    // becomes the first key, the one Bind replaces.
    if (key != 0) binding.keys.push_back(key);
    if (pad != 0) binding.padSwitches.push_back(pad - 1);
  }
  if (binding.keys.empty() && binding.padSwitches.empty()) {
    engine::Log::Warning("Preferences: the stored controls of \"" + std::string(button) +
                         "\" hold nothing; it keeps its default controls");
    return std::nullopt;
  }
  return binding;
}

// Appends every slot, the empty ones as 0, so that a shorter list overwrites what a longer one had
// stored. Keys {30} give Key1 = 30 and Key2 to Key4 = 0.
void Store(std::vector<std::pair<std::string, int>>& out, std::string_view button, const ButtonBinding& b) {
  for (int i = 0; i < ControlBindings::kSlots; ++i) {
    const auto slot = static_cast<size_t>(i);
    out.emplace_back(SlotKey(button, "Key", i), slot < b.keys.size() ? b.keys[slot] : 0);
    out.emplace_back(SlotKey(button, "Pad", i), slot < b.padSwitches.size() ? b.padSwitches[slot] + 1 : 0);
  }
}

std::string Joined(const std::vector<int>& codes, std::string (*name)(int)) {
  std::string text;
  for (int code : codes) text += (text.empty() ? "" : ", ") + name(code);
  return text.empty() ? "-" : text;
}

std::string PadText(int padSwitch) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kShown{{
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"lefttrigger", "LT"},
      {"righttrigger", "RT"},
      {"dpup", "D-pad \u2191"},
      {"dpdown", "D-pad \u2193"},
      {"dpleft", "D-pad \u2190"},
      {"dpright", "D-pad \u2192"},
  }};
  std::string name = Input::PadSwitchName(padSwitch);
  for (const auto& [sdl, shown] : kShown)
    if (name == sdl) return std::string(shown);
  // Names outside the table only get a capital: "a" becomes "A". The cast to unsigned char is
  // needed because toupper is undefined for negative values other than EOF.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace

void ControlBindings::Apply() {
  Input* input = Input::Current();
  if (!input) return;
  for (const std::string& name : input->ButtonNames()) {
    const InputButton button = Input::FindButton(name);
    // Buttons with nothing stored are rebound too, to their defaults. ResetToDefaults relies on
    // this to undo earlier changes.
    const std::optional<ButtonBinding> stored = Stored(name) ? Load(name) : std::nullopt;
    (void)input->Rebind(button, stored ? *stored : input->DefaultBinding(button));
  }
}

ControlBindings::Result ControlBindings::Bind(std::string_view button, InputPress press) {
  Input* input = Input::Current();
  const InputButton target = Input::FindButton(button);
  if (!input || !target.Valid()) return {};
  // A copy, so a refusal further down leaves Input as it was.
  ButtonBinding mine = input->Binding(target);
  std::vector<int>& codes = CodesOf(mine, press.device);
  const auto at = std::find(codes.begin(), codes.end(), press.code);
  // In an empty list begin and end are equal, so the second test keeps "not found" from passing
  // for "already first".
  if (at == codes.begin() && at != codes.end()) return {};
  Result result{Outcome::Bound, ""};
  // What the other buttons of the same group become; nothing changes unless every one of them
  // keeps something.
  std::vector<std::pair<std::string, ButtonBinding>> others;
  if (at != codes.end()) {
    // The press only moves within this button, so no other button is examined: {1, 2, 3} with
    // press 3 becomes {3, 2, 1}.
    std::iter_swap(codes.begin(), at);
    result = {Outcome::Swapped, std::string(button)};
  } else {
    // -1 means there is nothing to give in exchange; a button that holds the press then simply
    // loses it.
    const int replaced = codes.empty() ? -1 : codes.front();
    // Another button that holds the press gives it up for the replaced one.
    for (const std::string& name : input->ButtonNames()) {
      if (name == button || IsMenuButton(name) != IsMenuButton(button)) continue;
      ButtonBinding theirs = input->Binding(Input::FindButton(name));
      std::vector<int>& theirCodes = CodesOf(theirs, press.device);
      const auto taken = std::find(theirCodes.begin(), theirCodes.end(), press.code);
      if (taken == theirCodes.end()) continue;
      // The replaced code takes the position of the taken one, unless the other button has it
      // already and would hold it twice. With {10} here and {20, 30} there, press 20 leaves {20}
      // and {10, 30}; had the other held {20, 10}, it would keep {10}.
      if (replaced >= 0 && std::find(theirCodes.begin(), theirCodes.end(), replaced) == theirCodes.end()) {
        *taken = replaced;
      } else {
        theirCodes.erase(taken);
      }
      // Both devices count: a button that loses its last key may live on with a pad switch.
      // Returning here discards the copies gathered so far.
      if (theirs.keys.empty() && theirs.padSwitches.empty()) return {Outcome::Refused, name};
      result = {Outcome::Swapped, name};
      others.emplace_back(name, std::move(theirs));
    }
    if (codes.empty()) {
      codes.push_back(press.code);
    } else {
      codes.front() = press.code;
    }
  }
  // A refusal is no longer possible from here on. The slots of all changed buttons are gathered
  // first, so both sides of a swap go to the preferences in one call.
  std::vector<std::pair<std::string, int>> changes;
  for (const auto& [name, theirs] : others) {
    (void)input->Rebind(Input::FindButton(name), theirs);
    Store(changes, name, theirs);
  }
  // What is stored is what applies: kSlots of each.
  if (codes.size() > static_cast<size_t>(kSlots)) codes.resize(kSlots);
  (void)input->Rebind(target, mine);
  Store(changes, button, mine);
  engine::Preferences::SetInts(changes);
  return result;
}

void ControlBindings::ResetToDefaults() {
  // The keys must be gone before Apply runs, since it would put any binding still stored back on
  // Input.
  engine::Preferences::DeleteKeysStartingWith(kPrefix);
  Apply();
}

// Engine names count from 0 and their labels from 1. A button without a label of its own shows its
// name.
std::string ControlBindings::Label(std::string_view button) {
  if (button == "Engine0") return engine::Tr("Engine 1");
  if (button == "Engine1") return engine::Tr("Engine 2");
  if (button == "Engine2") return engine::Tr("Engine 3");
  if (button == "EngineAll") return engine::Tr("All engines");
  if (button == "Pause") return engine::Tr("Pause");
  if (button == "Restart") return engine::Tr("Restart");
  if (button == "UINext") return engine::Tr("Menu: next");
  if (button == "UIPrevious") return engine::Tr("Menu: previous");
  if (button == "UISubmit") return engine::Tr("Menu: choose");
  return std::string(button);
}

std::string ControlBindings::KeysText(std::string_view button) {
  const Input* input = Input::Current();
  return input ? Joined(input->Binding(Input::FindButton(button)).keys, Input::KeyName) : "-";
}

std::string ControlBindings::PadText(std::string_view button) {
  const Input* input = Input::Current();
  // The leading :: selects the helper above that takes a switch code; a plain PadText would mean
  // this member function.
  return input ? Joined(input->Binding(Input::FindButton(button)).padSwitches, ::PadText) : "-";
}

std::string ControlBindings::PressText(InputPress press) {
  // The pad text fills the {1} of the translated pattern, so a translation can place it freely.
  return press.device == InputPress::Device::Key ? Input::KeyName(press.code)
                                                 : engine::Tr("Pad {1}", {::PadText(press.code)});
}
