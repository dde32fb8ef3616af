// format: rewrites data files in the canonical layout, each replaced atomically; with --check it
// only names the files that are not in it (for CI), and writes nothing.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/JsonIO.h"
#include "engine/data/JsonLayout.h"
#include "engine/data/SceneWriter.h"
#include "engine/platform/Files.h"
#include "tools/content/ContentTool.h"

namespace {

// The file's canonical text: scenes, templates and data assets through the scene writer (their
// values as the engine writes them), any other JSON (project.json) in the layout alone.
bool Canonical(const std::string& file, const std::string& text, std::string& out, std::string& error) {
  switch (engine::SceneWriter::Classify(text)) {
    case engine::DataFileKind::Scene:
    case engine::DataFileKind::Template:
    case engine::DataFileKind::DataAsset:
      return engine::SceneWriter::Rewrite(text, file, out, error);
    case engine::DataFileKind::Other:
    case engine::DataFileKind::NotJson:
      break;
  }
  // NotJson takes this path as well as Other, so for a malformed file the result and the message
  // are those of FormatJsonText.
  return engine::FormatJsonText(text, file, out, error);
}

int RunFormat(const std::vector<std::string>& files, bool check) {
  ContentSession session;
  if (!session.Ok()) {
    for (const std::string& e : session.SetUpErrors()) std::cout << e << '\n';
    return 1;
  }
  int failed = 0, changed = 0;
  for (const std::string& file : files) {
    std::string error, out;
    std::optional<std::string> text = engine::Files::ReadAll(file, error, engine::kMaxJsonBytes);
    if (!text || !Canonical(file, *text, out, error)) {
      std::cout << error << '\n';
      ++failed;
      continue;
    }
    if (out == *text) continue;
    ++changed;
    if (check) {
      std::cout << file << ": not in the canonical layout (nozzle-content format " << file << " rewrites it)\n";
      continue;
    }
    if (const engine::WriteResult written = engine::Files::WriteAll(file, out); !written) {
      std::cout << file << ": not written: " << written.error << '\n';
      --changed;
      ++failed;
      continue;
    }
    std::cout << "formatted " << file << '\n';
  }
  std::cout << "nozzle-content format: " << files.size() << " files, " << changed
            << (check ? " not in the canonical layout, " : " rewritten, ") << failed << " failed\n";
  return failed == 0 && !(check && changed > 0) ? 0 : 1;
}

}  // namespace

void AddFormatCommand(CLI::App& cli, CommandRun& run) {
  CLI::App* format =
      cli.add_subcommand("format", "Rewrite FILE... in the canonical layout (each file atomically)");
  auto files = std::make_shared<std::vector<std::string>>();
  auto check = std::make_shared<bool>(false);
  format->add_option("FILE", *files, "Scene, template, data asset or other JSON file")->required();
  format->add_flag("--check", *check, "Write nothing; name each file not in the canonical layout and exit 1 if any");
  format->callback([&run, files, check] { run = [files, check] { return RunFormat(*files, *check); }; });
}
