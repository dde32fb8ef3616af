/*
 * Rewrites the text of a scene, template or data asset with the values its built objects hold. The
 * text is parsed twice: once into the checked document, which only gates the work, and once into
 * ordered JSON, which gives the keys and their order. Scenes and templates are built in the
 * current world, passed to an optional edit, read back entry by entry through the build map and
 * destroyed again; a data asset is read uncached and reflected instead. The result is returned as
 * laid-out text, and no file is written here.
 */
#include "engine/data/SceneWriter.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/DataAsset.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonIO.h"
#include "engine/data/JsonLayout.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

using ojson = nlohmann::ordered_json;

// The first matching key decides, so a file with both "objects" and "type" is a scene. The keys'
// values are not checked here.
DataFileKind KindOf(const ojson& root) {
  if (root.is_discarded()) return DataFileKind::NotJson;
  if (!root.is_object()) return DataFileKind::Other;
  if (root.contains("objects")) return DataFileKind::Scene;
  if (root.contains("root")) return DataFileKind::Template;
  if (root.contains("type")) return DataFileKind::DataAsset;
  return DataFileKind::Other;
}

// `file` relative to the assets folder without ".json" ("templates/Token"); its bare name when it
// lies elsewhere.
std::string AssetPathOf(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code overloads report a failed lookup through `ec` instead of throwing.
  const fs::path absolute = fs::weakly_canonical(fs::path(file), ec);
  const fs::path root = fs::weakly_canonical(fs::path(Assets::Root()), ec);
  fs::path relative = absolute.lexically_relative(root);
  // A path outside the root starts with ".." once made relative, and one with no relative form is
  // empty; both fall back to the file name.
  if (relative.empty() || *relative.begin() == "..") relative = fs::path(file).filename();
  relative.replace_extension();
  return relative.generic_string();
}

// The fields as the reflection writer writes them, as one JSON object.
ojson Reflected(const ReflectFn& reflect, const GameObject* referenceRoot) {
  JsonWriteOptions options;
  options.pretty = false;
  options.referenceRoot = referenceRoot;
  // Text that does not parse gives a discarded value, for which contains() is false, so callers
  // that test it keep the file's own values.
  return ojson::parse(WriteJsonFields(reflect, options), nullptr, /*allow_exceptions*/ false);
}

// Writes the keys of one file's entries from the objects its build made.
class EntryWriter {
 public:
  EntryWriter(const SceneBuildMap& map, const GameObject* referenceRoot)
      : map_(map), referenceRoot_(referenceRoot) {}

  ojson Entry(const ojson& entry, const std::string& pointer) const {
    auto* object = dynamic_cast<GameObject*>(Made(pointer));
    // An entry with no live object behind its pointer is copied whole, with its components and
    // children.
    if (!object || !entry.is_object()) return entry;
    Transform& t = object->GetTransform();
    // The visitor is given these local copies, not the object's own state.
    std::string name = object->Name(), tag = object->Tag();
    bool active = object->ActiveSelf(), survive = object->SurvivesSceneLoad();
    Vec3 position = t.LocalPosition(), scale = t.LocalScale();
    Quat rotation = t.LocalRotation();
    const ojson fields = Reflected(
        [&](FieldVisitor& v) {
          v("name", name);
          v("tag", tag);
          v("active", active);
          v("position", position);
          v("rotation", rotation);
          v("scale", scale);
          v("surviveSceneLoad", survive);
        },
        referenceRoot_);

    ojson out = ojson::object();
    // Walks the file's keys, not the object's fields: the order stays, and a value whose key the
    // entry lacks is not added.
    for (const auto& [key, value] : entry.items()) {
      if (key == "components" && value.is_array()) {
        ojson list = ojson::array();
        for (size_t i = 0; i < value.size(); ++i)
          list.push_back(Component(value[i], pointer + "/components/" + std::to_string(i)));
        out[key] = std::move(list);
      } else if ((key == "children" || key == "overrides") && value.is_array()) {
        ojson list = ojson::array();
        // The pointer must be spelled as the build map spells it: child 1 of "/objects/0" is
        // "/objects/0/children/1". An override's pointer leads to the template object it changes,
        // so the same function serves both lists.
        for (size_t i = 0; i < value.size(); ++i)
          list.push_back(Entry(value[i], pointer + "/" + key + "/" + std::to_string(i)));
        out[key] = std::move(list);
      } else if (key == "layer") {
        out[key] = Layer(value, object->Layer());
      } else if (key == "rotation" && value.is_number()) {
        out[key] = Degrees(value, rotation);
      } else {
        // A rotation given as an array is written here from the quaternion; keys that are not
        // reflected, such as "template", keep the file's value.
        out[key] = fields.contains(key) ? fields[key] : value;
      }
    }
    return out;
  }

