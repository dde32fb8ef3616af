#pragma once
// Puts the window's focus changes into the input recording for as long as its world lives, so a
// replay loses and regains the focus where the recorded run did.
#include "engine/core/EventConnection.h"
#include "engine/core/Subsystem.h"

namespace engine {

class FocusRecording final : public Subsystem {
 public:
  FocusRecording();

 private:
  EventConnection connection_;
};

}  // namespace engine
