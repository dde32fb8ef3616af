// Feeds arbitrary bytes to the save-file readers (the game's JSON save and the binary variant):
// a load never crashes, a file it finds damaged is kept aside unchanged, and whatever record it
// gives back, saving it and loading the file again gives the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/DamagedFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzScratchDir.h"
#include "game/save/GameSave.h"
#include "game/save/SaveFileSOBinary.h"

namespace {

class BinarySave final : public SaveFileSOBinary<GameSaveData> {};

// Loads `asset` from the bytes, then checks that save -> load is the identity on the record.
template <class Asset>
void LoadAndRoundTrip(Asset& asset, std::string_view bytes) {
  const std::string damaged = engine::DamagedFile::CopyPath(asset.filePath);
  std::remove(damaged.c_str());
  WriteFuzzFile(asset.filePath, bytes);
  asset.Load();
  if (!asset.CurrentValue()) std::abort();
  // A file found damaged is kept as it was, byte for byte.
  if (engine::Files::Exists(damaged) && engine::Files::ReadAll(damaged) != std::string(bytes)) std::abort();
  // The save writes non-finite floats as 0 (JSON has no NaN); compare against that.
  GameSaveData expected = *asset.CurrentValue();
  SaveFileIO::ReplaceNonFinite([&expected](engine::FieldVisitor& v) { expected.Reflect(v); });
  if (!asset.Save()) std::abort();
  asset.Load();
  if (!(*asset.CurrentValue() == expected)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameSave* json = [] {
    engine::Log::SetPrinting(false);
    auto* save = new GameSave;
    save->pathType = SaveFilePathType::Absolute;
    save->filePath = FuzzScratchDir() + "/GameSave.json";
    return save;
  }();
  static BinarySave* binary = [] {
    auto* save = new BinarySave;
    save->pathType = SaveFilePathType::Absolute;
    save->filePath = FuzzScratchDir() + "/GameSave.bin";
    return save;
  }();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LoadAndRoundTrip(*json, bytes);
  LoadAndRoundTrip(*binary, bytes);
  return 0;
}
