// check: loads every scene, template and data asset as the game would and reports each fault.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSettings.h"
#include "tools/content/ContentTool.h"
#include "tools/content/TranslationCheck.h"

namespace {

namespace fs = std::filesystem;

// The check command loads each JSON file below the assets folder in sorted order and collects what
// goes wrong. The session is set up first, because the files are built with its registered types
// and world. Each file is then classified by its content, loaded by the loader for that kind, and
// what it built is destroyed again before the next one. A load failure doesn't stop the run: its
// message joins the list held here, and the report and exit code are made from that list at the
// end.
struct CheckCounts {
  int scenes = 0, templates = 0, assets = 0;
  std::vector<std::string> errors;
};

// Every .json below the assets folder but project.json, in a stable order.
std::vector<fs::path> DataFiles(const std::string& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  // The error_code overloads report trouble through ec instead of throwing. A root that can't be
  // opened gives the end iterator, and so an empty list.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Only the project.json directly in the root is left out; one in a subfolder is listed like
    // other data.
    if (it->is_regular_file(ec) && it->path().extension() == ".json" &&
        it->path() != fs::path(root) / "project.json")
      files.push_back(it->path());
  }
  // Directory iteration has no specified order, so without the sort the errors could come out in a
  // different order on another machine.
  std::sort(files.begin(), files.end());
  return files;
}

// Each error line of the capture, after `prefix`.
void AddLoggedErrors(const engine::LogCapture& capture, const std::string& prefix, CheckCounts& counts) {
  for (const engine::LogEntry& e : capture.Entries())
    if (e.level == engine::LogLevel::Error) counts.errors.push_back(prefix + e.text);
}

// Loads one file the way the game loads its kind; false with the loader's message.
bool LoadOne(const fs::path& file, const std::string& root, CheckCounts& counts, std::string& error) {
  std::optional<std::string> text = engine::Files::ReadAll(file.string(), error, engine::kMaxJsonBytes);
  if (!text) return false;
  std::string assetPath = file.lexically_relative(root).replace_extension().generic_string();
  std::vector<engine::GameObject*> created;
  switch (engine::SceneWriter::Classify(*text)) {
    case engine::DataFileKind::Scene:
      ++counts.scenes;
      if (!engine::SceneLoader::BuildSceneFromText(*text, file.string(), created, error)) return false;
      engine::SceneLoader::DestroyBuilt(created);
      return true;
    case engine::DataFileKind::Template:
      ++counts.templates;
      if (!engine::SceneLoader::BuildTemplate(assetPath, nullptr, created, error)) return false;
      engine::SceneLoader::DestroyBuilt(created);
      return true;
    case engine::DataFileKind::DataAsset:
      ++counts.assets;
      return engine::Assets::Load(assetPath, error) != nullptr;
    case engine::DataFileKind::Other:
      error = file.string() + ": not a scene (\"objects\"), a template (\"root\") or a data asset (\"type\")";
      return false;
    case engine::DataFileKind::NotJson:
      break;
  }
  // Any reader's parse names the place of the fault. The options only view the name.
  const std::string fileName = file.string();
  engine::JsonReadOptions options;
  options.fileName = fileName;
  if (engine::ReadJsonFields(
          *text, [](engine::FieldVisitor&) {}, options, error))
    error = file.string() + ": not JSON";
  return false;
}

int RunCheck() {
  ContentSession session;
  if (!session.Ok()) {
    for (const std::string& e : session.SetUpErrors()) std::cout << e << '\n';
    std::cout << "nozzle-content check: the assets folder could not be used\n";
    return 1;
  }
  CheckCounts counts;
  {
    // The project's own asset path, the window icon, as the game reads it; the lines start with
    // "project.json: render: ".
    engine::LogCapture capture;
    (void)engine::RenderSettings::FromProject(engine::ProjectSettings::Current());
    AddLoggedErrors(capture, session.AssetsRoot() + "/", counts);
  }
  for (const fs::path& file : DataFiles(session.AssetsRoot())) {
    std::string error;
    // A fault that only reaches the log (a bad value set in code while building) counts too.
    engine::LogCapture capture;
    if (!LoadOne(file, session.AssetsRoot(), counts, error)) counts.errors.push_back(error);
    AddLoggedErrors(capture, file.string() + ": ", counts);
  }
  // A text without its translation shows in English: listed for the translators, not a fault.
  const TranslationReport translations = CheckTranslations(session.AssetsRoot(), NOZZLE_SOURCE_DIR);
  counts.errors.insert(counts.errors.end(), translations.errors.begin(), translations.errors.end());
  for (const std::string& e : counts.errors) std::cout << e << '\n';
  for (const std::string& line : translations.lines) std::cout << line << '\n';
  std::cout << "nozzle-content check: " << counts.scenes << " scenes, " << counts.templates << " templates, "
            << counts.assets << " data assets in " << session.AssetsRoot() << ": ";
  if (counts.errors.empty()) {
    std::cout << "no errors\n";
    return 0;
  }
  std::cout << counts.errors.size() << (counts.errors.size() == 1 ? " error\n" : " errors\n");
  return 1;
}

}  // namespace

void AddCheckCommand(CLI::App& cli, CommandRun& run) {
  CLI::App* check = cli.add_subcommand(
      "check",
      "Load every scene, template and data asset; print each error (file, object, field); exit 1 on any. "
      "Then list the texts each translation in locale/ lacks or no longer uses");
  check->callback([&run] { run = RunCheck; });
}
