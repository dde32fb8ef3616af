/*
 * Keeps data assets in one shared table keyed by asset path, so repeated loads of a path return
 * the same object. A load checks the path, then the table, then the registered file extensions,
 * and only after those parses a JSON file and creates the asset through the type registry. Reading
 * fields can re-enter Load for the assets they name, so the paths in progress are tracked to stop
 * cycles and excessive depth. An asset enters the table only once it was read in full. Template
 * instances are not kept here: the scene loader builds them, then they are posed and woken.
 */
#include "engine/data/Assets.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

// With 32 paths in progress, a nested load of a 33rd JSON asset is refused. Kept assets and
// registered file types return before that check.
constexpr size_t kMaxNesting = 32;

// byPath answers lookups and inLoadOrder fixes the order Loaded reports; an asset is added to both
// together, and Clear empties both.
struct AssetState {
  std::string root;
  std::unordered_map<std::string, std::shared_ptr<DataAsset>> byPath;
  std::vector<std::shared_ptr<DataAsset>> inLoadOrder;
  // Paths being read right now: an asset whose fields lead back to itself is refused.
  std::vector<std::string> loading;
  struct FileType {
    std::string extension;
    std::string typeName;
    Assets::FileLoader loader;
  };
  std::vector<FileType> fileTypes;
};

// Built on the first call, so a file type registered during static initialisation elsewhere
// already finds it ready.
AssetState& State() {
  static AssetState state;
  return state;
}

// The asset a parsed file describes ({"version", "type", ...fields}), not yet kept. `identify`
// gives it its path and type name before its fields are read.
std::shared_ptr<DataAsset> Decode(const JsonValue& root, const std::string& file,
                                  const std::function<void(DataAsset&, const std::string&)>& identify,
                                  std::string& error) {
  if (!JsonFieldReader::CheckVersion(root, file, error)) return nullptr;
  const JsonValue* typeIt = root.Find("type");
  if (!typeIt) {
    error = JsonFieldReader::Where(file, "", "type") +
            (root.Find("root") ? ": missing (this file is a template, not a data asset)" : ": missing");
    return nullptr;
  }
  if (!typeIt->IsString()) {
    error = JsonFieldReader::Where(file, "", "type") + ": expected a string, got " +
            JsonFieldReader::KindName(*typeIt);
    return nullptr;
  }
  const std::string typeName = typeIt->AsStdString();
  const TypeInfo* info = TypeRegistry::Get().Find(typeName);
  if (!info) {
    error = JsonFieldReader::Where(file, "", "type") + ": unknown type \"" + typeName + "\"";
    return nullptr;
  }
  // The registry also knows types that are not data assets; they have no createAsset and must stop
  // here, before the empty function would be called.
  if (!info->createAsset) {
    error = JsonFieldReader::Where(file, "", "type") + ": \"" + typeName + "\" is not a data asset type";
    return nullptr;
  }
  std::shared_ptr<DataAsset> asset(info->createAsset().release());
  identify(*asset, typeName);

  JsonReadContext context;
  context.file = file;
  // Fields that name other assets load them during this call, so Load can be re-entered from here.
  // On failure the partly filled asset is dropped.
  const bool ok = JsonFieldReader::Read(
      root, [&asset](FieldVisitor& v) { asset->Reflect(v); }, context, "", "", {"version", "type"}, error);
  if (!ok) return nullptr;
  return asset;
}

}  // namespace

// Leaves the table alone: an asset already kept under a path is still returned after the root
// changes, until Clear runs.
void Assets::SetRoot(std::string root) { State().root = std::move(root); }

const std::string& Assets::Root() {
  const AssetState& s = State();
  return s.root.empty() ? Paths::DataPath() : s.root;
}

