#pragma once
// A trigger zone that saves the game. When the character enters, a routine owned by the
// checkpoint draws it onto the checkpoint's position and rotation (held weightless meanwhile, so
// gravity cannot outrun the pull), then copies the progress into the save record and writes the
// save file. A pull that a shot of the keeper's engines interrupts, or that has not arrived after
// kLongestPull seconds, saves at once and gives the keeper back its weight. Every entry starts a
// pull of its own, and entering again saves again.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Routine.h"
#include "engine/platform/BackgroundWriter.h"

class PlayerCharacter;

class CheckPoint : public engine::Component {
 public:
  // Distance (world units) and angle (degrees) below which the character counts as arrived.
  static constexpr float Threshold = 0.05f;
  // Seconds of game time after which a pull that has not arrived saves where it is: from anywhere
  // in a checkpoint's zone the pull arrives well within this.
  static constexpr float kLongestPull = 4.0f;

  // World units per second.
  float pullSpeedP = 2;
  // Degrees per second.
  float pullSpeedR = 180;
  bool doPull = true;

  // Fills the record from the level and writes the save file; false (logged) when the file could
  // not be written, in which case the record in memory keeps the progress.
  [[nodiscard]] bool Save();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  virtual void BeforeSave() {}
  virtual void AfterSave() {}

  void OnTriggerEnter(engine::Collider2D& other) override;

 private:
  engine::Routine PullCharacter(PlayerCharacter& character);
  // Save's work without the wait: the record filled and its write queued (null when nothing was).
  [[nodiscard]] std::shared_ptr<const engine::BackgroundWriter::Pending> SaveInBackground();
  // BeforeSave, the save, and AfterSave once the bytes are safe on disk: the write leaves the
  // frame, and this waits for it frame by frame.
  engine::Routine SaveAndConfirm();
};
