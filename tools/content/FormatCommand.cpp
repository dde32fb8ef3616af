// format: rewrites data files in the canonical layout, each replaced atomically.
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
  return engine::FormatJsonText(text, file, out, error);
}

int RunFormat(const std::vector<std::string>& files) {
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
    if (const engine::WriteResult written = engine::Files::WriteAll(file, out); !written) {
      std::cout << file << ": not written: " << written.error << '\n';
      ++failed;
      continue;
    }
    std::cout << "formatted " << file << '\n';
    ++changed;
  }
  std::cout << "nozzle-content format: " << files.size() << " files, " << changed << " rewritten, " << failed
            << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

void AddFormatCommand(CLI::App& cli, CommandRun& run) {
  CLI::App* format =
      cli.add_subcommand("format", "Rewrite FILE... in the canonical layout (each file atomically)");
  auto files = std::make_shared<std::vector<std::string>>();
  format->add_option("FILE", *files, "Scene, template, data asset or other JSON file")->required();
  format->callback([&run, files] { run = [files] { return RunFormat(*files); }; });
}
