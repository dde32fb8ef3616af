// The nozzle program: reads the command line and hands over to Program.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "app/Program.h"
#include "app/ProgramOptions.h"

namespace {

// "1080x2400" as a width and a height, each 1..16384.
std::optional<std::pair<int, int>> ParseResolution(const std::string& text) {
  // For "1080x2400" the separator is at index 4, so the width is read from characters 0 to 3 and
  // the height from 5 to the end. Only a lower-case x separates.
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int width = 0, height = 0;
  const char* end = text.data() + text.size();
  const auto w = std::from_chars(text.data(), text.data() + x, width);
  const auto h = std::from_chars(text.data() + x + 1, end, height);
  // Each number must use up its whole part: "1080 x2400" stops at the space and "1080x2400px" at
  // the p, so both are refused. An empty part, as in "1080x", gives an error code from from_chars.
  if (w.ec != std::errc() || w.ptr != text.data() + x || h.ec != std::errc() || h.ptr != end)
    return std::nullopt;
  // from_chars accepts a minus sign, so "-5x10" gets as far as this check and is refused here.
  if (width < 1 || height < 1 || width > 16384 || height > 16384) return std::nullopt;
  return std::pair{width, height};
}

// A whole number from `low` to `high`, checked on the text itself: CLI11's own conversion lets a
// number past the type's range through (--frames 9223372036854775808 ran without end).
CLI::Validator WholeNumber(int64_t low, int64_t high) {
  // The limits are captured by value because the validator is called during parsing, long after
  // this function has returned. For CLI11 an empty string means the text is accepted; any other
  // string is the error message.
  return CLI::Validator(
      [low, high](const std::string& text) -> std::string {
        int64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // Overflow shows in ec, as 9223372036854775808 does for an int64_t, and trailing text
        // shows in ptr: "12.5" stops at the dot. Leading spaces and a plus sign are refused too.
        if (ec == std::errc() && ptr == end && value >= low && value <= high) return "";
        return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
               ", not " + text;
      },
      "", "whole number");
}

// The same file under two names (a link, "./x" and "x"), or the same path of a file not made yet.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the files themselves, so a link and its target match. This needs files that exist; a
  // recording not made yet falls through to the comparison of paths below.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  // In a folder /home/a both "./x" and "x" become /home/a/x. This works on the text alone and
  // resolves no links.
  const auto absoluteA = std::filesystem::absolute(a, ec).lexically_normal();
  const auto absoluteB = std::filesystem::absolute(b, ec).lexically_normal();
  return !ec && absoluteA == absoluteB;
}

}  // namespace