bool Assets::IsValidPath(std::string_view assetPath) {
  if (assetPath.empty() || assetPath.front() == '/') return false;
  if (assetPath.find('\\') != std::string_view::npos || assetPath.find('\0') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound is inclusive so that a trailing slash is caught: for "data/" the second round starts
  // at 5, equal to the size, and finds an empty segment.
  while (start <= assetPath.size()) {
    size_t end = assetPath.find('/', start);
    if (end == std::string_view::npos) end = assetPath.size();
    const std::string_view segment = assetPath.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Assets::FileOf(std::string_view assetPath) {
  return Paths::Join(Root(), std::string(assetPath) + ".json");
}

std::shared_ptr<DataAsset> Assets::Load(std::string_view assetPath) {
  std::string error;
  std::shared_ptr<DataAsset> asset = Load(assetPath, error);
  if (!asset) Log::Error(error);
  return asset;
}

std::shared_ptr<DataAsset> Assets::Load(std::string_view assetPath, std::string& error) {
  error.clear();
  AssetState& s = State();
  const std::string path(assetPath);
  if (!IsValidPath(path)) {
    error = "\"" + path + "\": not an asset path (relative to the assets folder, no \".\" or \"..\")";
    return nullptr;
  }
  // Only successes are kept, so a path that failed before misses here and is read again.
  if (auto it = s.byPath.find(path); it != s.byPath.end()) return it->second;
  for (const AssetState::FileType& type : s.fileTypes) {
    // Something must precede the extension: a path that is just ".wav" falls through to the JSON
    // route. The first match in registration order wins.
    if (path.size() <= type.extension.size() || !path.ends_with(type.extension)) continue;
    std::shared_ptr<DataAsset> asset = type.loader(path, error);
    if (!asset) return nullptr;
    asset->assetPath_ = path;
    asset->typeName_ = type.typeName;
    s.byPath[path] = asset;
    s.inLoadOrder.push_back(asset);
    return asset;
  }

  const std::string file = FileOf(path);
  // If A names B and B names A, the list holds A and B when A is asked for again, and the load
  // ends here instead of recursing.
  if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
    error = file + ": the asset refers back to itself";
    return nullptr;
  }
  if (s.loading.size() >= kMaxNesting) {
    error = file + ": assets refer to each other more than " + std::to_string(kMaxNesting) + " deep";
    return nullptr;
  }
  JsonDocument root;
  if (!JsonFieldReader::ParseFile(file, root, error)) return nullptr;
  s.loading.push_back(path);
  std::shared_ptr<DataAsset> asset = Decode(
      root.Root(), file,
      [&path](DataAsset& a, const std::string& type) {
        a.assetPath_ = path;
        a.typeName_ = type;
      },
      error);
  // Must come before the null check: a path left behind by a failed read would make the next
  // attempt look like a cycle.
  std::erase(State().loading, path);
  if (!asset) return nullptr;

  // Assets first loaded through this one's fields were kept during Decode, so they stand before it
  // in inLoadOrder.
  asset->OnLoaded();
  AssetState& after = State();
  after.byPath[path] = asset;
  after.inLoadOrder.push_back(asset);
  return asset;
}

std::shared_ptr<DataAsset> Assets::ReadUncached(std::string_view text, std::string_view assetPath,
                                                const std::string& file, std::string& error) {
  error.clear();
  JsonDocument root;
  if (!JsonFieldReader::Parse(text, file, root, error)) return nullptr;
  // The path is neither looked up nor marked as loading, so a kept asset with the same path stays
  // untouched.
  std::shared_ptr<DataAsset> asset = Decode(
      root.Root(), file,
      [assetPath](DataAsset& a, const std::string& type) {
        a.assetPath_ = std::string(assetPath);
        a.typeName_ = type;
      },
      error);
  if (asset) asset->OnLoaded();
  return asset;
}

// Returns a copy, so a caller can load more assets while looping over it.
std::vector<std::shared_ptr<DataAsset>> Assets::Loaded() { return State().inLoadOrder; }

std::shared_ptr<DataAsset> Assets::LoadResource(std::string_view name) {
  // Testing for the file first keeps a missing resource silent; one that exists but is bad still
  // logs through Load.
  if (!ResourceExists(name)) return nullptr;
  return Load("resources/" + std::string(name));
}

bool Assets::ResourceExists(std::string_view name) {
  // IsValidPath would accept subfolders, but a resource is a bare name.
  if (name.find('/') != std::string_view::npos) return false;
  const std::string path = "resources/" + std::string(name);
  return IsValidPath(path) && Files::Exists(FileOf(path));
}

void Assets::RegisterFileType(std::string extension, std::string typeName, FileLoader loader) {
  auto& types = State().fileTypes;
  for (auto& type : types) {
    if (type.extension == extension) {
      type.typeName = std::move(typeName);
      type.loader = std::move(loader);
      return;
    }
  }
  types.push_back({std::move(extension), std::move(typeName), std::move(loader)});
}

// Drops only this table's references: holders keep their objects, and the next Load of a path
// creates a new one. The root and the file types stay.
void Assets::Clear() {
  AssetState& s = State();
  s.byPath.clear();
  s.inLoadOrder.clear();
}

GameObject* Assets::Instantiate(std::string_view templatePath, Vec3 position, Quat rotation,
                                Transform* parent) {
  if (!World::Exists()) {
    Log::Error("Template \"" + std::string(templatePath) + "\" was not instantiated: there is no world");
    return nullptr;
  }
  std::vector<GameObject*> created;
  std::string error;
  if (!SceneLoader::BuildTemplate(templatePath, parent, created, error)) {
    Log::Error(error);
    return nullptr;
  }
  // The pose is set before waking, so each Awake already sees the final position.
  created.front()->GetTransform().SetPositionAndRotation(position, rotation);
  // Taken before waking so that it can tell afterwards whether the object still exists.
  Ref<GameObject> root(created.front());
  World::Get().WakeObjects(created);
  // An Awake may have destroyed it again.
  return root.Get();
}

}  // namespace engine
