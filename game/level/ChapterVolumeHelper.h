#pragma once
// Sets the level's chapter when a designer-bound event calls TrySetChapter (a zone entered).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class ChapterVolumeHelper final : public engine::Component {
 public:
  int32_t chapter = 0;

  // Lower and higher chapters alike; the current one changes nothing.
  void TrySetChapter();

  void Reflect(engine::FieldVisitor& v) override;
};
