/*
 * Turns a reflected record into file bytes and back, in two layouts: JSON text, or a short magic
 * prefix followed by CBOR. Each direction takes the record's reflect function and lets a visitor
 * walk the fields, so nothing here knows a concrete record type. The binary path rests on the JSON
 * one: it encodes the tree of the JSON text, and on reading dumps that tree to text again for the
 * same field reader. Callers run ReplaceNonFinite before encoding, because ToJson and ToBinary do
 * not call it. Writes go to the shared background writer, and a file-level pointer to the
 * innermost BackgroundWrites scope decides whether Write waits.
 */
#include "game/save/SaveFileIO.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/core/EditorEvent.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/platform/DamagedFile.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace {

using nlohmann::json;

// Both readers start from these options, so a JSON file and a binary file follow the same field
// rules.
constexpr engine::JsonReadOptions kLenient{.strict = false};

// Walks a record and zeroes what JSON cannot hold. Everything that is not a float is left alone.
class NonFiniteScrubber final : public engine::FieldVisitor {
 public:
  // Counts single numbers, not fields: a Vec3 with two NaN components adds 2.
  size_t replaced = 0;

  void Field(const engine::FieldKey&, bool&) override {}
  void Field(const engine::FieldKey&, int32_t&) override {}
  void Field(const engine::FieldKey&, uint32_t&) override {}
  void Field(const engine::FieldKey&, float& value) override { Fix(value); }
  // Fix binds float references only, so a double needs its own check.
  void Field(const engine::FieldKey&, double& value) override {
    if (!std::isfinite(value)) {
      value = 0;
      ++replaced;
    }
  }
  void Field(const engine::FieldKey&, std::string&) override {}
  void Field(const engine::FieldKey&, engine::Vec2& value) override { Fix(value.x, value.y); }
  void Field(const engine::FieldKey&, engine::Vec3& value) override { Fix(value.x, value.y, value.z); }
  void Field(const engine::FieldKey&, engine::Vec4& value) override {
    Fix(value.x, value.y, value.z, value.w);
  }
  void Field(const engine::FieldKey&, engine::Quat& value) override {
    Fix(value.x, value.y, value.z, value.w);
  }
  void Field(const engine::FieldKey&, engine::Color& value) override {
    Fix(value.r, value.g, value.b, value.a);
  }
  void Field(const engine::FieldKey&, engine::Bool3&) override {}
  void Field(const engine::FieldKey&, engine::EnumField) override {}
  void Field(const engine::FieldKey&, engine::LayerMask&) override {}
  void Field(const engine::FieldKey&, engine::TemplateRef&) override {}
  // Tangents are cleaned with time and value, so an infinite tangent becomes 0, a flat one.
  void Field(const engine::FieldKey&, engine::FloatCurve& value) override {
    for (auto& k : value.Keys()) Fix(k.time, k.value, k.inTangent, k.outTangent);
  }
  void Field(const engine::FieldKey&, std::vector<std::string>&) override {}
  void Field(const engine::FieldKey&, std::vector<float>& value) override {
    for (float& f : value) Fix(f);
  }
  void Field(const engine::FieldKey&, std::vector<int32_t>&) override {}
  void Field(const engine::FieldKey&, std::vector<engine::Vec2>& value) override {
    for (auto& p : value) Fix(p.x, p.y);
  }
  void Field(const engine::FieldKey&, std::vector<engine::Vec3>& value) override {
    for (auto& p : value) Fix(p.x, p.y, p.z);
  }
  void Field(const engine::FieldKey&, engine::RefField) override {}
  void Field(const engine::FieldKey&, engine::AssetField) override {}
  void Field(const engine::FieldKey&, engine::EditorEventBase&) override {}
  // Passing this same visitor down keeps one count for the whole tree of nested records.
  void Struct(const engine::FieldKey&, const std::function<void(engine::FieldVisitor&)>& reflect) override {
    reflect(*this);
  }
  // Visits the elements already there and leaves the size_t callback uncalled, so values change in
  // place.
  void List(const engine::FieldKey&, size_t size, const std::function<void(size_t)>&,
            const std::function<void(size_t, engine::FieldVisitor&)>& element) override {
    for (size_t i = 0; i < size; ++i) element(i, *this);
  }
  void RefList(const engine::FieldKey&, size_t, const std::function<void(size_t)>&,
               const std::function<engine::RefField(size_t)>&) override {}
  void AssetList(const engine::FieldKey&, size_t, const std::function<void(size_t)>&,
                 const std::function<engine::AssetField(size_t)>&) override {}
  // A Reflect that asks is told that no load is under way, although this visitor may change
  // values.
  [[nodiscard]] bool IsReading() const override { return false; }

