/*
 * Hands each focus change to whichever Input is current at that moment; without one, nothing is
 * recorded.
 */
#include "engine/setup/FocusRecording.h"

#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace engine {

FocusRecording::FocusRecording()
    : connection_(Window::FocusChanged().Connect([](bool focused) {
        if (Input* current = Input::Current()) current->RecordFocus(focused);
      })) {}

}  // namespace engine
