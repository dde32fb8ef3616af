#pragma once
// Another program run beside this one (the game runs itself headless to fly a level while the
// editor or a race goes on). No shell is involved: the arguments reach the program as they are.
#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

class ChildProcess final {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // a child still running is killed
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program at `argv[0]` with `argv`; its standard input reads nothing and its output
  // and errors go to `outputFile`. A child still running is killed first. False with the reason.
  [[nodiscard]] bool Start(const std::vector<std::string>& argv, const std::string& outputFile,
                           std::string& error);
  [[nodiscard]] bool Running() const { return pid_ > 0; }
  // True once the child has ended, with its wait status (see waitpid); false while it runs.
  [[nodiscard]] bool Poll(int& status);
  // Blocks until the child ends; false when none runs.
  bool Wait(int& status);
  void Kill();

 private:
  pid_t pid_ = -1;
};

}  // namespace engine
