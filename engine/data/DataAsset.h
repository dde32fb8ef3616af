#pragma once
// A shared designer-edited record loaded from assets/<path>.json ({"version": 1, "type": "Name",
// ...fields}). Data assets outlive scenes; they are held through AssetRef or shared_ptr.
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

class DataAsset {
 public:
  DataAsset() = default;
  DataAsset(const DataAsset&) = delete;
  DataAsset& operator=(const DataAsset&) = delete;
  virtual ~DataAsset() = default;

  virtual void Reflect(FieldVisitor&) {}
  // Runs once after the asset's fields were read.
  virtual void OnLoaded() {}

  // Path under assets/ without the extension ("data/engines/Main").
  [[nodiscard]] const std::string& AssetPath() const { return assetPath_; }
  [[nodiscard]] const std::string& TypeName() const { return typeName_; }

 private:
  friend class Assets;
  std::string assetPath_;
  std::string typeName_;
};

}  // namespace engine
