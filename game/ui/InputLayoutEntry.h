#pragma once
// A touch layout of the HUD: which touch buttons show for the characters whose CharacterInput
// names this layout.
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "game/ui/InputLayoutButtonEnableEntry.h"

struct InputLayoutEntry {
  std::string layoutID;
  std::vector<InputLayoutButtonEnableEntry> buttonsEnable;

  void Reflect(engine::FieldVisitor& v) {
    v("layoutID", layoutID);
    v("buttonsEnable", buttonsEnable);
  }
};
