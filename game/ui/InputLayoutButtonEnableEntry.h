#pragma once
// One line of a touch layout: a touch button and whether the layout shows it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

struct InputLayoutButtonEnableEntry {
  engine::Ref<engine::GameObject> button;
  bool enabled = false;

  void Reflect(engine::FieldVisitor& v) {
    v("button", button);
    v("enabled", enabled);
  }
};