 private:
  Object* Made(const std::string& pointer) const {
    auto it = map_.made.find(pointer);
    return it == map_.made.end() ? nullptr : Object::Resolve(it->second);
  }

  ojson Component(const ojson& entry, const std::string& pointer) const {
    auto* component = dynamic_cast<engine::Component*>(Made(pointer));
    if (!component || !entry.is_object()) return entry;
    bool enabled = component->Enabled();
    const ojson fields = Reflected(
        [&](FieldVisitor& v) {
          v("enabled", enabled);
          component->Reflect(v);
        },
        referenceRoot_);
    ojson out = ojson::object();
    // "type" is kept from the file even if the component reflects a field of that name, since it
    // selects the class to build.
    for (const auto& [key, value] : entry.items())
      out[key] = key != "type" && fields.contains(key) ? fields[key] : value;
    return out;
  }

  // A layer stays a name or a number, as the file gave it.
  static ojson Layer(const ojson& given, int layer) {
    // A layer given by name becomes a number when the object's present layer has no name in the
    // settings.
    if (given.is_string()) {
      const std::string& name = ProjectSettings::Current().layers[static_cast<size_t>(layer)];
      if (!name.empty()) return name;
    }
    return layer;
  }

  // Degrees about z read into a rotation do not come back bit for bit, so an unchanged rotation
  // keeps the file's number.
  static ojson Degrees(const ojson& given, Quat rotation) {
    const float degrees = given.get<float>();
    const Quat read = Quat::FromZ(degrees);
    if (read.x == rotation.x && read.y == rotation.y && read.z == rotation.z && read.w == rotation.w)
      return given;
    // Goes through the reflection writer so the number is formatted like the other fields; the key
    // serves only to take it out again.
    float now = rotation.ZDegrees();
    return Reflected([&now](FieldVisitor& v) { v("rotation", now); }, nullptr)["rotation"];
  }

  // Held by reference, so the map must outlive the writer.
  const SceneBuildMap& map_;
  const GameObject* referenceRoot_;
};

// Every key of `root` in its order, "objects" or "root" written by `entries`.
ojson WriteTop(const ojson& root, const EntryWriter& entries) {
  ojson out = ojson::object();
  for (const auto& [key, value] : root.items()) {
    if (key == "objects" && value.is_array()) {
      ojson list = ojson::array();
      for (size_t i = 0; i < value.size(); ++i)
        list.push_back(entries.Entry(value[i], "/objects/" + std::to_string(i)));
      out[key] = std::move(list);
    } else if (key == "root") {
      out[key] = entries.Entry(value, "/root");
    } else {
      out[key] = value;
    }
  }
  return out;
}

