#pragma once
// A stable ID for an object of a level, stored with the level, so that a saved one-time event finds
// its object again after a restart. IDs are random GUID texts ("5f0c…-…", 36 characters).
//
// Every ID read is registered process-wide. Where level files are authored (the editor and the
// content tool), an empty ID or one that another live object already holds (a copied object) gets a
// new one. While the game plays, a stored ID is never changed: a clash is a warning naming both
// objects, so a save keeps matching its objects after every restart and reload.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

class UniqueIDComponent final : public engine::Component {
 public:
  [[nodiscard]] const std::string& ID() const { return id; }

  // Registers `component`'s ID, making a new one when it is empty, or (while authoring) when
  // another live component holds it.
  static void RegisterOrGenerateUniqueID(UniqueIDComponent& component);
  // Whether clashing IDs are replaced: on in the editor and for the content tool, which turns it on
  // before it reads level files. std::nullopt follows the editor flag again.
  [[nodiscard]] static bool RegeneratesClashingIDs();
  static void SetRegeneratesClashingIDs(std::optional<bool> regenerate);
  // The registered holder of `id`, or null when none or it has been destroyed.
  [[nodiscard]] static UniqueIDComponent* Find(std::string_view id);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  // The engine has read the component (a level or template load, or the content tool).
  void OnFieldsLoaded() override;
  // A clash seen while loading is judged here: a level reload builds the new scene while the old
  // one still stands, and the old holders are gone by the time the new objects wake.
  void Awake() override;

 private:
  std::string id;
  bool clashPending_ = false;
};
