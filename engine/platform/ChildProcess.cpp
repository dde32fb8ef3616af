/*
 * Starts one child program at a time with posix_spawn and collects its exit status. A positive
 * pid_ means a child not yet reaped; Poll, Wait and Kill reset it to -1 once they have reaped the
 * child.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

extern char** environ;

namespace engine {

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& outputFile,
                         std::string& error) {
  Kill();
  if (argv.empty()) {
    error = "no program to run";
    return false;
  }
  // posix_spawn takes mutable, null-terminated char pointers, so the arguments are copied and the
  // copies must outlive the call.
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // Actions run in order: standard output is already the file here, so errors share it.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  const int result = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    error = args[0] + ": " + std::strerror(result);
    return false;
  }
  pid_ = pid;
  return true;
}

bool ChildProcess::Poll(int& status) {
  if (pid_ <= 0) return false;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // The system may reuse a reaped pid, so it is forgotten at once; a status is handed out only
  // once.
  pid_ = -1;
  return true;
}

bool ChildProcess::Wait(int& status) {
  if (pid_ <= 0) return false;
  const bool waited = waitpid(pid_, &status, 0) == pid_;
  pid_ = -1;
  return waited;
}

void ChildProcess::Kill() {
  // Without this guard, kill with -1 would signal every process the user may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace engine
