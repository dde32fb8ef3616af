#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Time.h"
#include "engine/data/JsonIO.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

Input* gCurrent = nullptr;

constexpr int kKeyCount = SDL_NUM_SCANCODES;
constexpr int kLeftTriggerSwitch = SDL_CONTROLLER_BUTTON_MAX;
constexpr int kRightTriggerSwitch = SDL_CONTROLLER_BUTTON_MAX + 1;
constexpr int kPadSwitchCount = SDL_CONTROLLER_BUTTON_MAX + 2;
constexpr int kMaxPads = 8;
constexpr int kPointerSlots = kMaxTouchPointers + 1;
// A trigger counts as pressed past half-way and as released below a quarter, so a trigger resting
// near the threshold does not chatter.
constexpr Sint16 kTriggerPress = 16384;
constexpr Sint16 kTriggerRelease = 8192;

static_assert(static_cast<int>(Key::A) == SDL_SCANCODE_A && static_cast<int>(Key::Z) == SDL_SCANCODE_Z);
static_assert(static_cast<int>(Key::Num1) == SDL_SCANCODE_1 && static_cast<int>(Key::Num0) == SDL_SCANCODE_0);
static_assert(static_cast<int>(Key::Return) == SDL_SCANCODE_RETURN);
static_assert(static_cast<int>(Key::Escape) == SDL_SCANCODE_ESCAPE);
static_assert(static_cast<int>(Key::Space) == SDL_SCANCODE_SPACE);
static_assert(static_cast<int>(Key::F1) == SDL_SCANCODE_F1 && static_cast<int>(Key::F12) == SDL_SCANCODE_F12);
static_assert(static_cast<int>(Key::Up) == SDL_SCANCODE_UP &&
              static_cast<int>(Key::Right) == SDL_SCANCODE_RIGHT);
static_assert(static_cast<int>(Key::LeftCtrl) == SDL_SCANCODE_LCTRL);
static_assert(static_cast<int>(Key::RightAlt) == SDL_SCANCODE_RALT);

// What a device reports: whether it is down now, and whether it went down since the last latch.
struct Source {
  bool raw = false;
  bool sawPress = false;
  void Set(bool down) {
    if (down && !raw) sawPress = true;
    raw = down;
  }
};

// What the frame sees. A press released before the latch still shows as held for one frame.
struct Latched {
  bool held = false;
  bool down = false;
  bool up = false;
  void Latch(bool raw, bool sawPress) {
    const bool now = raw || (sawPress && !held);
    down = now && !held;
    up = !now && held;
    held = now;
  }
};

struct Pad {
  SDL_JoystickID instance = -1;
  SDL_GameController* controller = nullptr;
  std::array<Source, kPadSwitchCount> switches{};
};

struct ButtonDef {
  std::string name;
  std::vector<int> keys;         // scancodes
  std::vector<int> padSwitches;  // SDL_GameControllerButton, or the trigger switches
  Source script;
  Latched state;
};

struct PointerSlot {
  bool down = false;
  bool fingerAssigned = false;  // slot taken by a finger (ids 1..)
  SDL_FingerID finger = 0;
  Vec2 position;
};

struct ScriptHold {
  bool isKey = false;
  int index = 0;
  int framesLeft = 0;  // -1: until released
};

int PadSwitchOf(const std::string& name) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  if (b != SDL_CONTROLLER_BUTTON_INVALID) return static_cast<int>(b);
  const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
  if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT) return kLeftTriggerSwitch;
  if (a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return kRightTriggerSwitch;
  return -1;
}

}  // namespace

struct Input::State {
  struct ScriptOp {
    ScriptKind kind;
    int index = 0;  // button index, scancode or pointer id
    int frames = 0;
    Vec2 position;
  };

  std::array<Source, kKeyCount> keyReal{};
  std::array<Source, kKeyCount> keyScript{};
  std::array<Latched, kKeyCount> keys{};
  std::array<Latched, 3> eitherKeys{};  // Ctrl, Shift, Alt
  std::array<Pad, kMaxPads> pads{};
  std::vector<ButtonDef> buttons;
  std::vector<std::string> warnedNames;