 private:
  template <class... F>
  void Fix(F&... values) {
    // The fold below runs this on each argument in turn: Fix(x, y, z) with x NaN and z infinite
    // zeroes both, leaves y and adds 2 to the count.
    auto one = [this](float& f) {
      if (!std::isfinite(f)) {
        f = 0;
        ++replaced;
      }
    };
    (one(values), ...);
  }
};

// The binary layout: these bytes, then one CBOR map {"type": <tag>, "value": <the record>}.
constexpr std::string_view kBinaryMagic{"NZSAVE\x01", 7};

}  // namespace

std::string SaveFileIO::RootPath(SaveFilePathType type) {
  switch (type) {
    case SaveFilePathType::UnderPersistentDataPath:
      return engine::Paths::PersistentDataPath();
    case SaveFilePathType::UnderDataPath:
      return engine::Paths::DataPath();
    case SaveFilePathType::UnderTemporaryCachePath:
      return engine::Paths::TemporaryCachePath();
    // Leaves for the shared return below, which an integer matching no enumerator reaches too.
    case SaveFilePathType::Absolute:
      break;
  }
  return "";
}

bool SaveFileIO::Exists(const std::string& path) { return engine::Files::Exists(path); }

namespace {
// The innermost live scope, or null when Write should wait. No lock guards it, so scopes and Write
// belong on one thread.
SaveFileIO::BackgroundWrites* gBackgroundWrites = nullptr;
}  // namespace

// Scopes form a stack through outer_: each remembers the one it hides and its destructor puts that
// back. They must therefore end in reverse order of creation, as local variables do.
SaveFileIO::BackgroundWrites::BackgroundWrites() : outer_(gBackgroundWrites) { gBackgroundWrites = this; }
SaveFileIO::BackgroundWrites::~BackgroundWrites() { gBackgroundWrites = outer_; }

bool SaveFileIO::Write(const std::string& path, std::string_view content) {
  // The content is copied because a queued write can outlast the caller's view.
  auto pending = engine::BackgroundWriter::Shared().Write(path, std::string(content),
                                                          "Cannot write the save file " + path);
  if (gBackgroundWrites) {
    // A later write in the same scope replaces this, so after two writes Pending() tells of the
    // second only. The true below means queued, not yet on disk.
    gBackgroundWrites->pending_ = std::move(pending);
    return true;
  }
  return pending->Wait().ok;
}

// Edits the fields behind reflect directly, so a caller that must keep its record unchanged passes
// the fields of a copy.
size_t SaveFileIO::ReplaceNonFinite(const engine::ReflectFn& reflect) {
  NonFiniteScrubber scrubber;
  reflect(scrubber);
  return scrubber.replaced;
}

// ToBinary parses this text, so vectorsAsObjects shapes both layouts, while pretty changes only
// the white space.
std::string SaveFileIO::ToJson(const engine::ReflectFn& reflect, bool pretty) {
  return engine::WriteJsonFields(reflect, {.pretty = pretty, .vectorsAsObjects = true});
}

SaveFileIO::JsonRead SaveFileIO::ReadJsonFile(const std::string& path, const engine::ReflectFn& reflect) {
  JsonRead read;
  std::string error;
  const std::optional<std::string> text = engine::Files::ReadAll(path, error, engine::kMaxJsonBytes);
  if (!text) {
    // ReadAll's reasons start with the path.
    read.damage = error.starts_with(path + ": ") ? error.substr(path.size() + 2) : error;
    return read;
  }
  // A view into text, which must stay alive until parsing ends. The mark is dropped first, so a
  // file holding nothing else counts as empty.
  const std::string_view json = engine::DamagedFile::WithoutUtf8Bom(*text);
  if (json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    read.damage = "the file is empty";
    return read;
  }
  // Checked before parsing so that the reason names the encoding rather than a syntax error. An
  // empty string means no problem and leaves damage empty.
  if (read.damage = engine::DamagedFile::EncodingProblem(json); !read.damage.empty()) return read;
  engine::JsonReadOptions options = kLenient;
  // Both lists can fill while ok is true: a file with one unusable value still holds a record.
  options.ignored = &read.ignored;
  options.repeated = &read.repeated;
  read.ok = engine::ReadJsonFields(json, reflect, options, error);
  // Read without a file name, the reasons start with ": ".
  if (!read.ok) read.damage = error.starts_with(": ") ? error.substr(2) : error;
  return read;
}

