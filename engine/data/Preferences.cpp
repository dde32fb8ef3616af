#include "engine/data/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/data/JsonFieldReader.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The file is small and written by this program; anything larger is not ours.
constexpr size_t kMaxPreferencesBytes = 1024u * 1024u;
constexpr const char* kFileName = "preferences.json";

struct Store {
  bool loaded = false;
  std::string path;
  std::map<std::string, int, std::less<>> values;  // ordered, so the file is stable between writes
  // The last write failed: the file is older than `values`.
  bool unwritten = false;
  uint64_t version = 0;  // see Preferences::Version
};

Store& State() {
  static Store s;
  return s;
}

// The 32-bit integer a preference value holds, or nothing (floats, text, nested values...).
std::optional<int> IntegerOf(const JsonValue& value) {
  if (value.IsUnsigned()) {
    const auto u = value.AsUnsigned();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (!value.IsIntegral()) return std::nullopt;
  const auto i = value.AsInteger();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(i);
}

void EnsureLoaded() {
  Store& s = State();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  s.path = Paths::Join(Paths::ConfigPath(), kFileName);
  // Older versions kept the file with the saves.
  const std::string oldPath = Paths::Join(Paths::PersistentDataPath(), kFileName);
  if (oldPath != s.path && Files::Exists(oldPath)) {
    // A run that writes nothing (the menu's demo) reads the file where it is; the move waits.
    if (!Paths::PersistentDataInMemory())
      (void)Preferences::MoveFile(oldPath, s.path);
    else if (!Files::Exists(s.path))
      s.path = oldPath;
  }
  if (!Files::Exists(s.path)) return;

  // The next change rewrites the file, so a damaged one is copied aside first.
  auto keptAs = [&s] {
    return DamagedFile::Keep(s.path) ? "; the damaged file is kept as " + DamagedFile::CopyPath(s.path) : "";
  };
  std::string readError;
  auto text = Files::ReadAll(s.path, readError, kMaxPreferencesBytes);
  if (!text) {
    Log::Warning("Cannot read preferences (" + readError + "); starting with none" + keptAs());
    return;
  }
  const std::string_view json = DamagedFile::WithoutUtf8Bom(*text);
  if (const std::string problem = DamagedFile::EncodingProblem(json); !problem.empty()) {
    Log::Warning(s.path + ": " + problem + "; starting with no preferences" + keptAs());
    return;
  }
  JsonDocument document;
  std::string error;
  if (!JsonFieldReader::Parse(json, s.path, document, error)) {
    Log::Warning(error + "; starting with no preferences" + keptAs());
    return;
  }
  const JsonValue& root = document.Root();
  if (!root.IsObject()) {
    Log::Warning(s.path + ": not a JSON object; starting with no preferences" + keptAs());
    return;
  }
  std::map<std::string, int, std::less<>> values;
  std::vector<std::string> skipped;
  for (const auto& [key, value] : root.Members()) {
    if (const std::optional<int> v = IntegerOf(value))
      values[std::string(key)] = *v;
    else
      skipped.emplace_back(key);
  }
  if (!skipped.empty()) {
    // The next write drops these values, so the file is kept as it was.
    const std::string kept = keptAs();
    for (const std::string& key : skipped)
      Log::Warning(s.path + ": preference \"" + key + "\" is not a 32-bit integer; ignored" + kept);
  }
  s.values = std::move(values);
}

void Save() {
  if (Paths::PersistentDataInMemory()) return;
  Store& s = State();
  Json object = Json::object();
  for (const auto& [key, value] : s.values) object[key] = value;
  const WriteResult result = Files::WriteAll(s.path, object.dump(2) + "\n");
  s.unwritten = !result;
  if (!result) Log::Error("Cannot save preferences: " + result.error);
}

}  // namespace

bool Preferences::HasKey(std::string_view key) {
  EnsureLoaded();
  return State().values.find(key) != State().values.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  const auto it = State().values.find(key);
  return it == State().values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) { SetInts({{key, value}}); }

void Preferences::SetInts(std::initializer_list<std::pair<std::string_view, int>> changes) {
  std::vector<std::pair<std::string, int>> list;
  for (const auto& [key, value] : changes) list.emplace_back(key, value);
  SetInts(list);
}

void Preferences::SetInts(std::span<const std::pair<std::string, int>> changes) {
  EnsureLoaded();
  auto& values = State().values;
  bool changed = false;
  for (const auto& [key, value] : changes) {
    const auto it = values.find(key);
    if (it != values.end() && it->second == value) continue;
    values.insert_or_assign(std::string(key), value);
    changed = true;
  }
  if (!changed) return;
  ++State().version;
  Save();
}

void Preferences::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto& values = State().values;
  const auto it = values.find(key);
  if (it == values.end()) return;
  values.erase(it);
  ++State().version;
  Save();
}

bool Preferences::Flush() {
  if (State().loaded && State().unwritten) Save();
  return !State().unwritten;
}

void Preferences::DeleteKeysStartingWith(std::string_view prefix) {
  EnsureLoaded();
  const size_t erased = std::erase_if(State().values, [prefix](const auto& entry) {
    return std::string_view(entry.first).starts_with(prefix);
  });
  if (erased == 0) return;
  ++State().version;
  Save();
}

bool Preferences::MoveFile(const std::string& from, const std::string& to, void (*betweenSteps)()) {
  if (!Files::Exists(from)) return true;
  std::string error;
  const std::optional<std::string> old = Files::ReadAll(from, error, kMaxPreferencesBytes);
  if (!old) {
    Log::Warning("Cannot move the preferences (" + error + "); they stay where they are");
    return false;
  }
  if (Files::Exists(to)) {
    // Both are there after a move cut short between its steps: the new file is then a whole copy
    // and the old one can go. Anything else is not ours to throw away.
    if (Files::ReadAll(to, kMaxPreferencesBytes) != old) {
      Log::Warning("Preferences are in " + to + "; an older file stays in " + from + ", unread");
      return false;
    }
  } else {
    // The copy is durable (see Files::WriteAll) before the old file goes.
    if (const WriteResult written = Files::WriteAll(to, *old); !written) {
      Log::Warning("Cannot move the preferences to " + to + " (" + written.error + "); they stay in " + from);
      return false;
    }
    if (betweenSteps) betweenSteps();
  }
  std::error_code ec;
  std::filesystem::remove(from, ec);
  if (ec)
    Log::Warning("Moved the preferences to " + to + " but cannot remove " + from + ": " + ec.message());
  else
    Log::Info("Moved the preferences from " + from + " to " + to);
  return !ec;
}

void Preferences::Reload() {
  State().loaded = false;
  State().unwritten = false;
  State().values.clear();
  ++State().version;
}

uint64_t Preferences::Version() { return State().version; }

}  // namespace engine
