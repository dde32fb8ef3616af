// stamp-ids: gives every UniqueIDComponent of the named scenes an ID of its own and writes it into
// the file, as an editor does when it saves a level. An empty or missing ID gets a new one, and so
// does a copy (an ID an earlier object of the scene holds), reported with both objects. A template
// instance whose template root carries the component gets an entry of its own, so instances do not
// share the template's ID.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonIO.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "tools/content/ContentTool.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kType = "UniqueIDComponent";

struct Stamp {
  std::string objectPath;
  std::string before;  // "" when the file had none
};

// The UniqueIDComponent entries of an object entry's list, adding one where the entry instances a
// template whose root has the component and the entry does not list it yet.
Json* IdEntryOf(Json& entry) {
  if (entry.contains("components") && entry["components"].is_array())
    for (Json& c : entry["components"])
      if (c.is_object() && c.value("type", "") == kType) return &c;
  std::string reason;
  if (entry.contains("template") && entry["template"].is_string() &&
      engine::SceneLoader::TemplateRootHas(entry["template"].get<std::string>(), kType, reason)) {
    if (!entry.contains("components")) entry["components"] = Json::array();
    entry["components"].push_back(Json{{"type", kType}, {"id", ""}});
    return &entry["components"].back();
  }
  return nullptr;
}

// Visits the object entries in file order (the order the loader builds them in).
template <class Visit>
void EachEntry(Json& entries, const std::string& parentPath, const Visit& visit) {
  if (!entries.is_array()) return;
  for (Json& entry : entries) {
    if (!entry.is_object()) continue;
    const std::string name = entry.value("name", "");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    visit(entry, path);
    if (entry.contains("children")) EachEntry(entry["children"], path, visit);
  }
}

// A scene name ("MainLevel01") or a path to a scene file.
std::string SceneFile(const std::string& arg, const std::string& assetsRoot) {
  if (std::filesystem::is_regular_file(arg)) return arg;
  return engine::Paths::Join(assetsRoot, "scenes/" + arg + ".json");
}

// Stamps one scene file; false (with the reason printed) when it cannot be read, built or written.
bool StampScene(const std::string& file, int& stamped, int& copies) {
  std::string error;
  const std::optional<std::string> text = engine::Files::ReadAll(file, error, engine::kMaxJsonBytes);
  if (!text) {
    std::cout << error << '\n';
    return false;
  }
  Json scene = Json::parse(*text, nullptr, false);
  if (scene.is_discarded() || !scene.is_object() || !scene.contains("objects")) {
    std::cout << file << ": not a scene file\n";
    return false;
  }
  // Every ID entry gets an "id" key, so the writer has a place for the value the build gives it.
  std::vector<Stamp> stamps;
  EachEntry(scene["objects"], "", [&](Json& entry, const std::string& path) {
    Json* id = IdEntryOf(entry);
    if (!id) return;
    const Json& before = id->contains("id") ? (*id)["id"] : Json();
    stamps.push_back({path, before.is_string() ? before.get<std::string>() : ""});
    if (!before.is_string()) (*id)["id"] = "";
  });
  std::string written;
  if (!engine::SceneWriter::Rewrite(scene.dump(), file, written, error)) {
    std::cout << error << '\n';
    return false;
  }
  Json after = Json::parse(written, nullptr, false);
  size_t index = 0;
  EachEntry(after["objects"], "", [&](Json& entry, const std::string& path) {
    Json* id = IdEntryOf(entry);
    if (!id || index >= stamps.size()) return;
    const Stamp& stamp = stamps[index++];
    const std::string now = id->value("id", "");
    if (now == stamp.before) return;
    if (stamp.before.empty()) {
      std::cout << file << ": " << path << ": new ID " << now << '\n';
      ++stamped;
      return;
    }
    std::string holder;
    for (const Stamp& s : stamps) {
      if (s.before == stamp.before) {
        holder = s.objectPath;
        break;
      }
    }
    std::cout << file << ": " << path << ": duplicate ID " << stamp.before << " of " << holder << "; new ID "
              << now << '\n';
    ++copies;
  });
  if (written == *text) return true;
  if (const engine::WriteResult result = engine::Files::WriteAll(file, written); !result) {
    std::cout << file << ": not written: " << result.error << '\n';
    return false;
  }
  return true;
}

int RunStampIds(const std::vector<std::string>& scenes) {
  ContentSession session;
  if (!session.Ok()) {
    for (const std::string& e : session.SetUpErrors()) std::cout << e << '\n';
    return 1;
  }
  int failed = 0, stamped = 0, copies = 0;
  for (const std::string& scene : scenes)
    if (!StampScene(SceneFile(scene, session.AssetsRoot()), stamped, copies)) ++failed;
  std::cout << "nozzle-content stamp-ids: " << scenes.size() << " scenes, " << stamped << " new IDs, "
            << copies << " duplicates given new IDs, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

void AddStampIdsCommand(CLI::App& cli, CommandRun& run) {
  CLI::App* stamp = cli.add_subcommand(
      "stamp-ids",
      "Write a unique ID into every UniqueIDComponent of SCENE... that has none or a copied one");
  auto scenes = std::make_shared<std::vector<std::string>>();
  stamp->add_option("SCENE", *scenes, "Scene name (assets/scenes/NAME.json) or scene file")->required();
  stamp->callback([&run, scenes] { run = [scenes] { return RunStampIds(*scenes); }; });
}