  std::array<PointerSlot, kPointerSlots> pointers{};
  std::vector<PointerEvent> pendingEvents;
  std::vector<PointerEvent> frameEvents;
  std::vector<ActivePointer> active;
  Source primarySource;
  Latched primary;
  int primaryId = -1;
  Vec2 primaryPosition;
  bool warnedFingers = false;

  std::vector<ScriptOp> scriptOps;
  std::vector<ScriptHold> holds;

  std::optional<InputScript> playing;
  size_t playCursor = 0;
  uint64_t playedFrame = 0;  // the last frame whose script lines were taken
  std::function<void(bool)> onFocus;
  std::optional<InputScript> recording;
  float recordedDelta = -1;

  Vec2 windowSize{1280, 720};
  bool openedControllers = false;
  bool personPending = false;  // a device or script event since the last latch
  bool personActivity = false;

  State() {
    pendingEvents.reserve(64);
    frameEvents.reserve(64);
    active.reserve(kPointerSlots);
    scriptOps.reserve(16);
    holds.reserve(16);
  }

  [[nodiscard]] const ButtonDef* FindButton(std::string_view name) const {
    for (const auto& b : buttons)
      if (b.name == name) return &b;
    return nullptr;
  }
  [[nodiscard]] int ButtonIndex(std::string_view name) const {
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i].name == name) return static_cast<int>(i);
    return -1;
  }
  // Looks a button up for a query; an unknown name warns once.
  const ButtonDef* QueryButton(std::string_view name) {
    if (const ButtonDef* b = FindButton(name)) return b;
    if (std::find(warnedNames.begin(), warnedNames.end(), name) == warnedNames.end()) {
      warnedNames.emplace_back(name);
      Log::Warning("Input: no button named \"" + std::string(name) + "\" is defined in the input settings");
    }
    return nullptr;
  }

  [[nodiscard]] const Latched* KeyState(Key key) const {
    const int k = static_cast<int>(key);
    if (key == Key::Ctrl) return &eitherKeys[0];
    if (key == Key::Shift) return &eitherKeys[1];
    if (key == Key::Alt) return &eitherKeys[2];
    if (k <= 0 || k >= kKeyCount) return nullptr;
    return &keys[static_cast<size_t>(k)];
  }

  Pad* FindPad(SDL_JoystickID instance, bool create) {
    for (auto& p : pads)
      if (p.instance == instance) return &p;
    if (!create) return nullptr;
    for (auto& p : pads) {
      if (p.instance < 0) {
        p = Pad{};
        p.instance = instance;
        return &p;
      }
    }
    return nullptr;
  }

  // --- pointers ---
  void PushMove(int id, Vec2 position) {
    for (auto it = pendingEvents.rbegin(); it != pendingEvents.rend(); ++it) {
      if (it->id != id) continue;
      if (it->type == PointerEventType::Move) {
        it->position = position;
        return;
      }
      break;
    }
    pendingEvents.push_back({id, PointerEventType::Move, position});
  }

  void PointerDown(int id, Vec2 position) {
    PointerSlot& slot = pointers[static_cast<size_t>(id)];
    if (slot.down) {
      PointerMove(id, position);
      return;
    }
    const bool othersDown =
        std::any_of(pointers.begin(), pointers.end(), [](const PointerSlot& p) { return p.down; });
    slot.down = true;
    slot.position = position;
    if (primaryId < 0 && !othersDown) {
      primaryId = id;
      primarySource.Set(true);
    }
    if (id == primaryId) primaryPosition = position;
    pendingEvents.push_back({id, PointerEventType::Down, position});
  }

  void PointerMove(int id, Vec2 position) {
    PointerSlot& slot = pointers[static_cast<size_t>(id)];
    slot.position = position;
    if (id == primaryId || (primaryId < 0 && id == kMousePointerId)) primaryPosition = position;
    PushMove(id, position);
  }

  // False when the pointer was not down.
  bool PointerUp(int id, Vec2 position) {
    PointerSlot& slot = pointers[static_cast<size_t>(id)];
    if (!slot.down) return false;
    slot.down = false;
    slot.fingerAssigned = false;
    slot.position = position;
    if (id == primaryId) {
      primarySource.Set(false);
      primaryId = -1;
      primaryPosition = position;
    }
    pendingEvents.push_back({id, PointerEventType::Up, position});
    return true;
  }

  int FingerSlot(SDL_FingerID finger) const {
    for (int i = 1; i < kPointerSlots; ++i) {
      const PointerSlot& s = pointers[static_cast<size_t>(i)];
      if (s.fingerAssigned && s.finger == finger) return i;
    }
    return -1;
  }

  Vec2 FingerPosition(const SDL_TouchFingerEvent& e) const {
    Vec2 size = windowSize;
    if (SDL_Window* w = SDL_GetWindowFromID(e.windowID)) {
      int width = 0, height = 0;
      SDL_GetWindowSize(w, &width, &height);
      if (width > 0 && height > 0) size = {static_cast<float>(width), static_cast<float>(height)};
    }
    return {e.x * size.x, e.y * size.y};
  }

  void HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
    // Touches that SDL synthesises from the mouse would double the mouse pointer.
    if (e.touchId == SDL_MOUSE_TOUCHID) return;
    const Vec2 position = FingerPosition(e);
    int id = FingerSlot(e.fingerId);
    if (type == SDL_FINGERDOWN) {
      if (id < 0) {
        for (int i = 1; i < kPointerSlots && id < 0; ++i) {
          PointerSlot& s = pointers[static_cast<size_t>(i)];
          if (!s.fingerAssigned && !s.down) id = i;
        }
        if (id < 0) {
          if (!warnedFingers) Log::Warning("Input: more than 10 fingers at once; the extra ones are ignored");
          warnedFingers = true;
          return;
        }
        pointers[static_cast<size_t>(id)].fingerAssigned = true;
        pointers[static_cast<size_t>(id)].finger = e.fingerId;
      }
      PointerDown(id, position);
    } else if (id >= 0) {
      if (type == SDL_FINGERMOTION) {
        PointerMove(id, position);
      } else {
        (void)PointerUp(id, position);
      }
    }
  }

  // --- scripted input ---
  void ApplyScript() {
    for (const ScriptOp& op : scriptOps) {
      switch (op.kind) {
        case ScriptKind::HoldButton:
        case ScriptKind::HoldKey:
          SetHold(op.kind == ScriptKind::HoldKey, op.index, op.frames);
          break;
        case ScriptKind::ReleaseButton:
        case ScriptKind::ReleaseKey:
          SetHold(op.kind == ScriptKind::ReleaseKey, op.index, 0);
          break;
        case ScriptKind::PointerDown:
          PointerDown(op.index, op.position);
          break;
        case ScriptKind::PointerMove:
          if (op.index != kMousePointerId && !pointers[static_cast<size_t>(op.index)].down) {
            Log::Error("HeadlessInput: pointer " + std::to_string(op.index) + " moved while not down");
          } else {
            PointerMove(op.index, op.position);
          }
          break;
        case ScriptKind::PointerUp:
        case ScriptKind::PointerUpAt: {
          const Vec2 at = op.kind == ScriptKind::PointerUpAt
                              ? op.position
                              : pointers[static_cast<size_t>(op.index)].position;
          if (!PointerUp(op.index, at))
            Log::Error("HeadlessInput: pointer " + std::to_string(op.index) + " released while not down");
          break;
        }
      }
    }
    scriptOps.clear();

    for (size_t i = 0; i < holds.size();) {
      ScriptHold& h = holds[i];
      Source& s =
          h.isKey ? keyScript[static_cast<size_t>(h.index)] : buttons[static_cast<size_t>(h.index)].script;
      if (h.framesLeft == 0) {
        s.Set(false);
        holds.erase(holds.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      s.Set(true);
      if (h.framesLeft > 0) --h.framesLeft;
      ++i;
    }
  }

  void SetHold(bool isKey, int index, int frames) {
    for (auto& h : holds) {
      if (h.isKey == isKey && h.index == index) {
        h.framesLeft = frames;
        return;
      }
    }
    if (frames != 0) holds.push_back({isKey, index, frames});
  }

  // --- input scripts ---
  // Queues the playing script's events up to `frame` for this frame's ApplyScript.
  void PlayScriptFrame(uint64_t frame) {
    if (!playing) return;
    playedFrame = frame;
    const auto events = playing->Events();
    while (playCursor < events.size() && events[playCursor].frame <= frame) {
      const InputScriptEvent& e = events[playCursor++];
      if (e.kind != InputScriptKind::Delta && e.kind != InputScriptKind::Seed &&
          e.kind != InputScriptKind::Quit)
        personPending = true;
      auto queue = [this](ScriptKind kind, int index, int frames, Vec2 position = {}) {
        scriptOps.push_back({kind, index, frames, position});
      };
      switch (e.kind) {
        case InputScriptKind::ButtonDown:
          queue(ScriptKind::HoldButton, ButtonIndex(e.button), -1);
          break;
        case InputScriptKind::ButtonUp:
          queue(ScriptKind::ReleaseButton, ButtonIndex(e.button), 0);
          break;
        case InputScriptKind::KeyDown:
          queue(ScriptKind::HoldKey, e.code, -1);
          break;
        case InputScriptKind::KeyUp:
          queue(ScriptKind::ReleaseKey, e.code, 0);
          break;
        case InputScriptKind::PointerDown:
          queue(ScriptKind::PointerDown, e.code, 0, e.position);
          break;
        case InputScriptKind::PointerMove:
          queue(ScriptKind::PointerMove, e.code, 0, e.position);
          break;
        case InputScriptKind::PointerUp:
          queue(e.hasPosition ? ScriptKind::PointerUpAt : ScriptKind::PointerUp, e.code, 0, e.position);
          break;
        case InputScriptKind::FocusLost:
        case InputScriptKind::FocusGained:
          if (onFocus) onFocus(e.kind == InputScriptKind::FocusGained);
          break;
        case InputScriptKind::Quit:
          Application::Quit();
          break;
        case InputScriptKind::Delta:  // read by whoever runs the frames (InputScript::DeltaAt)
        case InputScriptKind::Seed:   // applied when the script started
          break;
      }
    }
  }

  // Adds what this frame latched to the recording.
  void RecordFrame(uint64_t frame, float delta) {
    if (!recording) return;
    if (delta != recordedDelta) {
      InputScriptEvent e(frame, InputScriptKind::Delta);
      e.delta = delta;
      if (recording->Add(std::move(e))) recordedDelta = delta;
    }
    for (const ButtonDef& b : buttons) {
      if (!b.state.down && !b.state.up) continue;
      InputScriptEvent e(frame, b.state.down ? InputScriptKind::ButtonDown : InputScriptKind::ButtonUp);
      e.button = b.name;
      (void)recording->Add(std::move(e));
    }
    for (int sc = 1; sc < kKeyCount; ++sc) {
      const Latched& k = keys[static_cast<size_t>(sc)];
      if (!k.down && !k.up) continue;
      InputScriptEvent e(frame, k.down ? InputScriptKind::KeyDown : InputScriptKind::KeyUp);
      e.code = sc;
      (void)recording->Add(std::move(e));
    }
    for (const PointerEvent& p : frameEvents) {
      const InputScriptKind kind = p.type == PointerEventType::Down   ? InputScriptKind::PointerDown
                                   : p.type == PointerEventType::Move ? InputScriptKind::PointerMove
                                                                      : InputScriptKind::PointerUp;
      InputScriptEvent e(frame, kind);
      e.code = p.id;
      e.position = p.position;
      e.hasPosition = p.type == PointerEventType::Up;
      (void)recording->Add(std::move(e));
    }
  }

  // --- latch ---
  [[nodiscard]] bool KeyRaw(int sc) const {
    return keyReal[static_cast<size_t>(sc)].raw || keyScript[static_cast<size_t>(sc)].raw;
  }
  [[nodiscard]] bool KeySawPress(int sc) const {
    return keyReal[static_cast<size_t>(sc)].sawPress || keyScript[static_cast<size_t>(sc)].sawPress;
  }

  void Latch() {
    for (ButtonDef& b : buttons) {
      bool raw = b.script.raw;
      bool sawPress = b.script.sawPress;
      for (int sc : b.keys) {
        raw = raw || KeyRaw(sc);
        sawPress = sawPress || KeySawPress(sc);
      }
      for (int sw : b.padSwitches) {
        for (const Pad& p : pads) {
          if (p.instance < 0) continue;
          raw = raw || p.switches[static_cast<size_t>(sw)].raw;
          sawPress = sawPress || p.switches[static_cast<size_t>(sw)].sawPress;
        }
      }
      b.state.Latch(raw, sawPress);
      b.script.sawPress = false;
    }

    constexpr std::array<std::array<int, 2>, 3> kEither{{{SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
                                                         {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
                                                         {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}}};
    for (size_t i = 0; i < kEither.size(); ++i) {
      const int a = kEither[i][0], b = kEither[i][1];
      eitherKeys[i].Latch(KeyRaw(a) || KeyRaw(b), KeySawPress(a) || KeySawPress(b));
    }
    for (int sc = 0; sc < kKeyCount; ++sc) {
      const auto k = static_cast<size_t>(sc);
      keys[k].Latch(KeyRaw(sc), KeySawPress(sc));
      keyReal[k].sawPress = false;
      keyScript[k].sawPress = false;
    }
    for (Pad& p : pads)
      for (Source& s : p.switches) s.sawPress = false;

    primary.Latch(primarySource.raw, primarySource.sawPress);
    primarySource.sawPress = false;

    frameEvents.swap(pendingEvents);
    pendingEvents.clear();
    active.clear();
    for (int id = 0; id < kPointerSlots; ++id) {
      const PointerSlot& s = pointers[static_cast<size_t>(id)];
      if (s.down) active.push_back({id, s.position});
    }
  }

  void CloseController(Pad& p) {
    if (p.controller) SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
};

Input::Input() : state_(std::make_unique<State>()), previous_(gCurrent) { gCurrent = this; }

Input::~Input() {
  for (Pad& p : state_->pads) state_->CloseController(p);
  if (state_->openedControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (gCurrent == this) gCurrent = previous_;
}

Input* Input::Current() { return gCurrent; }
Input::State* Input::CurrentState() { return gCurrent ? gCurrent->state_.get() : nullptr; }

namespace {

// The "input" section of project.json: {"buttons": [{"name", "keys", "gamepadButtons"}, ...]}.
struct ButtonEntry {
  std::string name;
  std::vector<std::string> keys;
  std::vector<std::string> gamepadButtons;
  void Reflect(FieldVisitor& v) {
    v("name", name);
    v("keys", keys);
    v("gamepadButtons", gamepadButtons);
  }
};

struct InputSection {
  std::vector<ButtonEntry> buttons;
  void Reflect(FieldVisitor& v) { v("buttons", buttons); }
};

}  // namespace

bool Input::LoadButtons(std::string_view sectionJson, std::string_view fileName) {
  if (sectionJson.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  InputSection section;
  std::string error;
  if (!ReadJson(sectionJson, section, {.strict = true, .fileName = fileName, .objectPath = "input"}, error)) {
    Log::Error(error + "; no buttons are defined from it");
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < section.buttons.size(); ++i) {
    const ButtonEntry& entry = section.buttons[i];
    const std::string where = JsonWhere(fileName, "input", "buttons[" + std::to_string(i) + "].name") + ": ";
    if (entry.name.empty()) {
      Log::Error(where + "missing or empty; the entry is skipped");
      ok = false;
      continue;
    }
    if (state_->FindButton(entry.name)) {
      Log::Error(where + "the button \"" + entry.name + "\" is defined twice; the later entry wins");
      ok = false;
    }
    if (!DefineButton(entry.name, entry.keys, entry.gamepadButtons)) ok = false;
  }
  return ok;
}

bool Input::DefineButton(std::string_view name, const std::vector<std::string>& keys,
                         const std::vector<std::string>& gamepadButtons) {
  ButtonDef def;
  def.name = std::string(name);
  bool ok = true;
  for (const auto& k : keys) {
    const int sc = InputScript::ScancodeOf(k);
    if (sc < 0) {
      Log::Error("Input: button \"" + def.name + "\": keys: unknown key name \"" + k + "\"");
      ok = false;
    } else {
      def.keys.push_back(sc);
    }
  }
  for (const auto& g : gamepadButtons) {
    const int sw = PadSwitchOf(g);
    if (sw < 0) {
      Log::Error("Input: button \"" + def.name + "\": gamepadButtons: unknown gamepad button name \"" + g +
                 "\"");
      ok = false;
    } else {
      def.padSwitches.push_back(sw);
    }
  }
  const int existing = state_->ButtonIndex(name);
  if (existing >= 0) {
    ButtonDef& b = state_->buttons[static_cast<size_t>(existing)];
    b.keys = std::move(def.keys);
    b.padSwitches = std::move(def.padSwitches);
  } else {
    state_->buttons.push_back(std::move(def));
  }
  return ok;
}

bool Input::OpenGamepads() {
  if (state_->openedControllers) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("Input: gamepads are not available: ") + SDL_GetError());
    return false;
  }
  state_->openedControllers = true;
  return true;
}

int Input::GamepadCount() const {
  return static_cast<int>(
      std::count_if(state_->pads.begin(), state_->pads.end(), [](const Pad& p) { return p.instance >= 0; }));
}

void Input::SetWindowSize(Vec2 size) {
  if (size.x > 0 && size.y > 0) state_->windowSize = size;
}

void Input::QueueScript(ScriptKind kind, int index, int frames, Vec2 position) {
  state_->scriptOps.push_back({kind, index, frames, position});
}

int Input::ButtonIndex(std::string_view name) const { return state_->ButtonIndex(name); }

void Input::BeginFrame() {
  const uint64_t frame = Time::FrameCount();
  state_->PlayScriptFrame(frame);
  state_->ApplyScript();
  state_->Latch();
  state_->personActivity = state_->personPending;
  state_->personPending = false;
  state_->RecordFrame(frame, Time::UnscaledDeltaTime());
}

std::string Input::Play(InputScript script, std::function<void(bool)> onFocus) {
  for (const InputScriptEvent& e : script.Events()) {
    const bool button = e.kind == InputScriptKind::ButtonDown || e.kind == InputScriptKind::ButtonUp;
    if (button && state_->ButtonIndex(e.button) < 0)
      return script.Source() + ":" + std::to_string(e.line) + ": no button named \"" + e.button +
             "\" is defined in the input settings";
  }
  if (const std::optional<uint32_t> seed = script.Seed()) Random::InitState(*seed);
  state_->playing = std::move(script);
  state_->playCursor = 0;
  state_->playedFrame = 0;
  state_->onFocus = std::move(onFocus);
  return "";
}

const InputScript* Input::PlayingScript() const { return state_->playing ? &*state_->playing : nullptr; }

bool Input::AppendToPlayingScript(InputScriptEvent event) {
  if (!state_->playing) {
    Log::Error("input: no script is playing to add a line to");
    return false;
  }
  const bool button = event.kind == InputScriptKind::ButtonDown || event.kind == InputScriptKind::ButtonUp;
  if (button && state_->ButtonIndex(event.button) < 0) {
    Log::Error("input: no button named \"" + event.button + "\" is defined in the input settings");
    return false;
  }
  if (event.frame <= state_->playedFrame) {
    Log::Error("input: frame " + std::to_string(event.frame) +
               " has begun already; a line for it comes too late");
    return false;
  }
  return state_->playing->Add(std::move(event));
}

void Input::StartRecording(std::string source, std::optional<uint32_t> seed) {
  state_->recording.emplace(std::move(source));
  state_->recordedDelta = -1;
  const uint32_t used = seed.value_or(Random::UInt());
  Random::InitState(used);
  InputScriptEvent e(0, InputScriptKind::Seed);
  e.seed = used;
  (void)state_->recording->Add(std::move(e));
}

void Input::RecordFocus(bool focused) {
  if (!state_->recording) return;
  const uint64_t frame = std::max<uint64_t>(Time::FrameCount(), 1);
  (void)state_->recording->Add(
      InputScriptEvent(frame, focused ? InputScriptKind::FocusGained : InputScriptKind::FocusLost));
}

void Input::FinishRecording() {
  if (!state_->recording) return;
  (void)state_->recording->Add(
      InputScriptEvent(std::max<uint64_t>(Time::FrameCount(), 1), InputScriptKind::Quit));
}

const InputScript* Input::Recording() const { return state_->recording ? &*state_->recording : nullptr; }

bool Input::PersonActivity() {
  const State* s = CurrentState();
  return s && s->personActivity;
}

void Input::HandleEvent(const SDL_Event& e) {
  State* s = CurrentState();
  if (!s) return;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      s->personPending = true;
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int sc = static_cast<int>(e.key.keysym.scancode);
      if (sc <= 0 || sc >= kKeyCount || e.key.repeat) break;
      s->keyReal[static_cast<size_t>(sc)].Set(e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        s->PointerDown(kMousePointerId, p);
      } else if (!s->PointerUp(kMousePointerId, p)) {
        s->PointerMove(kMousePointerId, p);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      s->PointerMove(kMousePointerId, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      s->HandleFinger(e.tfinger, e.type);
      break;
    case SDL_CONTROLLERDEVICEADDED: {
      const int index = e.cdevice.which;
      if (s->FindPad(SDL_JoystickGetDeviceInstanceID(index), false)) break;
      SDL_GameController* gc = SDL_GameControllerOpen(index);
      if (!gc) {
        Log::Warning(std::string("Input: a gamepad was connected but cannot be opened: ") + SDL_GetError());
        break;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
      Pad* pad = s->FindPad(id, true);
      if (!pad) {
        Log::Warning("Input: more than 8 gamepads; the new one is ignored");
        SDL_GameControllerClose(gc);
        break;
      }
      pad->controller = gc;
      const char* padName = SDL_GameControllerName(gc);
      Log::Info(std::string("Input: gamepad connected: ") + (padName ? padName : "unnamed"));
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // Its held buttons simply stop counting; the named buttons they held read up next frame.
      if (Pad* pad = s->FindPad(e.cdevice.which, false)) {
        s->CloseController(*pad);
        Log::Info("Input: gamepad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
        if (Pad* pad = s->FindPad(e.cbutton.which, true))
          pad->switches[e.cbutton.button].Set(e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = e.caxis.axis;
      if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
      if (Pad* pad = s->FindPad(e.caxis.which, true)) {
        Source& sw =
            pad->switches[axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? kLeftTriggerSwitch : kRightTriggerSwitch];
        if (e.caxis.value >= kTriggerPress) sw.Set(true);
        if (e.caxis.value < kTriggerRelease) sw.Set(false);
      }
      break;
    }
    default:
      break;
  }
}

bool Input::GetButtonDown(std::string_view name) {
  State* s = CurrentState();
  const ButtonDef* b = s ? s->QueryButton(name) : nullptr;
  return b && b->state.down;
}
bool Input::GetButton(std::string_view name) {
  State* s = CurrentState();
  const ButtonDef* b = s ? s->QueryButton(name) : nullptr;
  return b && b->state.held;
}
bool Input::GetButtonUp(std::string_view name) {
  State* s = CurrentState();
  const ButtonDef* b = s ? s->QueryButton(name) : nullptr;
  return b && b->state.up;
}
bool Input::HasButton(std::string_view name) {
  const State* s = CurrentState();
  return s && s->FindButton(name);
}

bool Input::GetKeyDown(Key key) {
  const State* s = CurrentState();
  const Latched* k = s ? s->KeyState(key) : nullptr;
  return k && k->down;
}
bool Input::GetKey(Key key) {
  const State* s = CurrentState();
  const Latched* k = s ? s->KeyState(key) : nullptr;
  return k && k->held;
}
bool Input::GetKeyUp(Key key) {
  const State* s = CurrentState();
  const Latched* k = s ? s->KeyState(key) : nullptr;
  return k && k->up;
}

bool Input::GetPointerDown() {
  const State* s = CurrentState();
  return s && s->primary.down;
}
bool Input::GetPointer() {
  const State* s = CurrentState();
  return s && s->primary.held;
}
bool Input::GetPointerUp() {
  const State* s = CurrentState();
  return s && s->primary.up;
}
Vec2 Input::PointerPosition() {
  const State* s = CurrentState();
  return s ? s->primaryPosition : Vec2{};
}

std::span<const PointerEvent> Input::PointerEvents() {
  const State* s = CurrentState();
  return s ? std::span<const PointerEvent>(s->frameEvents) : std::span<const PointerEvent>();
}
std::span<const ActivePointer> Input::ActivePointers() {
  const State* s = CurrentState();
  return s ? std::span<const ActivePointer>(s->active) : std::span<const ActivePointer>();
}

}  // namespace engine
