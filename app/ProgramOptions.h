#pragma once
// What the command line asked for. Filled in by main.cpp; read by the program and its backends.
#include <cstdint>
#include <optional>
#include <string>

struct ProgramOptions {
  std::string scene;              // "" starts the project's first scene
  bool headless = false;          // no window, no sound card
  std::optional<int64_t> frames;  // run this many frames of 1/60 s, then exit
  std::string dataDir;            // "" keeps saves in the per-user data folder
  bool editor = false;            // editor facilities (gizmos, editor-only start-up paths)
  bool fullscreen = false;
  std::string screenshot;          // "" takes none; else a PNG written at frame `atFrame`
  std::optional<int64_t> atFrame;  // frame of the screenshot and of the dump
  std::string dump;                // "" writes none; else the state dump, at `atFrame` or at the end
  std::string inputScript;  // "" plays none; else a script of per-frame input (engine/input/InputScript.h)
  std::string record;       // "" records nothing; else the run's input is written there as a script
  int width = 0;            // the picture's logical size; 0 keeps project.json's
  int height = 0;
  bool renderAlways = false;  // headless: draw every frame, not only the screenshot's
  bool stats = false;         // print frame-time figures at exit
  bool mute = false;  // no music and no effects this run (the volume settings stay as they are)
  // What the menu's Continue and New Game buttons do, asked for from the command line: the first
  // scene's game instance starts the main level from the save, or as a new game.
  bool continueGame = false;
  bool newGame = false;
  // The built-in pilot flies the level (game/pilot/Pilot.h); the run ends when it reaches the end
  // (exit 0) or gets stuck (exit 1), with one line on standard output.
  bool pilot = false;
  bool pilotSkipSparks = false;
  int pilotDiveAfter = -1;  // dive into the death zone once after this waypoint order; -1 never
  int demoDiveAfter = -1;   // the same for the menu's demo (the soak loop)
  int pilotPauseAfter = -1;  // pause and press Continue once after this waypoint order; -1 never
  int demoPauseAfter = -1;   // the same for the menu's demo
  // Seeds the shared random source; none draws a seed from the operating system's entropy.
  std::optional<uint32_t> seed;
  // Print a 64-bit hash of the state dump at exit (taken when --dump would be).
  bool hash = false;
  // --verbose (debug lines too) or --quiet (errors only); neither leaves it to $NOZZLE_LOG, else to
  // the kind of run (information lines headless, warnings and errors in a window).
  bool verbose = false;
  bool quiet = false;
  // --scene is built from this file instead of assets/scenes/<scene>.json (the editor's pilot
  // flies an edited text this way).
  std::string sceneFile;
  // A ghost to race: "" none (the best run's, when the settings ask for it), "pilot" the built-in
  // pilot's run, else a recording (--record) or a ghost track file.
  std::string ghost;
  // The run's ghost track is written there at exit (game/trial/GhostTrack.h).
  std::string ghostTrack;
  // A pilot run writes its flight (track, sparks, deaths, verdict) there (game/pilot/FlightLog.h).
  std::string pilotTrack;
};