// Binds each option to a field or a local, parses, checks the combinations CLI11 was not told
// about, then copies the locals into the options and runs the program. Exit code 2 means a bad
// command line; 0 and 1 otherwise come from Run().
int main(int argc, char** argv) {
  Program::InstallSignalHandlers();
  ProgramOptions options;
  // Plain numbers for CLI11 to write into. They reach the optional fields after parsing, and only
  // when the option was given.
  int64_t frames = 0;
  int64_t atFrame = 0;
  const CLI::Validator nonNegative = WholeNumber(0, std::numeric_limits<int64_t>::max());
  // The waypoint orders are int fields, so the upper limit is int's own. As -1 cannot be typed, it
  // stays free to mean "never".
  const CLI::Validator order = WholeNumber(0, std::numeric_limits<int>::max());

  CLI::App cli{"Nozzle: fly a craft through a side-scrolling physics level by firing its engines.", "nozzle"};
  cli.set_version_flag("--version",
                       std::string("nozzle ") + NOZZLE_VERSION +
                           "\nMIT licence: the code, the generated art and sound and the level data.");
  CLI::Option* sceneOption =
      cli.add_option("--scene", options.scene,
                     "Start in this scene (a name under assets/scenes/) instead of the first")
          ->type_name("NAME");
  cli.add_flag("--headless", options.headless, "Run without a window or sound");
  CLI::Option* framesOption = cli.add_option("--frames", frames, "Run N frames of 1/60 s, then exit")
                                  ->type_name("N")
                                  ->check(nonNegative);
  cli.add_option("--data-dir", options.dataDir,
                 "Keep saves and preferences in DIR (default: saves in ~/.local/share/nozzle, "
                 "preferences in ~/.config/nozzle)")
      ->type_name("DIR")
      ->check(CLI::Validator(
          [](const std::string& dir) {
            // An empty name would otherwise pass for the default, since an empty dataDir means the
            // per-user folder.
            return dir.empty() ? std::string("must name a folder") : std::string();
          },
          "", "not empty"));
  cli.add_flag("--editor", options.editor,
               "Turn on editor facilities; with --scene NAME, open the level editor on that scene (a new "
               "name starts a new level)");
  // Because --scene excludes --continue and --new-game, needing --scene keeps this option apart
  // from those two as well.
  cli.add_option("--scene-file", options.sceneFile, "Build the --scene from FILE instead of its file under assets/")
      ->type_name("FILE")
      ->needs(sceneOption);
  cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen");
  cli.add_flag("--render-always", options.renderAlways,
               "Headless: draw every frame, not only the --screenshot frame (to measure the renderer)");
  cli.add_flag("--stats", options.stats,
               "At exit, print frames, simulated and wall time, the frame time p50, p99 and max, and for "
               "drawn frames the work (p50, p99) and the present (p50, p99)");
  cli.add_flag("--mute", options.mute, "Play no music and no sound effects");
  CLI::Option* continueOption = cli.add_flag("--continue", options.continueGame,
                                             "Start the main level from the save, as the menu's Continue");
  CLI::Option* newGameOption =
      cli.add_flag("--new-game", options.newGame,
                   "Start the main level as a new game (the save is reset), as the menu's New Game");
  // An exclusion works in both directions, so it is declared once for each pair.
  continueOption->excludes(newGameOption);
  // Both start from the first scene, whose game instance holds the save.
  sceneOption->excludes(continueOption)->excludes(newGameOption);
  CLI::Option* screenshotOption =
      cli.add_option("--screenshot", options.screenshot, "Write a PNG screenshot to FILE")->type_name("FILE");
  CLI::Option* dumpOption =
      cli.add_option(
             "--dump", options.dump,
             "Write every live object's state as JSON to FILE (at --at-frame, else after the last frame)")
          ->type_name("FILE");
  CLI::Option* atFrameOption =
      cli.add_option("--at-frame", atFrame, "Frame at which --screenshot and --dump are taken")
          ->type_name("N")
          ->check(nonNegative);
  cli.add_option("--input", options.inputScript,
                 "Play the per-frame input script FILE (button, key, pointer, quit lines; see the README)")
      ->type_name("FILE");
  cli.add_option("--record", options.record, "Write the run's input to FILE as a script that --input replays")
      ->type_name("FILE");
  CLI::Option* pilotOption =
      cli.add_flag("--pilot", options.pilot,
                   "The built-in pilot flies the level to its end; prints one line and exits 0 when it gets "
                   "there, 1 when it gets stuck");
  cli.add_option("--pilot-track", options.pilotTrack,
                 "Write the pilot's flight (track, sparks, deaths, verdict) to FILE, for the editor")
      ->type_name("FILE")
      ->needs(pilotOption);
  cli.add_option("--ghost", options.ghost,
                 "Race a ghost: \"pilot\" for the built-in pilot's run, or a recording made with --record "
                 "(by this version)")
      ->type_name("FILE|pilot");
  cli.add_option("--ghost-track", options.ghostTrack, "Write the run's ghost track (the keeper's poses) to FILE at exit")
      ->type_name("FILE");
  cli.add_flag("--pilot-skip-sparks", options.pilotSkipSparks, "The pilot leaves the sparks where they are")
      ->needs(pilotOption);
  cli.add_option("--pilot-dive-after", options.pilotDiveAfter,
                 "The pilot flies into the death zone once, after the waypoint of this order")
      ->type_name("ORDER")
      ->check(order)
      ->needs(pilotOption);
  // Unlike --pilot-dive-after this does not need --pilot, because it steers the menu's demo and
  // not a pilot run.
  cli.add_option("--demo-dive-after", options.demoDiveAfter,
                 "The menu's demo pilot flies into the death zone once per demo, after this waypoint order")
      ->type_name("ORDER")
      ->check(order);
  cli.add_option(
         "--pilot-pause-after", options.pilotPauseAfter,
         "The pilot opens the pause panel once, after the waypoint of this order, and presses Continue")
      ->type_name("ORDER")
      ->check(order)
      ->needs(pilotOption);
  cli.add_option("--demo-pause-after", options.demoPauseAfter,
                 "The menu's demo pilot pauses and continues once per demo, after this waypoint order")
      ->type_name("ORDER")
      ->check(order);
  // Wider than the 32-bit seed it becomes, so the whole range up to 4294967295 fits while it is
  // parsed and checked.
  int64_t seed = 0;
  CLI::Option* seedOption =
      cli.add_option("--seed", seed, "Seed the shared random source with N (default: from entropy; logged)")
          ->type_name("N")
          ->check(WholeNumber(0, 0xFFFFFFFF));
  cli.add_flag("--hash", options.hash,
               "Print a 64-bit hash of the state dump at exit (taken when --dump would be)");
  CLI::Option* verboseOption =
      cli.add_flag("--verbose", options.verbose, "Print every log line, debug lines included");
  cli.add_flag("--quiet", options.quiet, "Print errors only")->excludes(verboseOption);
  std::string resolution;
  cli.add_option("--resolution", resolution,
                 "The picture's size in logical pixels (default from project.json)")
      ->type_name("WxH")
      ->check([](const std::string& text) -> std::string {
        // Uses the same parser as the code after parsing, so a size accepted here is sure to be
        // read there.
        return ParseResolution(text) ? "" : "expected WIDTHxHEIGHT, such as 1080x2400";
      });

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here too, with code 0; every real error exits with 2.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  // A frame number alone has nothing to take at that frame. The hash counts as a use, since it is
  // taken when the dump would be. cli.exit prints the message, and its nonzero code becomes 2.
  if (atFrameOption->count() > 0 && screenshotOption->count() == 0 && dumpOption->count() == 0 &&
      !options.hash)
    return cli.exit(CLI::RequiresError("--at-frame", "--screenshot, --dump or --hash")) == 0 ? 0 : 2;
  // The recording would replace the script being played before a line of it is read.
  if (!options.inputScript.empty() && !options.record.empty() &&
      SameFile(options.inputScript, options.record))
    return cli.exit(CLI::ValidationError("--record", "names the --input script " + options.inputScript +
                                                         ", which it would overwrite")) == 0
               ? 0
               : 2;
  // The count tells "--frames 0" from no --frames at all: the first stores 0, the second leaves
  // the field empty, which sets no frame limit.
  if (framesOption->count() > 0) options.frames = frames;
  if (atFrameOption->count() > 0) options.atFrame = atFrame;
  // The cast loses nothing: the validator has already refused anything above 0xFFFFFFFF.
  if (seedOption->count() > 0) options.seed = static_cast<uint32_t>(seed);
  // Without --resolution the text is empty and has no x, so nothing is parsed and both sizes stay
  // 0, which keeps the project's.
  if (const auto size = ParseResolution(resolution)) {
    options.width = size->first;
    options.height = size->second;
  }

  // The options are moved from only here, after the last check that reads them. CLI11 still holds
  // references to the fields of this object, so no parsing may follow.
  Program program(std::move(options));
  return program.Run();
}
