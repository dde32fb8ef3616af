#pragma once
// Debug helper: logs the trigger phases its object hears, as information lines
// "<object>: trigger enter <other object>" (and "stay", "exit"). Used by developer scenes to show
// trigger traffic headless. Data: "logStay" (default true) also logs every stay.
#include "engine/core/Component.h"

namespace engine {

class TriggerLogger final : public Component {
 public:
  void Reflect(FieldVisitor& v) override;

 protected:
  void OnTriggerEnter(Collider2D& other) override;
  void OnTriggerStay(Collider2D& other) override;
  void OnTriggerExit(Collider2D& other) override;

 private:
  void Write(const char* phase, const Collider2D& other) const;
  bool logStay_ = true;
};

}  // namespace engine
