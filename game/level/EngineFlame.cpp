/*
 * Drives a sprite's alpha from a countdown that Flash fills and Update runs down; a new Flash
 * during a fade starts it again from the peak.
 */
#include "game/level/EngineFlame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameSettings.h"

void EngineFlame::Reflect(engine::FieldVisitor& v) { v("showTime", showTime); }

void EngineFlame::Start() {
  // A Flash that came before Start keeps its alpha.
  if (left_ <= 0) SetAlpha(0);
}

void EngineFlame::Flash() {
  left_ = std::max(showTime, 0.0001f);
  peak_ = GameSettings::FlashStrength();
  SetAlpha(peak_);
}

void EngineFlame::Update() {
  if (left_ <= 0) return;
  left_ -= engine::Time::DeltaTime();
  // With showTime 0.18, 0.09 s left and a peak of 1, alpha is 0.5. The floor prevents a division
  // by zero.
  SetAlpha(left_ <= 0 ? 0 : peak_ * left_ / std::max(showTime, 0.0001f));
}

void EngineFlame::SetAlpha(float alpha) {
  if (auto* sprite = sprite_.Of(&GetGameObject())) sprite->SetAlpha(alpha);
}
