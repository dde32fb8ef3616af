/*
 * Runs a one-shot effect from the time added up in Update: scale and alpha follow the finished
 * share k, while the rise is added frame by frame.
 */
#include "game/level/FadeAndGrow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

void FadeAndGrow::Reflect(engine::FieldVisitor& v) {
  v("duration", duration);
  v("endScale", endScale);
  v("rise", rise);
}

void FadeAndGrow::Start() {
  if (auto* sprite = sprite_.Of(&GetGameObject())) startAlpha_ = sprite->color.a;
}

void FadeAndGrow::Update() {
  const float dt = engine::Time::DeltaTime();
  t_ += dt;
  // A duration of 0 or less gives 1 at once, so the first Update ends the effect.
  const float k = duration > 0 ? std::min(t_ / duration, 1.0f) : 1.0f;
  engine::Transform& t = GetTransform();
  // With endScale 2.2, k = 0.5 gives 1 + 1.2 * 0.5 = 1.6.
  const float s = 1 + (endScale - 1) * k;
  t.SetLocalScale({s, s, 1});
  engine::Vec3 p = t.LocalPosition();
  p.y += rise * dt;
  t.SetLocalPosition(p);
  if (auto* sprite = sprite_.Of(&GetGameObject())) sprite->SetAlpha(startAlpha_ * (1 - k));
  if (k >= 1) engine::Destroy(GetGameObject());
}
