#pragma once
// A checkpoint's flag: Raise (bound to the checkpoint zone's Enter) swaps the lowered flag for the
// raised one, slides it up the pole and chimes, once; later entries change nothing.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {
class GameObject;
}

class CheckPointFlag final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> lowered;
  engine::Ref<engine::GameObject> raised;
  engine::AssetRef<engine::AudioClip> chime;
  float raiseTime = 0.5f;
  // How far below its place the raised flag starts.
  float raiseHeight = 1.2f;

  void Raise();
  [[nodiscard]] bool IsRaised() const { return raised_; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  bool raised_ = false;
  float t_ = 0;
  engine::Vec3 target_{};
};
