// The ghost a run races (--ghost) and the track a run leaves (--ghost-track).
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/Program.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/trial/TimeTrial.h"

using engine::Log;

namespace {

// The chapter splits a recording carries ("# split <chapter> <seconds> <x> <y>").
std::vector<GhostTrack::Split> RecordedSplits(const std::string& recording) {
  std::vector<GhostTrack::Split> splits;
  std::istringstream in(recording);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# split ", 0) != 0) continue;
    // The 8 skips the length of "# split ", so reading starts at the chapter: "# split 2 31.5 10
    // 4" gives chapter 2, t 31.5, position (10, 4).
    std::istringstream fields(line.substr(8));
    GhostTrack::Split s;
    // A line with a missing or unreadable field is dropped whole, never kept half filled.
    if (fields >> s.chapter >> s.t >> s.position.x >> s.position.y) splits.push_back(s);
  }
  return splits;
}

// The replayed run must pass each chapter where and when the recorded one did; a replay that went
// elsewhere is not the run it claims to be.
std::string Divergence(const std::vector<GhostTrack::Split>& recorded, const GhostTrack& replayed) {
  // Splits are paired by index, so order counts. Extra splits in the replay are accepted, and a
  // recording without split lines passes.
  for (size_t i = 0; i < recorded.size(); ++i) {
    const GhostTrack::Split& want = recorded[i];
    if (i >= replayed.splits.size()) return "it never reached chapter " + std::to_string(want.chapter);
    const GhostTrack::Split& got = replayed.splits[i];
    // The recorded numbers went through text, so exact equality cannot be asked. 0.01 s is still
    // less than one 1/60 s frame: 12.500 against 12.517 differs by 0.017 and fails.
    if (got.chapter != want.chapter || std::abs(got.t - want.t) > 0.01 ||
        (got.position - want.position).Length() > 0.01f)
      return "it reached chapter " + std::to_string(want.chapter) + " elsewhere than the recorded run";
  }
  return "";
}

}  // namespace

// True only once `trial` has its ghost. Each failure is logged here, and Run ignores the result,
// so the game then starts without a ghost.
bool Program::PrepareGhost(TimeTrial& trial) const {
  const bool pilot = options_.ghost == "pilot";
  std::string recording;
  if (!pilot) {
    std::string error;
    std::optional<std::string> text = engine::Files::ReadAll(options_.ghost, error);
    if (!text) {
      Log::Error("No ghost: --ghost " + error);
      return false;
    }
    GhostTrack track;
    // The file's first bytes tell a finished track from an input recording. A track already holds
    // the poses, so no child run is needed.
    if (text->rfind("nozzle-ghost", 0) == 0) {
      if (!GhostTrack::Parse(*text, NOZZLE_VERSION, track, error)) {
        Log::Error("No ghost: " + options_.ghost + ": " + error);
        return false;
      }
      trial.SetGhost(std::move(track));
      Log::Info("Ghost: the track " + options_.ghost);
      return true;
    }
    // The newline belongs to the match: without it, version 1.2 would also accept a recording from
    // 1.20.
    const std::string header = std::string("# nozzle ") + NOZZLE_VERSION + "\n";
    if (text->rfind(header, 0) != 0) {
      Log::Error("No ghost: " + options_.ghost + " was not recorded by nozzle " + NOZZLE_VERSION +
                 " (its first line names the version that made it); a run replayed in another version "
                 "would not fly the same");
      return false;
    }
    if (text->find("\n# start --continue\n") != std::string::npos) {
      Log::Error("No ghost: " + options_.ghost + " continued a saved game, which a replay here does not have");
      return false;
    }
    recording = std::move(*text);
  }
  // The ghost's run flies again in a program of its own, headless, with saves of its own.
  std::string error;
  const std::string folder = engine::Paths::NewScratchFolder("nozzle-ghost", error);
  if (folder.empty()) {
    Log::Error("No ghost: no scratch folder for its run: " + error);
    return false;
  }
  const std::string track = folder + "/track.txt";
  // The child runs this same executable. It needs its own data folder because this process already
  // holds the lock on the current one.
  std::vector<std::string> args = {"/proc/self/exe", "--headless", "--mute", "--data-dir", folder,
                                   "--ghost-track", track};
  if (pilot) {
    args.insert(args.end(), {"--new-game", "--pilot"});
  } else {
    // No seed is passed: a seed stored in the script wins in the child's SeedRandom.
    args.insert(args.end(), {"--input", options_.ghost});
    if (recording.find("\n# start --new-game\n") != std::string::npos) args.push_back("--new-game");
  }
  engine::ChildProcess child;
  int status = 0;
  const bool ran = child.Start(args, folder + "/output.txt", error) && child.Wait(status);
  std::optional<std::string> text = engine::Files::ReadAll(track);
  GhostTrack made;
  bool ok = ran && text && GhostTrack::Parse(*text, NOZZLE_VERSION, made, error);
  // A missing track gets its own message; otherwise the text from Start, Wait or Parse stands.
  if (!ran || !text) error = ran ? "its run left no track (see " + folder + "/output.txt)" : error;
  // The pilot's run has no recording to be compared with.
  if (ok && !pilot) {
    if (const std::string diverged = Divergence(RecordedSplits(recording), made); !diverged.empty()) {
      error = "the replay diverged: " + diverged;
      ok = false;
    }
  }
  if (ok) {
    std::error_code ec;
    // Removed on success only: after a failure the folder stays, so the child's output.txt can
    // still be read.
    std::filesystem::remove_all(folder, ec);
    Log::Info("Ghost: " + (pilot ? std::string("the pilot's run") : options_.ghost) + ", " +
              std::to_string(made.samples.size()) + " poses");
    trial.SetGhost(std::move(made));
    return true;
  }
  Log::Warning("Ghost dropped: " + error);
  return false;
}

// With no track asked for this counts as success, since Run turns false into exit code 1. In a
// ghost's child run, this writes the file PrepareGhost reads back.
bool Program::WriteGhostTrack(const TimeTrial& trial) const {
  if (options_.ghostTrack.empty()) return true;
  const engine::WriteResult written = engine::Files::WriteRegularFile(options_.ghostTrack, trial.Track().Text());
  if (!written) Log::Error("Cannot write --ghost-track " + options_.ghostTrack + ": " + written.error);
  return written.ok;
}
