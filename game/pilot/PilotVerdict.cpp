/*
 * Flies an edited scene in a child process and turns what the run leaves behind into a report.
 * Start writes the scene text into the scratch folder and launches the program on it; Poll or Wait
 * notices the exit, and Collect reads the flight log. A result that Wait collected is parked in
 * pending_ until the next Poll hands it over.
 */
#include "game/pilot/PilotVerdict.h"

#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/pilot/FlightLog.h"

PilotVerdict::PilotVerdict(std::string program) : program_(std::move(program)) {
  std::string error;
  folder_ = engine::Paths::NewScratchFolder("nozzle-pilot", error);
  if (folder_.empty()) engine::Log::Error("The editor's pilot has no scratch folder: " + error);
}

PilotVerdict::~PilotVerdict() {
  // The run writes its log, output and saves into the folder, so it is stopped before the folder
  // is removed.
  child_.Kill();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void PilotVerdict::Start(const std::string& sceneName, const std::string& sceneText) {
  child_.Kill();
  // A parked result belongs to the previous scene and would otherwise be reported for this one.
  hasPending_ = false;
  // With an empty folder_ the paths below would start at the file system's root.
  if (folder_.empty()) return;
  const std::string scene = folder_ + "/scene.json";
  const std::string log = folder_ + "/flight.txt";
  const std::string data = folder_ + "/data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  // Collect accepts any flight log it can read, so an old one left here would pass for the result
  // of a run that crashed.
  std::filesystem::remove(log, ec);
  std::filesystem::create_directories(data, ec);
  if (const engine::WriteResult written = engine::Files::WriteAll(scene, sceneText); !written) {
    engine::Log::Error("The editor's pilot cannot write " + scene + ": " + written.error);
    return;
  }
  std::string error;
  if (!child_.Start({program_, "--headless", "--mute", "--scene", sceneName, "--scene-file", scene, "--pilot",
                     "--pilot-track", log, "--data-dir", data},
                    folder_ + "/output.txt", error))
    engine::Log::Error("The editor's pilot did not start: " + error);
}

void PilotVerdict::Collect(int status, engine::EditorCheckReport& report) const {
  std::optional<std::string> text = engine::Files::ReadAll(folder_ + "/flight.txt");
  // A readable log decides the report whatever the exit status was; the status only words the
  // failure below.
  if (text && FlightLog::Read(*text, report)) return;
  report = {};
  report.verdict = WIFSIGNALED(status)
                       ? "the pilot's run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                       : "the level did not load for the pilot (see " + folder_ + "/output.txt)";
}

bool PilotVerdict::Poll(engine::EditorCheckReport& report) {
  if (hasPending_) {
    report = std::move(pending_);
    hasPending_ = false;
    return true;
  }
  int status = 0;
  if (!child_.Poll(status)) return false;
  Collect(status, report);
  return true;
}

void PilotVerdict::Wait() {
  int status = 0;
  if (!child_.Wait(status)) return;
  // Poll picks the result up: keep it until then.
  Collect(status, pending_);
  hasPending_ = true;
}
