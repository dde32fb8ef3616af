// Scene and template files.
//
// A scene (assets/scenes/<name>.json):   {"version": 1, "objects": [entry, ...]}
// A template (assets/<path>.json):        {"version": 1, "root": entry}
// An entry:
//   {"name": "Checkpoint A", "tag": "Untagged", "layer": 0 or "LayerName", "active": true,
//    "position": [x, y, z], "rotation": degrees about z or [x, y, z, w], "scale": [x, y, z],
//    "surviveSceneLoad": false,
//    "template": "templates/Token",            (optional: the entry is an instance of that tree)
//    "components": [{"type": "Name", "enabled": true, ...fields}],
//    "children": [entry, ...],
//    "overrides": [{"object": "Flag/Cloth", ...entry keys but name, template, children}]}
// For a template instance the entry's own keys override the template root's; a component entry
// whose type matches a component of the template root (the n-th entry of a type matches the n-th
// component of that type) overrides those fields, any other is added; children are added. An
// override does the same to the object of the template's tree at its path (below the root, as a
// template's references name it), so a level changes a value deep in an instance without a copy
// of the template.
//
// References ({"object": "A/B"}) are paths relative to the file they are written in: in a scene
// from its root objects ("Lighting", "Level/Door"), in a template from below its root ("Nozzle/
// Left"), where "." is the root itself. They are resolved once the file's whole tree exists.
//
// Everything is built under an inactive staging object, so setting "active" or "enabled" runs no
// hook; the caller wakes the finished tree. On an error the staging object is destroyed with all
// that was built.
#include "engine/data/SceneLoader.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/EditorEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/NearestKey.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Files.h"

