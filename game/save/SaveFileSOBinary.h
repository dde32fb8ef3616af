#pragma once
// A save-file asset that keeps its record in a binary layout. The file is always replaced whole.
#include <string>
#include <typeinfo>

#include "engine/platform/Log.h"
#include "game/save/SaveFileIO.h"
#include "game/save/SaveFileSO.h"

template <class T>
class SaveFileSOBinary : public SaveFileSO<T> {
 protected:
  [[nodiscard]] bool SaveImplementation(const std::string& fullPath, const T& data) const override {
    T copy = data;
    SaveFileIO::ReplaceNonFinite(this->FieldsOf(copy));
    return SaveFileIO::Write(fullPath, SaveFileIO::ToBinary(this->FieldsOf(copy), Tag()));
  }

  [[nodiscard]] T LoadImplementation(const std::string& fullPath, const T& defaultValue) const override {
    if (!SaveFileIO::Exists(fullPath)) return defaultValue;
    T value{};
    if (!SaveFileIO::ReadBinaryFile(fullPath, this->FieldsOf(value), Tag())) {
      engine::Log::Error("Can not deserialize the saved data");
      return defaultValue;
    }
    return value;
  }

  [[nodiscard]] bool CheckValidSaveImplementation(const std::string& fullPath) const override {
    T value{};
    return SaveFileIO::ReadBinaryFile(fullPath, this->FieldsOf(value), Tag());
  }

 private:
  // Names the record type inside the file, so a file written for another type is refused.
  [[nodiscard]] static const char* Tag() { return typeid(T).name(); }
};
