#pragma once
// The editor's check of an edited level: the built-in pilot flies it, headless, in a program of its
// own (this same program with --pilot, so the edited world shares nothing with the editor's and
// the editor's frames never wait), and its flight log becomes the report.
#include <string>

#include "engine/editor/EditorCheck.h"
#include "engine/platform/ChildProcess.h"

class PilotVerdict final : public engine::EditorCheck {
 public:
  // `program` is the game's own binary (/proc/self/exe in the game).
  explicit PilotVerdict(std::string program);
  ~PilotVerdict() override;
  PilotVerdict(const PilotVerdict&) = delete;
  PilotVerdict& operator=(const PilotVerdict&) = delete;

  void Start(const std::string& sceneName, const std::string& sceneText) override;
  [[nodiscard]] bool Poll(engine::EditorCheckReport& report) override;
  [[nodiscard]] bool Running() const override { return child_.Running(); }
  void Wait() override;

 private:
  void Collect(int status, engine::EditorCheckReport& report) const;

  std::string program_;
  std::string folder_;  // private scratch folder: the scene text, the flight log, the run's saves
  engine::ChildProcess child_;
  // A result Wait collected, for the next Poll.
  engine::EditorCheckReport pending_;
  bool hasPending_ = false;
};