namespace engine {

using json = JsonValue;
using namespace std::string_view_literals;  // keys looked up without measuring C strings

namespace {

// Templates may use templates, but not without end: a self-including template is reported by
// name, and chains of distinct templates stop here.
constexpr size_t kMaxTemplateDepth = 16;
// Templates used many times by templates used many times multiply; a file may not make more.
constexpr size_t kMaxObjects = 50000;

std::string LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The objects references of one file resolve against, and the references read from it.
struct Scope {
  explicit Scope(const std::string& fileName) : file(fileName) {
    read.file = fileName;
    read.pending = &pending;
  }
  std::string file;
  GameObject* templateRoot = nullptr;  // set for a template; a scene uses the staging children
  Transform* sceneRoots = nullptr;
  std::vector<PendingRef> pending;
  JsonReadContext read;  // what every entry of the file is read with
};

bool IsDeclaredTag(const std::string& tag) {
  const auto& tags = ProjectSettings::Current().tags;
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::string DeclaredTags() {
  std::string list;
  for (const std::string& t : ProjectSettings::Current().tags) list += (list.empty() ? "" : ", ") + t;
  return list;
}

// The child of `children` named `name`; a second one of that name is ambiguous.
Transform* UniqueChild(const std::vector<Transform*>& children, std::string_view name, std::string_view path,
                       std::string& ambiguity) {
  Transform* found = nullptr;
  for (Transform* c : children) {
    if (c->GetGameObject().Name() != name) continue;
    if (found) {
      ambiguity = "the reference \"" + std::string(path) + "\" is ambiguous: two objects are named \"" +
                  std::string(name) + "\" there (rename one)";
      return nullptr;
    }
    found = c;
  }
  return found;
}

Transform* FindBelow(Transform* at, std::string_view rest, std::string_view path, std::string& ambiguity) {
  while (at && !rest.empty()) {
    const size_t slash = rest.find('/');
    at = UniqueChild(at->Children(), rest.substr(0, slash), path, ambiguity);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return at;
}

class Builder {
 public:
  Builder(std::vector<GameObject*>& created, Transform& staging, SceneBuildMap* map)
      : created_(created), staging_(staging), map_(map) {}

  bool BuildScene(const json& root, const std::string& file);
  // `rootPointer` is where the template's root entry is recorded in the build map ("" for none).
  GameObject* BuildTemplate(std::string_view templatePath, Transform& parent, std::string_view includedFrom,
                            std::string_view rootPointer = "");
  // Uses `root` (the text of `file`) for `templatePath` instead of reading the file.
  bool SeedTemplate(std::string_view templatePath, JsonDocument root, const std::string& file);

  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] const std::vector<Handle>& Survivors() const { return survivors_; }

 private:
  // `defaultName` names an object whose entry gives no name and uses no template. `pointer` is
  // the entry's JSON pointer in the file the build map records ("" when it is not recorded).
  GameObject* BuildEntry(const json& entry, Transform& parent, const std::string& parentPath, Scope& scope,
                         const std::string& pointer, std::string_view defaultName = "GameObject");
  // The steps of BuildEntry: the entry's name, its object (made, or a template's instance), the
  // object's own fields, its layer, its components and its children.
  static std::string EntryName(const json& entry, std::string_view defaultName);
  GameObject* MakeObject(const json& entry, Transform& parent, std::string name, const std::string& path,
                         Scope& scope);
  bool ReadObjectFields(const json& entry, GameObject& object, const std::string& path, Scope& scope,
                        std::initializer_list<std::string_view> reserved = {"layer", "template", "components",
                                                                            "children", "overrides"});
  bool ReadOverrides(const json& list, GameObject& instance, const std::string& path, Scope& scope,
                     const std::string& pointer);
  bool ReadLayer(const json& layerJson, GameObject& object, const std::string& path, Scope& scope);
  bool ReadComponents(const json& list, GameObject& object, bool isInstance, const std::string& path,
                      Scope& scope, const std::string& pointer);
  bool BuildChildren(const json& children, Transform& parent, const std::string& path, Scope& scope,
                     const std::string& pointer);
  bool CheckTemplate(const json& root, const std::string& file);
  void Record(const std::string& pointer, Handle made) {
    if (map_ && !pointer.empty()) map_->made[pointer] = made;
  }
  bool Resolve(Scope& scope);
  // The object at `path`, or null; `ambiguity` says which two siblings the path could mean when a
  // step of it names more than one.
  GameObject* Lookup(const Scope& scope, std::string_view path, std::string& ambiguity) const;
  const json* TemplateJson(std::string_view templatePath, const std::string& file);
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

  std::vector<GameObject*>& created_;
  Transform& staging_;
  std::string error_;
  std::vector<std::string> templateStack_;
  std::unordered_map<std::string, JsonDocument> templates_;   // parsed once per build
  std::unordered_map<std::string, std::string> seededFiles_;  // template path -> the file it came from
  std::vector<Handle> survivors_;
  SceneBuildMap* map_;
  std::string keyPrefix_;  // "Type." of the component being read, kept to reuse its storage
};

bool Builder::BuildScene(const json& root, const std::string& file) {
  if (!JsonFieldReader::CheckVersion(root, file, error_)) return false;
  for (const JsonMember& item : root.Members()) {
    static constexpr std::string_view kKeys[] = {"version", "objects"};
    if (item.key != "version" && item.key != "objects")
      return Fail(JsonFieldReader::Where(file, "", item.key) + ": unknown key" +
                  (item.key == "root" ? " (\"root\" belongs in a template; a scene lists \"objects\")"
                                      : DidYouMean(item.key, kKeys)));
  }
  Scope scope(file);
  scope.sceneRoots = &staging_;
  if (const json* it = root.Find("objects"sv)) {
    if (!it->IsArray())
      return Fail(JsonFieldReader::Where(file, "", "objects") + ": expected an array, got " +
                  JsonFieldReader::KindName(*it));
    for (size_t i = 0; i < it->Size(); ++i)
      if (!BuildEntry((*it)[i], staging_, "", scope, map_ ? "/objects/" + std::to_string(i) : std::string()))
        return false;
  }
  return Resolve(scope);
}

bool Builder::CheckTemplate(const json& root, const std::string& file) {
  if (!JsonFieldReader::CheckVersion(root, file, error_)) return false;
  for (const JsonMember& item : root.Members()) {
    if (item.key == "version" || item.key == "root") continue;
    const char* hint = item.key == "type"      ? " (this file is a data asset, not a template)"
                       : item.key == "objects" ? " (this file is a scene, not a template)"
                                               : "";
    return Fail(JsonFieldReader::Where(file, "", item.key) + ": unknown key" + hint);
  }
  const json* rootIt = root.Find("root");
  if (!rootIt) return Fail(JsonFieldReader::Where(file, "", "root") + ": missing");
  if (!rootIt->IsObject())
    return Fail(JsonFieldReader::Where(file, "", "root") + ": expected an object, got " +
                JsonFieldReader::KindName(*rootIt));
  return true;
}

const json* Builder::TemplateJson(std::string_view templatePath, const std::string& file) {
  const std::string key(templatePath);
  if (auto it = templates_.find(key); it != templates_.end()) return &it->second.Root();
  JsonDocument root;
  if (!JsonFieldReader::ParseFile(file, root, error_)) return nullptr;
  if (!CheckTemplate(root.Root(), file)) return nullptr;
  return &templates_.emplace(key, std::move(root)).first->second.Root();
}

bool Builder::SeedTemplate(std::string_view templatePath, JsonDocument root, const std::string& file) {
  if (!CheckTemplate(root.Root(), file)) return false;
  templates_.insert_or_assign(std::string(templatePath), std::move(root));
  seededFiles_.insert_or_assign(std::string(templatePath), file);
  return true;
}

GameObject* Builder::BuildTemplate(std::string_view templatePath, Transform& parent,
                                   std::string_view includedFrom, std::string_view rootPointer) {
  // A template that cannot be used is the fault of the entry naming it; a fault inside a template
  // is the template file's, and the entry that used it follows.
  const std::string at = includedFrom.empty() ? "" : std::string(includedFrom) + ": ";
  const std::string usedBy = includedFrom.empty() ? "" : " (used by " + std::string(includedFrom) + ")";
  if (!Assets::IsValidPath(templatePath)) {
    Fail(at + "\"" + std::string(templatePath) + "\": not a template path (relative to the assets folder)");
    return nullptr;
  }
  const auto seeded = seededFiles_.find(std::string(templatePath));
  const std::string file = seeded != seededFiles_.end() ? seeded->second : Assets::FileOf(templatePath);
  if (std::find(templateStack_.begin(), templateStack_.end(), templatePath) != templateStack_.end()) {
    Fail(at + "template \"" + std::string(templatePath) + "\" includes itself");
    return nullptr;
  }
  if (templateStack_.size() >= kMaxTemplateDepth) {
    Fail(at + "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep");
    return nullptr;
  }
  if (!templates_.contains(std::string(templatePath)) && !Files::Exists(file)) {
    Fail(at + file + ": no such template file");
    return nullptr;
  }
  const json* root = TemplateJson(templatePath, file);
  if (!root) {
    error_ += usedBy;
    return nullptr;
  }
  templateStack_.emplace_back(templatePath);
  Scope scope(file);
  // A template root without a name is named after its file.
  GameObject* object =
      BuildEntry(*root->Find("root"), parent, "", scope, std::string(rootPointer), LastSegment(templatePath));
  if (object) {
    scope.templateRoot = object;
    if (!Resolve(scope)) object = nullptr;
  }
  templateStack_.pop_back();
  // Only the innermost template adds its user; outer ones see an error that already has one.
  if (!object && error_.find(" (used by ") == std::string::npos) error_ += usedBy;
  return object;
}

GameObject* Builder::BuildEntry(const json& entry, Transform& parent, const std::string& parentPath,
                                Scope& scope, const std::string& pointer, std::string_view defaultName) {
  if (!entry.IsObject()) {
    Fail(JsonFieldReader::Where(scope.file, parentPath, "") + ": expected an object entry, got " +
         JsonFieldReader::KindName(entry));
    return nullptr;
  }
  std::string name = EntryName(entry, defaultName);
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  GameObject* object = MakeObject(entry, parent, std::move(name), path, scope);
  if (!object) return nullptr;
  Record(pointer, object->GetHandle());
  if (created_.size() > kMaxObjects) {
    Fail(JsonFieldReader::Where(scope.file, path, "") + ": more than " + std::to_string(kMaxObjects) +
         " objects");
    return nullptr;
  }
  if (!ReadObjectFields(entry, *object, path, scope)) return nullptr;
  if (const json* it = entry.Find("layer"sv))
    if (!ReadLayer(*it, *object, path, scope)) return nullptr;
  if (const json* it = entry.Find("components"sv))
    if (!ReadComponents(*it, *object, entry.Find("template"sv) != nullptr, path, scope, pointer)) return nullptr;
  // Before the children: an override names an object of the template, not one the entry adds.
  if (const json* it = entry.Find("overrides"sv)) {
    if (!entry.Find("template"sv)) {
      Fail(JsonFieldReader::Where(scope.file, path, "overrides") +
           ": only a template instance has objects to override");
      return nullptr;
    }
    if (!ReadOverrides(*it, *object, path, scope, pointer)) return nullptr;
  }
  if (const json* it = entry.Find("children"sv))
    if (!BuildChildren(*it, object->GetTransform(), path, scope, pointer)) return nullptr;
  return object;
}

std::string Builder::EntryName(const json& entry, std::string_view defaultName) {
  // The path in messages uses the name the entry gives, else the template's, else the default.
  const json* nameIt = entry.Find("name"sv);
  const json* templateIt = entry.Find("template"sv);
  if (nameIt && nameIt->IsString()) return std::string(nameIt->AsString());
  if (templateIt && templateIt->IsString()) return LastSegment(templateIt->AsString());
  return std::string(defaultName);
}

GameObject* Builder::MakeObject(const json& entry, Transform& parent, std::string name, const std::string& path,
                                Scope& scope) {
  const json* templateIt = entry.Find("template"sv);
  if (!templateIt) {
    GameObject* object = &World::Get().CreateObject(std::move(name), &parent);
    created_.push_back(object);
    return object;
  }
  if (!templateIt->IsString()) {
    Fail(JsonFieldReader::Where(scope.file, path, "template") + ": expected a template path, got " +
         JsonFieldReader::KindName(*templateIt));
    return nullptr;
  }
  return BuildTemplate(templateIt->AsString(), parent, JsonFieldReader::Where(scope.file, path, "template"));
}

bool Builder::ReadObjectFields(const json& entry, GameObject& object, const std::string& path, Scope& scope,
                               std::initializer_list<std::string_view> reserved) {
  Transform& t = object.GetTransform();
  // One struct, so the reflect function holds a single reference and needs no heap of its own.
  struct {
    std::string name, tag;
    bool active, survive = false;
    Vec3 position, scale;
    Quat rotation;
  } v{object.Name(),     object.Tag(),   object.ActiveSelf(), false,
      t.LocalPosition(), t.LocalScale(), t.LocalRotation()};
  const auto fields = [&v](FieldVisitor& visit) {
    visit("name", v.name);
    visit("tag", v.tag);
    visit("active", v.active);
    visit("position", v.position);
    visit("rotation", v.rotation);
    visit("scale", v.scale);
    visit("surviveSceneLoad", v.survive);
  };
  if (!JsonFieldReader::Read(entry, fields, scope.read, path, "", reserved, error_)) return false;
  // A misspelt tag would make FindWithTag miss the object without a word.
  if (entry.Find("tag"sv) && !IsDeclaredTag(v.tag))
    return Fail(JsonFieldReader::Where(scope.file, path, "tag") + ": \"" + v.tag +
                "\" is not a tag of project.json (" + DeclaredTags() + ")");
  object.SetName(std::move(v.name));
  object.SetTag(std::move(v.tag));
  object.SetActive(v.active);  // under the inactive staging object: no hooks
  t.SetLocalPosition(v.position);
  t.SetLocalRotation(v.rotation);
  t.SetLocalScale(v.scale);
  if (v.survive) survivors_.push_back(object.GetHandle());
  return true;
}

bool Builder::ReadLayer(const json& layerJson, GameObject& object, const std::string& path, Scope& scope) {
  // Spelt out only for a message.
  const auto where = [&] { return JsonFieldReader::Where(scope.file, path, "layer"); };
  int layer = -1;
  if (layerJson.IsString()) {
    layer = ProjectSettings::Current().LayerIndex(layerJson.AsStdString());
    if (layer < 0) return Fail(where() + ": unknown layer \"" + layerJson.AsStdString() + "\"");
  } else if (layerJson.IsIntegral()) {
    // Negative numbers read as Integer, the rest as Unsigned.
    if (!layerJson.IsUnsigned() || layerJson.AsUnsigned() > 31)
      return Fail(where() + ": expected 0..31, got " + layerJson.Dump());
    layer = static_cast<int>(layerJson.AsUnsigned());
  } else {
    return Fail(where() + ": expected a layer number 0..31 or a layer name, got " +
                (layerJson.IsNumber() ? layerJson.Dump() : std::string(JsonFieldReader::KindName(layerJson))));
  }
  object.SetLayer(layer);
  return true;
}

bool Builder::BuildChildren(const json& children, Transform& parent, const std::string& path, Scope& scope,
                            const std::string& pointer) {
  if (!children.IsArray())
    return Fail(JsonFieldReader::Where(scope.file, path, "children") + ": expected an array, got " +
                JsonFieldReader::KindName(children));
  for (size_t i = 0; i < children.Size(); ++i)
    if (!BuildEntry(children[i], parent, path, scope,
                    pointer.empty() ? "" : pointer + "/children/" + std::to_string(i)))
      return false;
  return true;
}

bool Builder::ReadOverrides(const json& list, GameObject& instance, const std::string& path, Scope& scope,
                            const std::string& pointer) {
  const std::string& file = scope.file;
  if (!list.IsArray())
    return Fail(JsonFieldReader::Where(file, path, "overrides") + ": expected an array, got " +
                JsonFieldReader::KindName(list));
  for (size_t i = 0; i < list.Size(); ++i) {
    const json& entry = list[i];
    const std::string key = "overrides[" + std::to_string(i) + "]";
    if (!entry.IsObject())
      return Fail(JsonFieldReader::Where(file, path, key) + ": expected an object, got " +
                  JsonFieldReader::KindName(entry));
    const json* objectIt = entry.Find("object"sv);
    if (!objectIt || !objectIt->IsString() || objectIt->AsString().empty() || objectIt->AsString() == ".")
      return Fail(JsonFieldReader::Where(file, path, key + ".object") +
                  ": expected the path of an object below the instance's root (\"Flag/Cloth\"); the "
                  "root's own values are the entry's");
    // The path names the template's object: renaming it, or giving it a tree of its own, belongs
    // in the template.
    for (const std::string_view refused : {"name"sv, "template"sv, "children"sv, "overrides"sv})
      if (entry.Find(refused))
        return Fail(JsonFieldReader::Where(file, path, key + "." + std::string(refused)) +
                    ": an override changes values only (add children to the instance's entry instead)");
    const std::string_view objectPath = objectIt->AsString();
    std::string ambiguity;
    Transform* found = FindBelow(&instance.GetTransform(), objectPath, objectPath, ambiguity);
    if (!ambiguity.empty())
      return Fail(JsonFieldReader::Where(file, path, key + ".object") + ": " + ambiguity);
    if (!found)
      return Fail(JsonFieldReader::Where(file, path, key + ".object") + ": no object \"" +
                  std::string(objectPath) + "\" in the template");
    GameObject& object = found->GetGameObject();
    const std::string objectPathInFile = path + "/" + std::string(objectPath);
    const std::string at = pointer.empty() ? "" : pointer + "/overrides/" + std::to_string(i);
    Record(at, object.GetHandle());
    if (!ReadObjectFields(entry, object, objectPathInFile, scope, {"object", "layer", "components"}))
      return false;
    if (const json* it = entry.Find("layer"sv))
      if (!ReadLayer(*it, object, objectPathInFile, scope)) return false;
    if (const json* it = entry.Find("components"sv))
      if (!ReadComponents(*it, object, /*isInstance*/ true, objectPathInFile, scope, at)) return false;
  }
  return true;
}

bool Builder::ReadComponents(const json& list, GameObject& object, bool isInstance, const std::string& path,
                             Scope& scope, const std::string& pointer) {
  const std::string& file = scope.file;
  if (!list.IsArray())
    return Fail(JsonFieldReader::Where(file, path, "components") + ": expected an array, got " +
                JsonFieldReader::KindName(list));
  // The template's components an entry may override, in order; each is overridden at most once.
  std::vector<Component*> overridable;
  if (isInstance)
    for (const auto& c : object.Components())
      if (c.get() != &object.GetTransform()) overridable.push_back(c.get());

  for (size_t i = 0; i < list.Size(); ++i) {
    const json& entry = list[i];
    // Only messages name the entry, so its key is spelt out only for one.
    const auto key = [i] { return "components[" + std::to_string(i) + "]"; };
    if (!entry.IsObject())
      return Fail(JsonFieldReader::Where(file, path, key()) + ": expected an object, got " +
                  JsonFieldReader::KindName(entry));
    const json* typeIt = entry.Find("type"sv);
    if (!typeIt) return Fail(JsonFieldReader::Where(file, path, key() + ".type") + ": missing");
    if (!typeIt->IsString())
      return Fail(JsonFieldReader::Where(file, path, key() + ".type") + ": expected a type name, got " +
                  JsonFieldReader::KindName(*typeIt));
    const std::string_view typeName = typeIt->AsString();

    Component* component = nullptr;
    auto match = std::find_if(overridable.begin(), overridable.end(),
                              [&typeName](Component* c) { return c && c->TypeName() == typeName; });
    if (match != overridable.end()) {
      component = *match;
      *match = nullptr;
    } else {
      const TypeInfo* info = TypeRegistry::Get().Find(typeName);
      if (!info)
        return Fail(JsonFieldReader::Where(file, path, key() + ".type") + ": unknown type \"" +
                    std::string(typeName) + "\"");
      if (info->type == typeid(Transform))
        return Fail(
            JsonFieldReader::Where(file, path, key() + ".type") +
            ": every object has its Transform; set \"position\", \"rotation\" and \"scale\" on the object");
      if (!info->createComponent)
        return Fail(JsonFieldReader::Where(file, path, key() + ".type") + ": \"" + std::string(typeName) +
                    "\" is not a component type");
      component = &object.AddComponent(info->createComponent(), /*wake*/ false);
    }

    if (!pointer.empty()) Record(pointer + "/components/" + std::to_string(i), component->GetHandle());
    bool enabled = component->Enabled();
    const auto fields = [component, &enabled](FieldVisitor& v) {
      v("enabled", enabled);
      component->Reflect(v);
    };
    keyPrefix_.assign(typeName).push_back('.');
    if (!JsonFieldReader::Read(entry, fields, scope.read, path, keyPrefix_, {"type"}, error_)) return false;
    component->SetEnabled(enabled);  // under the inactive staging object: no hooks
  }
  return true;
}

GameObject* Builder::Lookup(const Scope& scope, std::string_view path, std::string& ambiguity) const {
  if (path.empty()) return nullptr;
  if (scope.templateRoot) {
    if (path == ".") return scope.templateRoot;
    Transform* t = FindBelow(&scope.templateRoot->GetTransform(), path, path, ambiguity);
    return t ? &t->GetGameObject() : nullptr;
  }
  const size_t slash = path.find('/');
  Transform* root = UniqueChild(scope.sceneRoots->Children(), path.substr(0, slash), path, ambiguity);
  if (!root) return nullptr;
  Transform* t =
      slash == std::string_view::npos ? root : FindBelow(root, path.substr(slash + 1), path, ambiguity);
  return t ? &t->GetGameObject() : nullptr;
}

bool Builder::Resolve(Scope& scope) {
  for (PendingRef& p : scope.pending) {
    std::string ambiguity;
    GameObject* target = Lookup(scope, p.path, ambiguity);
    if (!ambiguity.empty()) return Fail(p.where + ": " + ambiguity);
    if (!target)
      return Fail(
          p.where + ": no object \"" + p.path + "\" in this " + (scope.templateRoot ? "template" : "scene") +
          (scope.templateRoot && p.path != "." ? " (paths start below the root; \".\" is the root)" : ""));
    if (p.event) {
      EventBinding& binding = p.event->Bindings()[p.bindingIndex];
      *p.slot = target->GetHandle();
      const std::string reason = EditorEventBase::Validate(binding, p.event->ArgKind());
      if (!reason.empty()) return Fail(p.where + ": " + reason);
      // A whole number given to a float method is that float.
      if (const int32_t* i = std::get_if<int32_t>(&binding.arg)) {
        const TypeInfo* info = TypeRegistry::Get().Find(binding.component);
        const BindableMethod* m = info ? info->FindMethod(binding.method) : nullptr;
        if (m && m->kind == BindArgKind::Float) binding.arg = static_cast<float>(*i);
      }
      continue;
    }
    if (p.wantsObject) {
      *p.slot = target->GetHandle();
      continue;
    }
    Component* found = nullptr;
    if (!p.component.empty()) {
      found = target->GetComponent(p.component);
      if (!found)
        return Fail(p.where + ": object \"" + p.path + "\" has no component \"" + p.component + "\"");
      if (p.accepts && !p.accepts(found))
        return Fail(p.where + ": \"" + p.component + "\" is not the type this field holds");
    } else {
      // Without a component name, the object's first component of the field's type.
      for (const auto& c : target->Components()) {
        if (!p.accepts || p.accepts(c.get())) {
          found = c.get();
          break;
        }
      }
      if (!found)
        return Fail(p.where + ": object \"" + p.path + "\" has no component of the type this field holds");
    }
    *p.slot = found->GetHandle();
  }
  scope.pending.clear();
  return true;
}

// Builds under an inactive staging object, then moves the finished roots under `parent`.
template <class Build>
bool RunBuild(Transform* parent, std::vector<GameObject*>& created, std::string& error, SceneBuildMap* map,
              Build build) {
  created.clear();
  error.clear();
  if (!World::Exists()) {
    error = "no world to build objects in";
    return false;
  }
  World& world = World::Get();
  GameObject& staging = world.CreateObject("(loading)");
  staging.SetActive(false);
  if (map) map->made.clear();
  Builder builder(created, staging.GetTransform(), map);
  const bool ok = build(builder, staging.GetTransform());
  if (ok) {
    const std::vector<Transform*> roots = staging.GetTransform().Children();
    if (parent) {
      for (Transform* root : roots) root->SetParent(parent, false);
    } else {
      // Back to front, so each leaves the end of the staging list: a 10,000-object scene does
      // not shift the list 10,000 times. Top-level objects keep no sibling order of their own.
      for (auto it = roots.rbegin(); it != roots.rend(); ++it) (*it)->SetParent(nullptr, false);
    }
    for (Handle h : builder.Survivors())
      if (auto* o = static_cast<GameObject*>(Object::Resolve(h))) o->DontDestroyOnLoad();
  } else {
    created.clear();
    if (map) map->made.clear();
    error = builder.Error();
  }
  world.DestroyUnwokenNow(staging);
  return ok;
}

}  // namespace

bool SceneLoader::BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                             std::string& error) {
  const std::string assetPath = "scenes/" + std::string(sceneName);
  if (!Assets::IsValidPath(assetPath)) {
    created.clear();
    error = "\"" + std::string(sceneName) + "\": not a scene name";
    return false;
  }
  const std::string file = Assets::FileOf(assetPath);
  JsonDocument root;
  if (!JsonFieldReader::ParseFile(file, root, error)) {
    created.clear();
    return false;
  }
  if (!RunBuild(nullptr, created, error, nullptr,
                [&root, &file](Builder& b, Transform&) { return b.BuildScene(root.Root(), file); }))
    return false;
  FieldsLoaded(created);
  return true;
}

bool SceneLoader::BuildTemplate(std::string_view templatePath, Transform* parent,
                                std::vector<GameObject*>& created, std::string& error) {
  if (!RunBuild(parent, created, error, nullptr, [templatePath](Builder& b, Transform& staging) {
        return b.BuildTemplate(templatePath, staging, "") != nullptr;
      }))
    return false;
  FieldsLoaded(created);
  return true;
}

bool SceneLoader::BuildSceneFromText(std::string_view text, std::string_view fileName,
                                     std::vector<GameObject*>& created, std::string& error,
                                     SceneBuildMap* map) {
  JsonDocument root;
  if (!JsonFieldReader::Parse(text, fileName, root, error)) {
    created.clear();
    return false;
  }
  const std::string file(fileName);
  if (!RunBuild(nullptr, created, error, map,
                [&root, &file](Builder& b, Transform&) { return b.BuildScene(root.Root(), file); }))
    return false;
  FieldsLoaded(created);
  return true;
}

bool SceneLoader::TemplateRootHas(std::string_view templatePath, std::string_view typeName,
                                  std::string& reason) {
  const TypeInfo* wanted = nullptr;
  if (!typeName.empty()) {
    wanted = TypeRegistry::Get().Find(typeName);
    if (!wanted) {
      reason = "unknown type \"" + std::string(typeName) + "\"";
      return false;
    }
  }
  std::string path(templatePath);
  // The root may itself be an instance of another template, whose root's components it has too.
  for (size_t depth = 0; depth < kMaxTemplateDepth; ++depth) {
    if (!Assets::IsValidPath(path)) {
      reason = "\"" + path + "\": not a template path";
      return false;
    }
    const std::string file = Assets::FileOf(path);
    if (!Files::Exists(file)) {
      reason = file + ": no such template file";
      return false;
    }
    JsonDocument document;
    if (!JsonFieldReader::ParseFile(file, document, reason)) return false;
    const json* entry = document.Root().Find("root");
    if (!entry || !entry->IsObject()) {
      reason = file + ": not a template (no \"root\" object)";
      return false;
    }
    if (!wanted) return true;
    if (const json* list = entry->Find("components")) {
      for (const json& c : list->Elements()) {
        const json* type = c.Find("type");
        if (!type || !type->IsString()) continue;
        const TypeInfo* info = TypeRegistry::Get().Find(type->AsString());
        if (info && info->IsA(*wanted)) return true;
      }
    }
    const json* base = entry->Find("template");
    if (!base || !base->IsString()) break;
    path = base->AsStdString();
  }
  reason = "the root of template \"" + std::string(templatePath) + "\" has no component \"" +
           std::string(typeName) + "\"";
  return false;
}

void SceneLoader::DestroyBuilt(const std::vector<GameObject*>& created) {
  // The roots take the rest with them. Nothing woke, so they may go at once also from component
  // code (an editor checks an edit inside its frame).
  std::vector<Ref<GameObject>> roots;
  for (GameObject* o : created)
    if (!o->GetTransform().Parent()) roots.emplace_back(o);
  for (Ref<GameObject>& r : roots)
    if (r) World::Get().DestroyUnwokenNow(*r);
}

void SceneLoader::FieldsLoaded(const std::vector<GameObject*>& created) {
  World::HookScope hooks;  // a hook: it may not free objects under this loop
  for (GameObject* object : created)
    for (const auto& c : object->Components()) c->OnFieldsLoaded();
}

bool SceneLoader::BuildTemplateFromText(std::string_view text, std::string_view fileName,
                                        std::string_view templatePath, Transform* parent,
                                        std::vector<GameObject*>& created, std::string& error,
                                        SceneBuildMap* map) {
  JsonDocument root;
  if (!JsonFieldReader::Parse(text, fileName, root, error)) {
    created.clear();
    return false;
  }
  const std::string file(fileName);
  if (!RunBuild(parent, created, error, map, [&](Builder& b, Transform& staging) {
        return b.SeedTemplate(templatePath, std::move(root), file) &&
               b.BuildTemplate(templatePath, staging, "", "/root") != nullptr;
      }))
    return false;
  FieldsLoaded(created);
  return true;
}

namespace {

using NameSet = std::set<std::string, std::less<>>;

bool StartsOff(const json& value) {
  for (const std::string_view key : {"active"sv, "enabled"sv})
    if (const json* flag = value.Find(key); flag && flag->IsBoolean() && !flag->AsBool()) return true;
  return false;
}

// Adds the strings of `value` that end in `extension` to `found`, and the templates it uses to
// `templates`, each once. An entry that starts inactive or a component that starts disabled is
// left out with all it holds: nothing of it is drawn until code turns it on.
void CollectNamed(const json& value, std::string_view extension, NameSet& named, std::vector<std::string>& found,
                  NameSet& used, std::vector<std::string>& templates) {
  if (value.IsString()) {
    const std::string_view text = value.AsString();
    if (text.ends_with(extension) && named.emplace(text).second) found.emplace_back(text);
    return;
  }
  if (StartsOff(value)) return;
  for (const JsonMember& member : value.Members()) {
    if (member.key == "template"sv && member.value.IsString() && used.emplace(member.value.AsString()).second)
      templates.push_back(member.value.AsStdString());
    CollectNamed(member.value, extension, named, found, used, templates);
  }
  for (const json& element : value.Elements()) CollectNamed(element, extension, named, found, used, templates);
}

}  // namespace

std::vector<std::string> SceneLoader::AssetPathsNamed(std::string_view sceneName, std::string_view extension) {
  std::vector<std::string> found;
  NameSet named, used;
  // Each template is read once however often it is used, so one that uses itself ends here too.
  std::vector<std::string> files{"scenes/" + std::string(sceneName)};
  for (size_t next = 0; next < files.size(); ++next) {
    const std::string path = files[next];
    JsonDocument document;
    std::string error;
    if (Assets::IsValidPath(path) && JsonFieldReader::ParseFile(Assets::FileOf(path), document, error))
      CollectNamed(document.Root(), extension, named, found, used, files);
  }
  return found;
}

}  // namespace engine
