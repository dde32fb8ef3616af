/*
 * Swaps the lamp's picture on request and remembers that it was done.
 */
#include "game/level/LighthouseLamp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"

void LighthouseLamp::Reflect(engine::FieldVisitor& v) {
  v("litSprite", litSprite);
}

void LighthouseLamp::Light() {
  auto* sprite = GetComponent<engine::SpriteRenderer>();
  // Without a renderer the lamp stays unlit, so IsLit keeps returning false.
  if (!sprite) {
    engine::Log::Warning("LighthouseLamp on '" + GetGameObject().Name() + "': no SpriteRenderer to light");
    return;
  }
  sprite->sprite = litSprite;
  lit_ = true;
}
