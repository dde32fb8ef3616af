#pragma once
// The Controls screen of the settings: one row per named input button with its keys and its
// gamepad buttons. Choosing a row's keys or pad cell waits for the new key or pad button; Escape,
// a pointer press, a press of the other kind or five quiet seconds cancel. What a choice took from
// another button, or why it was refused, is shown below the rows.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TemplateRef.h"
#include "engine/input/InputPress.h"

namespace engine {
class GameObject;
class UIText;
}  // namespace engine

class ControlsPanel final : public engine::Component {
 public:
  void Open();
  void Close();
  void ResetToDefaults();

  // Starts waiting for a press for row `row` (a key, or a pad button when `pad`).
  void Choose(int row, bool pad);
  [[nodiscard]] bool Waiting() const { return waitingRow_ >= 0; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Row {
    std::string button;
    engine::Ref<engine::UIText> keys;
    engine::Ref<engine::UIText> pad;
  };

  void BuildRows();
  void ShowRows();
  void Finish(const std::string& message);
  void Take(engine::InputPress press);

  engine::Ref<engine::GameObject> panelRoot;
  engine::Ref<engine::GameObject> rowsRoot;
  engine::TemplateRef rowTemplate;
  engine::Ref<engine::UIText> message;
  float rowSpacing = 70;

  std::vector<Row> rows_;
  int waitingRow_ = -1;
  bool waitingForPad_ = false;
  float waitedSeconds_ = 0;
};
