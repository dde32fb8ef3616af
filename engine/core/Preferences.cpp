#include "engine/core/Preferences.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/DamagedFile.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The file is small and written by this program; anything larger is not ours.
constexpr size_t kMaxPreferencesBytes = 1024u * 1024u;

// The transparent comparator lets find take a string_view without building a std::string.
struct Store {
  bool loaded = false;
  std::string path;
  std::map<std::string, int, std::less<>> values;  // ordered, so the file is stable between writes
};

Store& State() {
  static Store s;
  return s;
}

// Reads a flat object of integers without building a tree, so a hostile file (deep nesting,
// huge arrays) costs no stack and little memory. The caller has checked that the root is an
// object. A value that is not a 32-bit integer is skipped (and named in a warning).
class PreferencesReader final : public nlohmann::json_sax<Json> {
 public:
  PreferencesReader(std::map<std::string, int, std::less<>>& out, std::string file)
      : out_(out), file_(std::move(file)) {}

  bool null() override { return Other(); }
  bool boolean(bool) override { return Other(); }
  bool number_integer(number_integer_t v) override { return Integer(v); }
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max())) return Other();
    return Integer(static_cast<int64_t>(v));
  }
  bool number_float(number_float_t, const string_t&) override { return Other(); }
  bool string(string_t&) override { return Other(); }
  bool binary(binary_t&) override { return Other(); }
  bool start_object(std::size_t) override { return Open(); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    error_ = "not valid JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

  [[nodiscard]] const std::string& Error() const { return error_; }
  // Keys whose values were not 32-bit integers; reported only when the whole file parsed.
  [[nodiscard]] const std::vector<std::string>& Skipped() const { return skipped_; }

 private:
  // Only values directly inside the root object are preferences; deeper ones belong to a
  // skipped value.
  bool Integer(int64_t v) {
    if (depth_ != 1) return true;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return Other();
    out_[key_] = static_cast<int>(v);
    return true;
  }
  bool Other() {
    if (depth_ == 1) skipped_.push_back(key_);
    return true;
  }
  bool Open() {
    if (depth_ == 1) Other();
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }

  std::map<std::string, int, std::less<>>& out_;
  std::string file_;
  std::string key_;
  std::string error_;
  std::vector<std::string> skipped_;
  int depth_ = 0;
};

void EnsureLoaded() {
  Store& s = State();
  if (s.loaded) return;
  s.loaded = true;
  s.values.clear();
  s.path = Paths::Join(Paths::PersistentDataPath(), "preferences.json");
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
  // The root must be an object: a leading '[' is refused before parsing.
  const size_t first = json.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || json[first] != '{') {
    Log::Warning(s.path + ": " + (first == std::string::npos ? "empty" : "not a JSON object") +
                 "; starting with no preferences" + keptAs());
    return;
  }
  std::map<std::string, int, std::less<>> values;
  PreferencesReader reader(values, s.path);
  if (!Json::sax_parse(json, &reader)) {
    Log::Warning(s.path + ": " + (reader.Error().empty() ? std::string("unreadable") : reader.Error()) +
                 "; starting with no preferences" + keptAs());
    return;
  }
  if (!reader.Skipped().empty()) {
    const std::string kept = keptAs();
    for (const auto& key : reader.Skipped())
      Log::Warning(s.path + ": preference \"" + key + "\" is not a 32-bit integer; ignored" + kept);
  }
  s.values = std::move(values);
}

// Writes the complete map, not just the change. If the write fails the new values stay in memory,
// and the next change tries to write them again.
void Save() {
  Store& s = State();
  Json object = Json::object();
  for (const auto& [key, value] : s.values) object[key] = value;
  const WriteResult result = Files::WriteAll(s.path, object.dump(2) + "\n");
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

void Preferences::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  auto& values = State().values;
  const auto it = values.find(key);
  if (it != values.end() && it->second == value) return;
  values.insert_or_assign(std::string(key), value);
  Save();
}

void Preferences::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto& values = State().values;
  const auto it = values.find(key);
  // Deleting an absent key leaves the file untouched.
  if (it == values.end()) return;
  values.erase(it);
  Save();
}

// A value whose save failed exists only in memory and is lost here.
void Preferences::Reload() {
  State().loaded = false;
  State().values.clear();
}

}  // namespace engine
