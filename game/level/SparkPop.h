#pragma once
// Leaves an effect behind where a token is collected: Pop (bound before the token's Collect, which
// hides the token) makes an instance of `effect` at this object's position.
#include "engine/core/Component.h"
#include "engine/data/TemplateRef.h"

class SparkPop final : public engine::Component {
 public:
  engine::TemplateRef effect;

  void Pop();

  void Reflect(engine::FieldVisitor& v) override;
};
