#pragma once
// What a pilot run leaves for the editor: the character's track (a point every few tenths of a
// second of game time, with the chapter), where sparks were taken, where it died, and the pilot's
// line. Written as text, a record a line:
//   verdict <the pilot's line without "pilot: ">
//   passed 0|1
//   p <x> <y> <chapter>    a point of the track
//   s <x> <y>              a spark taken
//   d <x> <y>              a death
//   x <x> <y>              where it got stuck
#include <string>

#include "engine/core/Subsystem.h"
#include "engine/editor/EditorCheck.h"
#include "engine/platform/Files.h"

class FlightLog final : public engine::Subsystem {
 public:
  // Add after the Pilot: it reads what the frame's flying left.
  void BeginFrame() override;
  // Ends the log with the pilot's result.
  void Finish(const std::string& verdict, bool passed);

  [[nodiscard]] const engine::EditorCheckReport& Report() const { return report_; }
  [[nodiscard]] std::string Text() const;
  [[nodiscard]] engine::WriteResult Write(const std::string& path) const {
    return engine::Files::WriteRegularFile(path, Text());
  }
  // Reads a log written by Write; false when the text is no such log.
  [[nodiscard]] static bool Read(const std::string& text, engine::EditorCheckReport& report);

 private:
  engine::EditorCheckReport report_;
  double nextSample_ = 0;
  int tokens_ = -1;
  int deaths_ = 0;
};
