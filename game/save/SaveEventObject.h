#pragma once
// An object of the level that stands for a one-time event: when the level starts with its event
// already occurred, it plays its loaded-as-occurred behaviour (designer listeners, or a subclass's
// own, such as a collected token hiding). Its event ID is `overrideEventID` when set, else the ID
// of the UniqueIDComponent the object carries.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Reflect.h"
#include "game/save/UniqueIDComponent.h"

class SaveEventObject : public engine::Component {
 public:
  std::string overrideEventID;
  engine::EditorEvent<SaveEventObject> onLoadOccurred;

  // "" when neither the override nor a UniqueIDComponent gives one.
  [[nodiscard]] std::string EventID();
  // Runs the `onLoadOccurred` listeners.
  virtual void LoadOccurred();
  // Records this object's event in the registry.
  void SetEventOccured();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<UniqueIDComponent> uniqueIDComponent;
};
