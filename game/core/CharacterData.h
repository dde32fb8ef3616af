#pragma once
// Maps a character ID ("Single01") to the template the level creates for it.
#include <string>

#include "engine/data/DataAsset.h"
#include "engine/data/TemplateRef.h"

class CharacterData final : public engine::DataAsset {
 public:
  std::string characterId;
  // {"template": "characters/Single01", "component": "PlayerCharacter"}: the root must carry one.
  engine::TemplateRef characterTemplate;

  void Reflect(engine::FieldVisitor& v) override;
};
