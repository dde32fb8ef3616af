#include "game/pilot/PilotVerdict.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "game/pilot/FlightLog.h"

extern char** environ;

PilotVerdict::PilotVerdict(std::string program) : program_(std::move(program)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "nozzle-pilot-XXXXXX").string();
  if (mkdtemp(pattern.data())) {
    folder_ = pattern;
  } else {
    engine::Log::Error(std::string("The editor's pilot has no scratch folder: ") + std::strerror(errno));
  }
}

PilotVerdict::~PilotVerdict() {
  Stop();
  std::error_code ec;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void PilotVerdict::Stop() {
  if (child_ <= 0) return;
  kill(child_, SIGKILL);
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
}

void PilotVerdict::Start(const std::string& sceneName, const std::string& sceneText) {
  Stop();
  if (folder_.empty()) return;
  const std::string scene = folder_ + "/scene.json";
  const std::string log = folder_ + "/flight.txt";
  const std::string data = folder_ + "/data";
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  std::filesystem::remove(log, ec);
  std::filesystem::create_directories(data, ec);
  if (const engine::WriteResult written = engine::Files::WriteAll(scene, sceneText); !written) {
    engine::Log::Error("The editor's pilot cannot write " + scene + ": " + written.error);
    return;
  }
  // No shell: the scene's name and the paths are arguments, never parsed as a command.
  std::vector<std::string> args = {program_,       "--headless", "--mute",      "--scene", sceneName,
                                    "--scene-file", scene,        "--pilot",     "--pilot-track",
                                    log,            "--data-dir", data};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = folder_ + "/output.txt";
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    engine::Log::Error("The editor's pilot did not start (" + program_ + "): " + std::strerror(error));
    return;
  }
  child_ = pid;
  hasPending_ = false;
}

void PilotVerdict::Collect(int status, engine::EditorCheckReport& report) {
  child_ = -1;
  std::optional<std::string> text = engine::Files::ReadAll(folder_ + "/flight.txt");
  if (!text || !FlightLog::Read(*text, report)) {
    report = {};
    report.verdict = WIFSIGNALED(status) ? "the pilot's run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                         : "the level did not load for the pilot (see " + folder_ + "/output.txt)";
    report.passed = false;
  }
}

bool PilotVerdict::Poll(engine::EditorCheckReport& report) {
  if (hasPending_) {
    report = std::move(pending_);
    hasPending_ = false;
    return true;
  }
  if (child_ <= 0) return false;
  int status = 0;
  if (waitpid(child_, &status, WNOHANG) != child_) return false;
  Collect(status, report);
  return true;
}

void PilotVerdict::Wait() {
  if (child_ <= 0) return;
  int status = 0;
  if (waitpid(child_, &status, 0) != child_) return;
  // Poll picks the result up: keep it until then.
  Collect(status, pending_);
  hasPending_ = true;
}
