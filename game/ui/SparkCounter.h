#pragma once
// The spark counter that stays on screen: how many sparks the keeper holds out of the level's
// total and how many relight the lamp, and apart from those the sparks taken since the last flag,
// which a restart from that flag gives back. The texts are designer formats with {taken},
// {total}, {goal} and {unkept} in them.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/MessageCatalog.h"
#include "engine/ui/UIText.h"

class SparkCounter final : public engine::Component {
 public:
  engine::Ref<engine::UIText> countText;
  // Shown only while some sparks are not kept yet.
  engine::Ref<engine::UIText> unkeptText;
  int32_t totalSparks = 10;
  // The sparks the good ending asks for.
  int32_t goal = 6;
  // English keys of the message catalogue, translated when shown.
  std::string countFormat = engine::Translatable("{taken}/{total} · {goal} relight the lamp");
  std::string unkeptFormat = engine::Translatable("{unkept} not kept until the next flag");

  // Sparks held now, and those of them the last flag saved (all of them once the level has ended).
  [[nodiscard]] int32_t Taken() const;
  [[nodiscard]] int32_t Kept() const;

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Show(int32_t taken, int32_t kept);

  int32_t shownTaken_ = -1;
  int32_t shownKept_ = -1;
};