bool WriteObjects(std::string_view text, const std::string& file, DataFileKind kind, const ojson& root,
                  const SceneWriter::Edit& edit, ojson& out, std::string& error) {
  if (!World::Exists()) {
    error = file + ": no world to build the file in";
    return false;
  }
  std::vector<GameObject*> created;
  SceneBuildMap map;
  const bool built =
      kind == DataFileKind::Scene
          ? SceneLoader::BuildSceneFromText(text, file, created, error, &map)
          : SceneLoader::BuildTemplateFromText(text, file, AssetPathOf(file), nullptr, created, error, &map);
  // A failed build has already destroyed its objects, so only the later exits call DestroyBuilt.
  if (!built) return false;
  if (edit && !edit(created, error)) {
    SceneLoader::DestroyBuilt(created);
    return false;
  }
  // References in a template are paths that start below its root, so the writer needs that root; a
  // scene has none.
  const GameObject* referenceRoot = kind == DataFileKind::Template ? created.front() : nullptr;
  // Must run before DestroyBuilt, because the map holds handles to the built objects.
  out = WriteTop(root, EntryWriter(map, referenceRoot));
  SceneLoader::DestroyBuilt(created);
  return true;
}

bool WriteDataAsset(std::string_view text, const std::string& file, const ojson& root, ojson& out,
                    std::string& error) {
  std::shared_ptr<DataAsset> asset = Assets::ReadUncached(text, AssetPathOf(file), file, error);
  if (!asset) return false;
  const ojson fields = Reflected([&asset](FieldVisitor& v) { asset->Reflect(v); }, nullptr);
  out = ojson::object();
  // "version" and "type" describe the file, so a reflected field of the same name must not replace
  // them.
  for (const auto& [key, value] : root.items())
    out[key] = key != "version" && key != "type" && fields.contains(key) ? fields[key] : value;
  return true;
}

}  // namespace

DataFileKind SceneWriter::Classify(std::string_view text) {
  return KindOf(ojson::parse(text, nullptr, /*allow_exceptions*/ false));
}

bool SceneWriter::Rewrite(std::string_view text, const std::string& file, std::string& out,
                          std::string& error) {
  // The empty edit tests false, so WriteObjects skips the edit step and data assets are accepted.
  return RewriteEdited(text, file, {}, out, error);
}

bool SceneWriter::RewriteEdited(std::string_view text, const std::string& file, const Edit& edit,
                                std::string& out, std::string& error) {
  error.clear();
  // The size and nesting limits hold before the ordered parse below.
  JsonDocument checked;
  if (!JsonFieldReader::Parse(text, file, checked, error)) return false;
  // Parsed again because the ordered type keeps the file's key order, which the output follows.
  const ojson root = ojson::parse(text, nullptr, /*allow_exceptions*/ false);
  ojson written;
  bool ok = false;
  switch (KindOf(root)) {
    case DataFileKind::Scene:
      ok = WriteObjects(text, file, DataFileKind::Scene, root, edit, written, error);
      break;
    case DataFileKind::Template:
      ok = WriteObjects(text, file, DataFileKind::Template, root, edit, written, error);
      break;
    case DataFileKind::DataAsset:
      if (edit) {
        error = file + ": a data asset holds no objects to edit";
        return false;
      }
      ok = WriteDataAsset(text, file, root, written, error);
      break;
    case DataFileKind::Other:
    case DataFileKind::NotJson:
      error = file + ": not a scene (\"objects\"), a template (\"root\") or a data asset (\"type\")";
      return false;
  }
  // The compact dump is only input for FormatJsonText, which sets the layout. With `replace`,
  // invalid UTF-8 becomes the replacement character instead of throwing. After a failure the
  // formatter is not called.
  return ok &&
         FormatJsonText(written.dump(-1, ' ', false, ojson::error_handler_t::replace), file, out, error);
}

// The rewritten text goes to `out`; the file itself is only read, up to kMaxJsonBytes.
bool SceneWriter::RewriteFile(const std::string& file, std::string& out, std::string& error) {
  std::optional<std::string> text = Files::ReadAll(file, error, kMaxJsonBytes);
  if (!text) return false;
  return Rewrite(*text, file, out, error);
}

}  // namespace engine
