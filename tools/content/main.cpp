// nozzle-content: checks and rewrites the game's data files, as an editor's buttons would.
#include <CLI/CLI.hpp>

#include "tools/content/ContentTool.h"

namespace {

// Every command, in the order --help lists them.
constexpr AddCommand kCommands[] = {
    AddCheckCommand,
    AddFormatCommand,
    AddStampIdsCommand,
    AddGenerateCircleCommand,
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "nozzle-content: checks and rewrites Nozzle's data files (scenes, templates, data assets).\n"
      "The assets folder is $NOZZLE_ASSETS, else the one the game uses.",
      "nozzle-content"};
  cli.set_version_flag("--version", std::string("nozzle-content ") + NOZZLE_VERSION);
  cli.require_subcommand(1);
  CommandRun run;
  for (AddCommand add : kCommands) add(cli, run);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  return run ? run() : 2;
}