void SaveFileIO::ReportDamage(const std::string& path, const JsonRead& read) {
  // Returns before Keep, so a whole record leaves no copy behind.
  if (read.ok && read.ignored.empty() && read.repeated.empty()) return;
  // Kept first, so the line can say where the bytes are.
  const bool kept = engine::DamagedFile::Keep(path);
  const std::string copy = kept ? "; the damaged file is kept as " + engine::DamagedFile::CopyPath(path) : "";
  // Without a record everything falls back to defaults, so single ignored or repeated keys are not
  // listed.
  if (!read.ok) {
    engine::Log::Warning("Damaged save file " + path + ": " + read.damage + "; use default value" + copy);
    return;
  }
  for (const std::string& ignored : read.ignored)
    engine::Log::Warning("Damaged save file " + path + ": " + ignored + "; that value keeps its default" +
                         copy);
  // One line for them all: a hostile file may repeat a million keys.
  if (!read.repeated.empty()) {
    std::string keys;
    // The separator is left out while keys is still empty: a and b become "a, b".
    for (const std::string& key : read.repeated) keys.append(keys.empty() ? "" : ", ").append(key);
    engine::Log::Warning("Damaged save file " + path + ": " + keys +
                         ": given more than once; the last value is read" + copy);
  }
}

bool SaveFileIO::IsFolder(const std::string& path) {
  // With an error code the check returns false for a path it cannot examine, instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) return false;
  engine::Log::Warning("The save file " + path + " is a folder, not a file; use default value");
  return true;
}

std::string SaveFileIO::ToBinary(const engine::ReflectFn& reflect, std::string_view typeTag) {
  // The record's own JSON text, parsed like every other, so the binary file holds the same tree.
  // Written by the record's own writer: never deeper or larger than the readers allow.
  json value = json::parse(ToJson(reflect, false), nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a failed parse gives a discarded value instead of a throw. Null stands in
  // for it, and ReadBinaryFile refuses a value that is not an object.
  if (value.is_discarded()) {
    engine::Log::Error("The save record cannot be encoded: its JSON text does not parse");
    value = nullptr;
  }
  json doc = json::object();
  doc["type"] = std::string(typeTag);
  doc["value"] = std::move(value);
  std::vector<std::uint8_t> bytes = json::to_cbor(doc);
  std::string out(kBinaryMagic);
  out.append(bytes.begin(), bytes.end());
  return out;
}

bool SaveFileIO::ReadBinaryFile(const std::string& path, const engine::ReflectFn& reflect,
                                std::string_view typeTag) {
  const std::optional<std::string> bytes = engine::Files::ReadAll(path, engine::kMaxJsonBytes);
  // A file of exactly the seven magic bytes is refused too, since no value follows them.
  if (!bytes || bytes->size() <= kBinaryMagic.size() || !bytes->starts_with(kBinaryMagic)) return false;
  // One value from the start; trailing bytes are not ours and are ignored.
  // Strings in CBOR need not be UTF-8; the reader refuses such a file as damaged, not a record.
  engine::JsonDocument doc;
  std::string error;
  if (!engine::JsonFieldReader::ParseCbor(std::string_view(*bytes).substr(kBinaryMagic.size()), path, doc,
                                          error))
    return false;
  const engine::JsonValue* type = doc.Root().Find("type");
  const engine::JsonValue* value = doc.Root().Find("value");
  // The tag must match exactly, and this is settled before any field of the caller's record is
  // touched.
  if (!type || !type->IsString() || type->AsString() != typeTag) return false;
  if (!value || !value->IsObject()) return false;
  // Dumped to text so that the JSON field reader does the work. No ignored or repeated list is
  // attached, so the caller learns only whether a record was read.
  return engine::ReadJsonFields(value->Dump(), reflect, kLenient, error);
}
