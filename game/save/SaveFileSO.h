#pragma once
// A data asset that owns one record of type T: the record in memory (CurrentValue), a
// designer-set default and the place of the file that keeps the record on the device. The file
// formats are the subclasses' (SaveFileSOJson, SaveFileSOBinary).
#include <memory>
#include <optional>
#include <string>

#include "engine/data/DataAsset.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/save/SaveFileIO.h"
#include "game/save/SaveFilePathType.h"

template <class T>
class SaveFileSO : public engine::DataAsset {
 public:
  SaveFilePathType pathType = SaveFilePathType::UnderPersistentDataPath;
  // Below the root folder, or the whole path for Absolute (an absolute path is always used alone).
  std::string filePath;

  // The record in memory: empty until the first Load() or ResetToDefault(), the asset's own copy
  // afterwards. Callers change it in place.
  [[nodiscard]] std::optional<T>& CurrentValue() { return currentValue_; }
  [[nodiscard]] const std::optional<T>& CurrentValue() const { return currentValue_; }

  [[nodiscard]] std::string GetRootPath() const { return SaveFileIO::RootPath(pathType); }
  [[nodiscard]] std::string GetFullFilePath() const { return engine::Paths::Join(GetRootPath(), filePath); }

  // CurrentValue becomes a fresh copy of the default. Nothing is written.
  void ResetToDefault() { currentValue_ = defaultValue_; }

  // Writes CurrentValue to the file, replacing it whole. False when nothing was written (the
  // reason is logged at error level); the old file and CurrentValue are then unchanged. While
  // engine::Paths::PersistentDataInMemory() the file is left alone and the record stays in memory.
  [[nodiscard]] bool Save() {
    const std::string fullPath = GetFullFilePath();
    if (!currentValue_) {
      engine::Log::Error("Cannot write the save file " + fullPath + ": no record was loaded or reset yet");
      return false;
    }
    if (engine::Paths::PersistentDataInMemory()) return true;
    return SaveImplementation(fullPath, *currentValue_);
  }

  // Save() without waiting for the disk: the write is queued on the process's background writer,
  // in order with every other save. The Pending tells when the bytes are safe and how it went (a
  // failure is logged when it is over); null, with the reason logged, when nothing was queued.
  [[nodiscard]] std::shared_ptr<const engine::BackgroundWriter::Pending> SaveInBackground() {
    const SaveFileIO::BackgroundWrites background;
    if (!Save()) return nullptr;
    if (auto pending = background.Pending()) return pending;
    return engine::BackgroundWriter::AlreadyDone(GetFullFilePath());  // kept in memory: no disk to wait for
  }

  // CurrentValue becomes the record read from the file, or a fresh copy of the default when the
  // file is missing or unreadable. Never fails.
  void Load() {
    engine::BackgroundWriter::Shared().Drain();  // a save still on its way is what the file holds
    currentValue_ = LoadImplementation(GetFullFilePath(), defaultValue_);
  }

  // Whether the file holds a readable record. Logs nothing and leaves CurrentValue alone.
  [[nodiscard]] bool CheckValidSave() const {
    engine::BackgroundWriter::Shared().Drain();
    return CheckValidSaveImplementation(GetFullFilePath());
  }

  void Reflect(engine::FieldVisitor& v) override {
    v("pathType", pathType);
    v("filePath", filePath);
    v("defaultValue", defaultValue_);
  }

 protected:
  [[nodiscard]] virtual bool SaveImplementation(const std::string& fullPath, const T& data) const = 0;
  [[nodiscard]] virtual T LoadImplementation(const std::string& fullPath, const T& defaultValue) const = 0;
  [[nodiscard]] virtual bool CheckValidSaveImplementation(const std::string& fullPath) const = 0;

  [[nodiscard]] static engine::ReflectFn FieldsOf(T& value) {
    return [&value](engine::FieldVisitor& v) { value.Reflect(v); };
  }

 private:
  T defaultValue_{};  // designer-set on the asset; never changed while the game runs
  std::optional<T> currentValue_;
};
