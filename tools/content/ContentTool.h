#pragma once
// The pieces every nozzle-content command shares. A command is one function that adds its
// subcommand (name, help, options) to the command line and sets what runs when it is chosen:
//   void AddStampIdsCommand(CLI::App& cli, CommandRun& run);
// and one line in kCommands (main.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}
namespace engine {
class World;
}

// What the chosen command does; its result is the exit code (0 success, 1 a fault in the data).
using CommandRun = std::function<int()>;
using AddCommand = void (*)(CLI::App& cli, CommandRun& run);

void AddCheckCommand(CLI::App& cli, CommandRun& run);
void AddFormatCommand(CLI::App& cli, CommandRun& run);
void AddStampIdsCommand(CLI::App& cli, CommandRun& run);
void AddGenerateCircleCommand(CLI::App& cli, CommandRun& run);

// The assets folder ($NOZZLE_ASSETS, else the one the game finds), its project settings, every
// registered type and a world with no backends, so files can be built as the game builds them.
class ContentSession final {
 public:
  // Prints the reason and leaves Ok() false when the folder or its project.json cannot be used.
  ContentSession();
  ~ContentSession();
  ContentSession(const ContentSession&) = delete;
  ContentSession& operator=(const ContentSession&) = delete;

  [[nodiscard]] bool Ok() const { return world_ != nullptr; }
  [[nodiscard]] const std::string& AssetsRoot() const { return assetsRoot_; }
  // What kept the session from starting (project.json, type registration) when Ok() is false.
  [[nodiscard]] const std::vector<std::string>& SetUpErrors() const { return setUpErrors_; }

 private:
  std::string assetsRoot_;
  std::vector<std::string> setUpErrors_;
  std::unique_ptr<engine::World> world_;
};
