#pragma once
// The asset database: data assets loaded once by path and shared, templates instantiated at a
// pose, and resources (assets/resources/<Name>.json) found by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataAsset.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;
class Transform;

class Assets final {
 public:
  // The folder every asset path is relative to. Set by the program and tests; until then (or when
  // set to "") it is Paths::DataPath().
  static void SetRoot(std::string root);
  [[nodiscard]] static const std::string& Root();
  // True for a relative path that stays inside the assets folder ("data/engines/Main"): no
  // leading '/', no backslash, no empty, "." or ".." segment. Every load refuses other paths.
  [[nodiscard]] static bool IsValidPath(std::string_view assetPath);
  // Full file path of an asset path: Root()/<path>.json.
  [[nodiscard]] static std::string FileOf(std::string_view assetPath);

  // Loads (or returns the loaded) data asset at `assetPath` ("data/engines/Main"). Null, with an
  // error line naming the file and key, when the file is missing or bad. A path ending in a
  // registered file extension ("audio/puff.wav") is that file itself, read by its module's loader,
  // with no JSON descriptor beside it.
  [[nodiscard]] static std::shared_ptr<DataAsset> Load(std::string_view assetPath);
  // Same without the error line: the reason goes to `error` (for loaders that report it in their
  // own message).
  [[nodiscard]] static std::shared_ptr<DataAsset> Load(std::string_view assetPath, std::string& error);
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> LoadAs(std::string_view assetPath) {
    return std::dynamic_pointer_cast<T>(Load(assetPath));
  }
  // First loaded data asset of type T, or null. Never loads anything.
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> FindLoaded() {
    for (const auto& a : Loaded())
      if (auto t = std::dynamic_pointer_cast<T>(a)) return t;
    return nullptr;
  }
  // Reads a data asset from `text` (the content of `file`, at `assetPath`) without keeping it:
  // for content tools that rewrite a file. OnLoaded runs; the assets it refers to load as usual.
  [[nodiscard]] static std::shared_ptr<DataAsset> ReadUncached(std::string_view text,
                                                               std::string_view assetPath,
                                                               const std::string& file, std::string& error);
  [[nodiscard]] static std::vector<std::shared_ptr<DataAsset>> Loaded();
  // Resource lookup by simple type name: assets/resources/<name>.json, or null without a message
  // when no such file exists.
  [[nodiscard]] static std::shared_ptr<DataAsset> LoadResource(std::string_view name);
  [[nodiscard]] static bool ResourceExists(std::string_view name);
  // Forgets every loaded asset (tests).
  static void Clear();

  // Reads a file of its own format as an asset: `assetPath` is the whole path with its extension.
  // Null, with the reason in `error`, when the file cannot be used.
  using FileLoader =
      std::function<std::shared_ptr<DataAsset>(std::string_view assetPath, std::string& error)>;
  // Makes paths ending in `extension` (".wav") load through `loader`, as `typeName`. Registering an
  // extension again replaces its loader.
  static void RegisterFileType(std::string extension, std::string typeName, FileLoader loader);

  // Instantiates the template at assets/<templatePath>.json (a "templates/..." or
  // "resources/..." path) at a world pose, under `parent` when given. Its components wake before
  // this returns. Null, with an error line, when the file is missing or bad.
  static GameObject* Instantiate(std::string_view templatePath, Vec3 position = {}, Quat rotation = {},
                                 Transform* parent = nullptr);
};

}  // namespace engine
