#pragma once
// Builds object trees from scene and template files. Used by SceneFileSource (the world's scenes) and
// Assets::Instantiate; everything it builds is woken by the caller's World.
//   scene    assets/scenes/<name>.json  {"version": 1, "objects": [entry, ...]}
//   template assets/<path>.json         {"version": 1, "root": entry}
//   entry    {"name", "tag", "layer" (0..31 or a layer name), "active", "position", "rotation"
//            (degrees about z or [x, y, z, w]), "scale", "surviveSceneLoad", "template",
//            "components": [{"type": "Name", "enabled", ...fields}], "children": [entry, ...],
//            "overrides": [{"object": "Path/Below/Root", ...entry keys but name, template, children}]}
// An entry with "template" is that template's tree with the entry's values over it: a component
// entry of a type the template root has overrides its fields (n-th entry of a type, n-th
// component), others are added, and so are children; an override does the same to the object of
// the tree at its path. References are paths from the file's own root objects (a template's start
// below its root; "." is the root). Unknown keys are errors.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// What a build made of each entry of the file it was given, by the entry's JSON pointer:
// "/objects/0" (or "/root") and "/objects/0/children/1" to the object, ".../components/2" to the
// component the entry created or overrode; "/objects/0/overrides/1" to the object of the template
// that override changes. Entries of the templates the file uses are not listed.
// The scene writer reads the built values back through it.
struct SceneBuildMap {
  std::unordered_map<std::string, Handle> made;
};

class SceneLoader final {
 public:
  // Reads assets/scenes/<name>.json and creates its objects (not yet woken) in the current world.
  // On any error nothing is left behind: the objects made so far are destroyed, `error` names the
  // file, the object path and the key, and false is returned.
  [[nodiscard]] static bool BuildScene(std::string_view sceneName, std::vector<GameObject*>& created,
                                       std::string& error);
  // Reads a template file (a path under assets/, without ".json") and creates its tree under
  // `parent` (not yet woken). The root is returned in created[0].
  [[nodiscard]] static bool BuildTemplate(std::string_view templatePath, Transform* parent,
                                          std::vector<GameObject*>& created, std::string& error);
  // Same as BuildScene from text already in memory (fixtures, fuzzing, the scene writer).
  [[nodiscard]] static bool BuildSceneFromText(std::string_view text, std::string_view fileName,
                                               std::vector<GameObject*>& created, std::string& error,
                                               SceneBuildMap* map = nullptr);
  // Same as BuildTemplate from text already in memory: `templatePath` is the template's own path
  // (its root's default name, and what counts as including itself); messages name `fileName`.
  [[nodiscard]] static bool BuildTemplateFromText(std::string_view text, std::string_view fileName,
                                                  std::string_view templatePath, Transform* parent,
                                                  std::vector<GameObject*>& created, std::string& error,
                                                  SceneBuildMap* map = nullptr);

  // Destroys at once what a build made and nothing woke (tools that build a file only to read it).
  static void DestroyBuilt(const std::vector<GameObject*>& created);

  // True when the template file at `templatePath` (an asset path, "templates/characters/Single01")
  // exists and its root object carries a component of the registered type `typeName` or of one
  // derived from it, in the root's own list or in the template it is an instance of. An empty
  // `typeName` asks only for the file. Otherwise false with the reason. Reads the file; builds
  // nothing.
  [[nodiscard]] static bool TemplateRootHas(std::string_view templatePath, std::string_view typeName,
                                            std::string& reason);

  // Every string value ending in `extension` (".png") in assets/scenes/<sceneName>.json and in
  // each template it uses, at any depth: each once, in the order first met. Entries that start
  // inactive and components that start disabled ("active" or "enabled" false) are left out with
  // all they hold, templates included: what a first frame can draw. A file that cannot be read or
  // parsed adds nothing (a build reports it). Reads files and the assets root only, so it may run
  // off the main thread.
  [[nodiscard]] static std::vector<std::string> AssetPathsNamed(std::string_view sceneName,
                                                                std::string_view extension);

 private:
  // Calls Component::OnFieldsLoaded on every component of a finished build, in creation order.
  static void FieldsLoaded(const std::vector<GameObject*>& created);
};

}  // namespace engine
