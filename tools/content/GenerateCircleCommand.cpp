// generate-circle: what the circle generator's inspector button does. Runs Generate on the
// SplineShapeGeneratorCircle of one object of a scene or template file and writes the shape's new
// points back into the file (atomically); the file is left alone when the generator refuses.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonIO.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "game/level/SplineShapeGeneratorCircle.h"
#include "tools/content/ContentTool.h"

namespace {

using ojson = nlohmann::ordered_json;

// The entry of `path` ("Rocks/Arch") among a scene's objects or below a template's root.
ojson* FindEntry(ojson& root, const std::string& path) {
  // A scene starts the walk in its top-level "objects"; a template starts one step lower, among
  // its root's children, so a template path never names the root itself except as ".".
  ojson* level = root.contains("objects") ? &root["objects"] : nullptr;
  ojson* entry = nullptr;
  if (!level) {
    if (!root.contains("root")) return nullptr;
    entry = &root["root"];
    if (path == ".") return entry;
    level = entry->contains("children") ? &(*entry)["children"] : nullptr;
  }
  size_t start = 0;
  // For "Rocks/Arch" the first pass takes characters 0 to 5, "Rocks", and moves `level` to its
  // children with `start` at 6; the second ends at 10, the path's size, and returns "Arch". An
  // entry without "children" makes `level` null, which ends the walk with nothing found.
  while (level && level->is_array() && start <= path.size()) {
    // The min turns npos, when no slash is left, into the path's end, which marks the last name.
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    entry = nullptr;
    for (ojson& candidate : *level)
      if (candidate.is_object() && candidate.value("name", "") == name) entry = &candidate;
    // Serves both outcomes: null when no entry has this name, the entry itself when the name was
    // the last one.
    if (!entry || end == path.size()) return entry;
    level = entry->contains("children") ? &(*entry)["children"] : nullptr;
    start = end + 1;
  }
  return nullptr;
}

// The writer writes only keys the file has, so the shape's entry gets a "points" key to fill.
bool PrepareShapeEntry(ojson& root, const std::string& path, const std::string& file, std::string& error) {
  // Points into `root`, so a key added below lands in the document the caller dumps.
  ojson* entry = FindEntry(root, path);
  if (!entry) {
    error = file + ": no object \"" + path + "\" written in this file";
    return false;
  }
  if (entry->contains("components") && (*entry)["components"].is_array()) {
    for (ojson& component : (*entry)["components"]) {
      if (component.is_object() && component.value("type", "") == "SpriteShapeRenderer") {
        // Points already in the file stay as they are; only a missing key gets the empty array.
        if (!component.contains("points")) component["points"] = ojson::array();
        return true;
      }
    }
  }
  error = file + ": " + path + ": the object's SpriteShapeRenderer is not written in this file";
  return false;
}

// Finds the same path as FindEntry, but among the live objects built from the file. For a template
// the first built object is the root and the path is relative to it; for a scene the first name
// picks a top-level object and the rest is looked up below it.
engine::GameObject* FindBuilt(const std::vector<engine::GameObject*>& built, const std::string& path,
                              bool isTemplate) {
  if (built.empty()) return nullptr;
  if (isTemplate) {
    if (path == ".") return built.front();
    engine::Transform* t = built.front()->GetTransform().Find(path);
    return t ? &t->GetGameObject() : nullptr;
  }
  const size_t slash = path.find('/');
  for (engine::GameObject* object : built) {
    if (object->Name() != path.substr(0, slash)) continue;
    if (slash == std::string::npos) return object;
    // When the rest of the path is not below this object, the loop goes on to a later one of the
    // same name.
    if (engine::Transform* t = object->GetTransform().Find(path.substr(slash + 1)))
      return &t->GetGameObject();
  }
  return nullptr;
}

// Edits a copy in memory and writes only as the last step, so each earlier return leaves the file
// untouched. The session comes first because building the objects needs its registered types.
int RunGenerateCircle(const std::string& file, const std::string& path) {
  ContentSession session;
  if (!session.Ok()) {
    for (const std::string& e : session.SetUpErrors()) std::cout << e << '\n';
    return 1;
  }
  std::string error;
  const std::optional<std::string> text = engine::Files::ReadAll(file, error, engine::kMaxJsonBytes);
  if (!text) {
    std::cout << error << '\n';
    return 1;
  }
  // With exceptions off a syntax error gives a discarded value; valid JSON whose top level is not
  // an object gets the same message.
  ojson root = ojson::parse(*text, nullptr, /*allow_exceptions*/ false);
  if (root.is_discarded() || !root.is_object()) {
    std::cout << file << ": not JSON\n";
    return 1;
  }
  // Has to come before root.dump() below, which carries the added key to the writer.
  if (!PrepareShapeEntry(root, path, file, error)) {
    std::cout << error << '\n';
    return 1;
  }
  const bool isTemplate = root.contains("root");
  // Works on the built objects rather than the JSON; a false result comes with its reason in
  // `why`.
  auto generate = [&path, isTemplate](const std::vector<engine::GameObject*>& built, std::string& why) {
    engine::GameObject* object = FindBuilt(built, path, isTemplate);
    auto* generator = object ? object->GetComponent<SplineShapeGeneratorCircle>() : nullptr;
    if (!generator) {
      why = path + ": no SplineShapeGeneratorCircle on the object";
      return false;
    }
    if (!generator->Generate()) {
      why = path + ": the generator refused (see the line above); the file is unchanged";
      return false;
    }
    return true;
  };
  std::string out;
  if (!engine::SceneWriter::RewriteEdited(root.dump(), file, generate, out, error)) {
    std::cout << error << '\n';
    return 1;
  }
  if (const engine::WriteResult written = engine::Files::WriteAll(file, out); !written) {
    std::cout << file << ": not written: " << written.error << '\n';
    return 1;
  }
  std::cout << "generated the outline of " << path << " in " << file << '\n';
  return 0;
}

}  // namespace

void AddGenerateCircleCommand(CLI::App& cli, CommandRun& run) {
  CLI::App* command = cli.add_subcommand(
      "generate-circle", "Run the circle generator on OBJECT of FILE and write the shape's points back");
  // Shared because the parser fills these strings after this function has returned; both lambdas
  // hold a copy of the pointers.
  auto file = std::make_shared<std::string>();
  auto object = std::make_shared<std::string>();
  command->add_option("FILE", *file, "Scene or template file")->required();
  command
      ->add_option("OBJECT", *object, "Path of the object with the generator (\".\" for a template's root)")
      ->required();
  // Parsing only stores the work in `run`, which is held by reference and so must outlive the
  // parse.
  command->callback(
      [&run, file, object] { run = [file, object] { return RunGenerateCircle(*file, *object); }; });
}
