// nozzle-synth: writes the game's music loops and sound effects as WAV files.
//   nozzle-synth [FOLDER]   (default: the source tree's assets/audio)
#include <cstdio>
#include <string>

#include "engine/platform/Files.h"
#include "tools/synth/Synth.h"

int main(int argc, char** argv) {
  // A help flag also lands in folder at first, so the check below must run before any directory is
  // created.
  const std::string folder = argc > 1 ? argv[1] : std::string(NOZZLE_SOURCE_ASSETS) + "/audio";
  // Extra arguments win over a help flag: "--help x" prints the usage but returns 2, while
  // "--help" alone returns 0.
  if (argc > 2 || folder == "--help" || folder == "-h") {
    std::puts(
        "usage: nozzle-synth [FOLDER]\nWrites the game's music and effects as WAV files into FOLDER\n"
        "(default: the source assets/audio folder).");
    return argc > 2 ? 2 : 0;
  }
  if (!engine::Files::CreateDirectories(folder)) return 1;
  int failed = 0;
  for (const synth::Sound& sound : synth::AllSounds()) {
    const std::string path = folder + "/" + sound.file;
    const engine::WriteResult result = engine::Files::WriteAll(path, synth::EncodeWav(sound.samples));
    if (!result) {
      std::fprintf(stderr, "nozzle-synth: cannot write %s: %s\n", path.c_str(), result.error.c_str());
      // One failed write doesn't stop the remaining sounds; the count only decides the exit
      // status.
      ++failed;
      continue;
    }
    // Length is sample count over rate, divided as double to keep fractions: half a rate's worth
    // of samples prints 0.5 s.
    std::printf("%s: %.1f s%s\n", path.c_str(),
                static_cast<double>(sound.samples.size()) / synth::kSampleRate, sound.loops ? ", loops" : "");
  }
  return failed ? 1 : 0;
}
