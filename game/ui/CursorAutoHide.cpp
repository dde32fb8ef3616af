/*
 * Counts the time since the last mouse event and sets the cursor's visibility from it every frame.
 */
#include "game/ui/CursorAutoHide.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

void CursorAutoHide::Reflect(engine::FieldVisitor& v) { v("hideAfterSeconds", hideAfterSeconds); }

void CursorAutoHide::Update() {
  const auto events = engine::Input::PointerEvents();
  // Any event from the mouse counts, a click as well as a movement; events with another pointer id
  // do not wake the cursor.
  const bool mouseMoved = std::any_of(events.begin(), events.end(), [](const engine::PointerEvent& e) {
    return e.id == engine::kMousePointerId;
  });
  // Wall-clock time: the cursor rests the same two seconds at any game speed.
  restingSeconds_ = mouseMoved ? 0 : restingSeconds_ + engine::Time::UnscaledDeltaTime();
  const bool playing = engine::Time::TimeScale() > 0;
  engine::Window::SetCursorVisible(!playing || restingSeconds_ < hideAfterSeconds);
}

// Without this a cursor hidden at that moment would stay hidden, as Update no longer runs.
void CursorAutoHide::OnDisable() { engine::Window::SetCursorVisible(true); }
