#pragma once
// A sound: one WAV file. The clip holds what the engine needs to know about the sound (where it is,
// how long it plays); the backend that plays it streams music from the file and loads other
// sounds once per file and keeps them.
//
// In data a clip is an asset reference to its WAV file, {"asset": "audio/shot.wav"}. A small
// descriptor is possible too: {"asset": "audio/Shot"} names assets/audio/Shot.json,
// {"version": 1, "type": "AudioClip"}, which plays assets/audio/Shot.wav, and "file":
// "audio/other.wav" (a path under assets/) names another WAV. Code may load a WAV directly with Load.
#include <memory>
#include <string>
#include <string_view>

#include "engine/data/DataAsset.h"

namespace engine {

class AudioClip final : public DataAsset {
 public:
  AudioClip() = default;

  // The clip of a WAV under the assets folder ("audio/Shot.wav"), loaded on the first call and
  // shared by every later one. Null, with an error line, when the file is missing or no WAV.
  [[nodiscard]] static std::shared_ptr<AudioClip> Load(std::string_view wavPath);
  // The same for a WAV anywhere on disk (tools and tests); the clip is named by the path as given.
  [[nodiscard]] static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath);
  // Forgets the shared clips (tests); clips still held elsewhere stay valid.
  static void ClearCache();

  // The WAV path it was loaded from, as named in data or code: the name used in log lines and in
  // the silent backend's record.
  [[nodiscard]] const std::string& Name() const { return name_; }
  // The file on disk.
  [[nodiscard]] const std::string& FilePath() const { return filePath_; }
  // Seconds of sound at its own sample rate; 0 for a clip that failed to load.
  [[nodiscard]] float Length() const { return length_; }
  [[nodiscard]] bool IsLoaded() const { return loaded_; }

  void Reflect(FieldVisitor& v) override;
  void OnLoaded() override;

 private:
  // Reads the WAV's header and length; false, with an error line, when it cannot be read.
  bool ReadWav(std::string name, std::string filePath);

  std::string file_;  // designer-set, a path under assets/; default: the descriptor's path + ".wav"
  std::string name_;
  std::string filePath_;
  float length_ = 0;
  bool loaded_ = false;
};

}  // namespace engine
