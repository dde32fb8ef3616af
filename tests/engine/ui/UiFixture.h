#pragma once
// An offscreen world with Input and the UI canvas, in frame order: Renderer, Input, UISystem.
#include <memory>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/render/OffscreenFixture.h"

namespace nozzle_test {

struct UiWorld : Offscreen {
  explicit UiWorld(int width = 320, int height = 180, engine::UISettings settings = Reference(320, 180))
      : Offscreen(width, height) {
    input = &world->AddSubsystem(std::make_unique<engine::Input>());
    ui = &world->AddSubsystem(std::make_unique<engine::UISystem>(*renderer, std::move(settings)));
    canvas = &world->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  static engine::UISettings Reference(float w, float h) {
    engine::UISettings s;
    s.referenceResolution = {w, h};
    return s;
  }
  // A UI object under `parent` (the canvas by default) with a fixed-size rect centred at `offset`
  // from the parent's centre, in reference units (y up).
  engine::GameObject& AddRect(const char* name, engine::Vec2 offset, engine::Vec2 size,
                              engine::GameObject* parent = nullptr) {
    engine::GameObject& o = world->CreateObject(name, &(parent ? parent : canvas)->GetTransform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.offset = offset;
    rt.size = size;
    return o;
  }

  engine::Input* input = nullptr;
  engine::UISystem* ui = nullptr;
  engine::GameObject* canvas = nullptr;
};

}  // namespace nozzle_test
