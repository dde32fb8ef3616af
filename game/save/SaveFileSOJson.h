#pragma once
// A save-file asset that keeps its record as JSON text (UTF-8, no byte-order mark).
#include <string>
#include <utility>

#include "engine/platform/Log.h"
#include "game/save/SaveFileIO.h"
#include "game/save/SaveFileSO.h"

template <class T>
class SaveFileSOJson : public SaveFileSO<T> {
 public:
  // Indented over several lines when true, one line when false.
  bool prettyJson = true;

  void Reflect(engine::FieldVisitor& v) override {
    SaveFileSO<T>::Reflect(v);
    v("prettyJson", prettyJson);
  }

 protected:
  [[nodiscard]] bool SaveImplementation(const std::string& fullPath, const T& data) const override {
    // A copy, so that making the floats writable never touches the record in memory.
    T copy = data;
    SaveFileIO::ReplaceNonFinite(this->FieldsOf(copy));
    return SaveFileIO::Write(fullPath, SaveFileIO::ToJson(this->FieldsOf(copy), prettyJson));
  }

  [[nodiscard]] T LoadImplementation(const std::string& fullPath, const T& defaultValue) const override {
    if (!SaveFileIO::Exists(fullPath)) {
      if (SaveFileIO::IsFolder(fullPath)) return defaultValue;
      engine::Log::Info("Save File Not Exist." + fullPath + ", use default value");
      return defaultValue;
    }
    T value{};
    // A damaged file is reported and kept aside: the next save replaces it.
    SaveFileIO::JsonRead read = SaveFileIO::ReadJsonFile(fullPath, this->FieldsOf(value));
    // Values of the right type that the record cannot use are damage too.
    if constexpr (requires { value.RefuseOutOfRange(); })
      if (read.ok)
        for (std::string& refused : value.RefuseOutOfRange()) read.ignored.push_back(std::move(refused));
    SaveFileIO::ReportDamage(fullPath, read);
    if (!read.ok) return defaultValue;
    return value;
  }

  [[nodiscard]] bool CheckValidSaveImplementation(const std::string& fullPath) const override {
    T value{};
    return SaveFileIO::ReadJsonFile(fullPath, this->FieldsOf(value)).ok;
  }
};
