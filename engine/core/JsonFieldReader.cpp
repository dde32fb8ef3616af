/*
 * Parses JSON text or CBOR into a value tree and copies its members into typed fields. Parsing
 * runs through a builder that limits nesting; Read then wraps the root object in a reader and
 * hands it to a reflect callback, which calls Field, Struct, List and their kin for what it wants.
 * Each lookup claims the members it finds, so unknown keys can only be checked once the callback
 * is done. In strict mode the first failure is kept and turns later lookups into no-ops; otherwise
 * a bad value is noted in the context's ignored list, if there is one, and reading goes on.
 * References to objects are queued in context.pending as slot addresses plus paths.
 */
#include "engine/core/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/EditorEvent.h"
#include "engine/core/Files.h"
#include "engine/core/JsonCodecs.h"

namespace engine {

using nlohmann::json;

namespace {

// JSON numbers begin with a minus or a digit, so '+' and '.' only count further inside a token.
bool IsNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool IsNumberChar(char c) { return IsNumberStart(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The copy is needed because strtod wants a terminated string and a view has no terminator.
// "1e400" comes back infinite and counts; "1e-400" underflows towards zero and does not.
bool Overflows(std::string_view token) {
  const std::string copy(token);
  return std::isinf(std::strtod(copy.c_str(), nullptr));
}

// Builds the parsed value as the library's own builder does, and refuses nesting deeper than
// kMaxJsonDepth before it is built: the parser copes with depth, but copying, printing or
// destroying a value recurses once per level, so a hostile file could exhaust the stack. Every
// JSON reader (text or CBOR) parses through it.
class DepthGuardedBuilder final {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // The first value placed becomes the root, so whatever `root` held before is replaced.
  explicit DepthGuardedBuilder(json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t& v) { return Put(std::move(v)); }
  bool start_object(std::size_t) { return Open(json::object()); }
  // operator[] adds a null member or finds the one already there, so with a duplicate key the last
  // value wins: {"a": 1, "a": 2} ends up with a = 2. The member's address stays valid while its
  // siblings are added.
  bool key(string_t& k) {
    slot_ = &(*open_.back())[k];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  // Returning false stops the parser. When Open refuses a container this is not called, so the
  // nesting message in error_ survives.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // Kept apart from the message because Parse retries for this one error only.
    numberOverflow_ = e.id == kNumberOverflow;
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
    if (const size_t close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error_ = "not valid JSON: " + what;
    return false;
  }

  [[nodiscard]] const std::string& Error() const { return error_; }
  // The parser refused a number beyond the double range (it takes no infinities).
  [[nodiscard]] bool NumberOverflow() const { return numberOverflow_; }

 private:
  static constexpr int kNumberOverflow = 406;

  template <class V>
  json* Place(V&& value) {
    // No open container means this is the root value, which may also be a bare scalar.
    if (open_.empty()) {
      root_ = std::forward<V>(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      // Growing an array can move its elements, but only the innermost open container grows, and
      // its earlier children are closed by then. No pointer left in open_ is invalidated.
      parent.push_back(std::forward<V>(value));
      return &parent.back();
    }
    *slot_ = std::forward<V>(value);
    // Objects take this path: key() has run just before each of their values, so slot_ is fresh
    // even after a nested object has used it for its own members.
    return slot_;
  }
  template <class V>
  bool Put(V&& value) {
    Place(std::forward<V>(value));
    return true;
  }
  bool Open(json container) {
    // Tested before the container is placed. The root container is opened with zero on the stack,
    // so exactly kMaxJsonDepth nested containers pass and the next one stops the parse.
    if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    // Only the pointer goes; the finished container stays in the tree.
    open_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> open_;  // the containers being filled, innermost last
  json* slot_ = nullptr;     // the member the next object value goes to
  std::string error_;
  bool numberOverflow_ = false;
};

// `text` with each number beyond the double range replaced by the marker object the codecs read
// as "not a finite number"; empty when there is none.
std::string WithOverflowsMarked(std::string_view text) {
  // Strings are tracked so that digits inside them are left alone. `escaped` skips the character
  // after a backslash, otherwise the quote in "a\"1e999" would seem to end the string.
  bool inString = false, escaped = false;
  std::string rewritten;
  size_t copiedUpTo = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (IsNumberStart(c)) {
      size_t end = i + 1;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      // With [1e999,2] the token starts at 1 and ends at 6: "[" is copied, the marker object
      // follows, and copiedUpTo becomes 6 so that ",2]" is added at the end.
      const std::string_view token = text.substr(i, end - i);
      if (Overflows(token)) {
        rewritten.append(text.substr(copiedUpTo, i - copiedUpTo));
        // The marker keeps at most 40 characters of the number, so a very long literal does not
        // bloat the rewritten text.
        rewritten += json{{codec::kNonFiniteKey, std::string(token.substr(0, 40))}}.dump();
        copiedUpTo = end;
      }
      // The loop's own increment then lands on the first character after the token.
      i = end - 1;
    }
  }
  // A replaced token ends at 1 or later, so zero means nothing was replaced and the result stays
  // empty, which the caller takes as no reason to retry.
  if (copiedUpTo > 0) rewritten.append(text.substr(copiedUpTo));
  return rewritten;
}

}  // namespace

bool JsonFieldReader::IsNonFiniteMarker(const json& value) { return codec::IsNonFiniteMarker(value); }

bool JsonFieldReader::Parse(std::string_view text, std::string_view file, json& out, std::string& error) {
  // The size is checked before any parsing, and `out` is left as it was in this case.
  if (text.size() > kMaxJsonBytes) {
    error = Where(file, "", "") + ": larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return false;
  }
  // Numbers beyond the double range are rare, so the text is only rewritten once the parser
  // refuses one; the rewritten text parses to what the codecs report as not finite.
  std::string rewritten;
  // `rewritten` is declared outside the loop because `source` may view it during the second pass.
  std::string_view source = text;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A new builder for each attempt, so no error, overflow flag or stack of open containers
    // carries over from the first.
    DepthGuardedBuilder builder(out);
    if (json::sax_parse(source.begin(), source.end(), &builder)) return true;
    // Drops the partly built tree, so a caller never sees half a document after a failure.
    out = nullptr;
    // Only the first attempt may retry. An overflow reported by the second ends in the error below
    // instead of looping.
    if (attempt == 0 && builder.NumberOverflow()) {
      rewritten = WithOverflowsMarked(text);
      if (!rewritten.empty()) {
        source = rewritten;
        continue;
      }
    }
    error = Where(file, "", "") + ": " + builder.Error();
    return false;
  }
  return false;
}

// Shares the size and depth limits with Parse but needs no second attempt: CBOR stores its floats
// in binary, so there is no decimal text to mark and parse again.
bool JsonFieldReader::ParseCbor(std::string_view bytes, std::string_view file, json& out,
                                std::string& error) {
  if (bytes.size() > kMaxJsonBytes) {
    error = Where(file, "", "") + ": larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return false;
  }
  DepthGuardedBuilder builder(out);
  // One value from the start; trailing bytes are not part of it.
  if (!json::sax_parse(bytes.begin(), bytes.end(), &builder, json::input_format_t::cbor, /*strict=*/false)) {
    out = nullptr;
    error = Where(file, "", "") + ": " + builder.Error();
    return false;
  }
  return true;
}

// The path doubles as the file name in parse messages. If the file cannot be read, `out` is not
// touched.
bool JsonFieldReader::ParseFile(const std::string& path, json& out, std::string& error) {
  std::optional<std::string> text = Files::ReadAll(path, error, kMaxJsonBytes);
  if (!text) return false;
  return Parse(*text, path, out, error);
}

// Expects the parsed root and tells three cases apart in its message: no version, a version that
// is no number, and a number other than kDataVersion.
bool JsonFieldReader::CheckVersion(const json& root, std::string_view file, std::string& error) {
  if (!root.is_object()) {
    error = Where(file, "", "") + ": expected a JSON object, got " + KindName(root);
    return false;
  }
  auto it = root.find("version");
  if (it == root.end()) {
    error = Where(file, "", "version") + ": missing (this build reads version " +
            std::to_string(kDataVersion) + ")";
    return false;
  }
  if (!it->is_number()) {
    error = Where(file, "", "version") + ": expected a number, got " + KindName(*it);
    return false;
  }
  // Compared as doubles, so an integer and a float spelling of the same version, such as 3 and
  // 3.0, are equal, while 3.5 is not cut down to 3.
  if (it->get<double>() != static_cast<double>(kDataVersion)) {
    error = Where(file, "", "version") + ": unsupported version " + it->dump() +
            " (this build reads version " + std::to_string(kDataVersion) + ")";
    return false;
  }
  return true;
}

// Joins the parts that are not empty with ": ". A file "a.json" with no object path and the key
// "version" gives "a.json: version", with no stray separators.
std::string JsonFieldReader::Where(std::string_view file, std::string_view objectPath, std::string_view key) {
  std::string out;
  for (std::string_view part : {file, objectPath, key}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ": ";
    out += part;
  }
  return out;
}

const char* JsonFieldReader::KindName(const json& value) { return codec::KindName(value); }

bool JsonFieldReader::Read(const json& object, const ReflectFn& reflect, JsonReadContext& context,
                           std::string_view objectPath, std::string_view keyPrefix,
                           std::initializer_list<std::string_view> reserved, std::string& error) {
  // A prefix ends in a dot, which the message drops: "light." is reported as "light".
  if (!object.is_object()) {
    error =
        Where(context.file, objectPath, keyPrefix.empty() ? "" : keyPrefix.substr(0, keyPrefix.size() - 1)) +
        ": expected an object, got " + KindName(object);
    return false;
  }
  JsonFieldReader reader(object, context, objectPath, keyPrefix);
  reflect(reader);
  // Has to follow reflect, since a key counts as unknown when no field has claimed it.
  reader.CheckUnknownKeys(reserved);
  if (reader.Failed()) {
    error = reader.Error();
    return false;
  }
  return true;
}

JsonFieldReader::JsonFieldReader(const json& object, JsonReadContext& context, std::string_view objectPath,
                                 std::string_view keyPrefix)
    : object_(object), context_(context), objectPath_(objectPath), keyPrefix_(keyPrefix) {
  // A component's or an entry's object has a handful of members: a scan of their keys beats a
  // tree lookup per reflected field, most of which the file does not set.
  if (object_.is_object() && object_.size() <= kListedMembers) {
    // The index in members_ is also the member's bit in claimedBits_, so kListedMembers must not
    // exceed 64. The stored addresses point into the object, which must outlive the reader and
    // stay unchanged while it is in use.
    for (auto it = object_.begin(); it != object_.end(); ++it) members_[memberCount_++] = {it.key(), &*it};
    listed_ = true;
  }
}

JsonFieldReader::~JsonFieldReader() = default;

std::string JsonFieldReader::KeyPath(std::string_view key) const {
  std::string path(keyPrefix_);
  path += key;
  return path;
}

// Strict mode turns the reason into the reader's error. Lenient mode appends it to the ignored
// list, or drops it silently when the context has no such list. Callers that go on after this must
// check Failed() themselves.
void JsonFieldReader::Fail(std::string_view key, std::string_view reason) {
  if (context_.strict) {
    HardFail(key, reason);
  } else if (context_.ignored) {
    context_.ignored->push_back(KeyPath(key) + ": " + std::string(reason));
  }
}

// The first error wins, so the message names the original cause and not something that followed
// from it.
void JsonFieldReader::HardFail(std::string_view key, std::string_view reason) {
  if (!error_.empty()) return;
  error_ = Where(context_.file, objectPath_, KeyPath(key)) + ": " + std::string(reason);
}

// Looking a member up also claims it, which is what keeps CheckUnknownKeys from reporting it. A
// missing key gives null and claims nothing.
const json* JsonFieldReader::Member(std::string_view key) {
  if (listed_) {
    for (size_t i = 0; i < memberCount_; ++i) {
      if (members_[i].key != key) continue;
      claimedBits_ |= uint64_t{1} << i;
      return members_[i].value;
    }
    return nullptr;
  }
  const auto it = object_.find(key);
  if (it == object_.end()) return nullptr;
  // An address is listed once even if two fields read the same key. CheckUnknownKeys compares the
  // size of this list with the object's, so a repeat could hide an unknown key.
  if (std::find(claimed_.begin(), claimed_.end(), &*it) == claimed_.end()) claimed_.push_back(&*it);
  return &*it;
}

const json* JsonFieldReader::Find(const FieldKey& key, std::string_view& name) {
  // After the first error each later field finds nothing and keeps its value, so a reflect
  // callback can run to its end without checking for failure.
  if (Failed() || !object_.is_object()) return nullptr;
  // The key and every alias present are claimed, also those a present key shadows.
  const json* found = Member(key.name);
  if (found) name = key.name;
  // The main name wins over its aliases, and the first alias present wins over later ones. `name`
  // receives the spelling the file uses, so messages point at text the user can find; it stays
  // unset when nothing matches.
  for (std::string_view alias : key.aliases) {
    const json* member = Member(alias);
    if (member && !found) {
      name = alias;
      found = member;
    }
  }
  // Such a marker replaced a number beyond the double range in Parse. Catching it here gives every
  // kind of field the same message, and the field keeps its value.
  if (found && IsNonFiniteMarker(*found)) {
    Fail(name, "not a finite number");
    return nullptr;
  }
  return found;
}

void JsonFieldReader::CheckUnknownKeys(std::initializer_list<std::string_view> reserved) {
  // Lenient reads accept unknown keys without noting them. After an error the check is skipped as
  // well, because the fields that follow a failure no longer claim their members.
  if (Failed() || !context_.strict || !object_.is_object()) return;
  if (listed_) {
    for (size_t i = 0; i < memberCount_; ++i) {
      if (claimedBits_ & (uint64_t{1} << i)) continue;
      // Reserved keys are ones the caller handles itself, so no field claims them.
      if (std::find(reserved.begin(), reserved.end(), members_[i].key) != reserved.end()) continue;
      HardFail(members_[i].key, "unknown key");
      return;
    }
    return;
  }
  // Members are told apart by address: the fields claimed them as they were read.
  if (claimed_.size() == object_.size()) return;
  // Reached only when some member is unclaimed; the first one that is not reserved becomes the
  // error.
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    if (std::find(claimed_.begin(), claimed_.end(), &*it) != claimed_.end()) continue;
    const std::string& k = it.key();
    if (std::find(reserved.begin(), reserved.end(), k) != reserved.end()) continue;
    HardFail(k, "unknown key");
    return;
  }
}

template <class T>
void JsonFieldReader::ReadValue(const FieldKey& key, T& value) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  // Decoding goes into a copy, so a value that fails halfway, such as a vector with one bad
  // component, leaves the field as it was.
  T read = value;
  std::string reason;
  if (codec::Decode(*j, read, reason)) {
    value = std::move(read);
  } else {
    Fail(name, reason);
  }
}

void JsonFieldReader::Field(const FieldKey& key, bool& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, int32_t& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, uint32_t& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, float& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, double& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, std::string& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Vec2& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Vec3& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Vec4& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Quat& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Color& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, Bool3& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, FloatCurve& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, LayerMask& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, TemplateRef& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, std::vector<std::string>& value) {
  // Strict mode lets the codec judge the entries, so a bad one is reported instead of being
  // blanked.
  if (context_.strict) return ReadValue(key, value);
  // Lenient (save records): an entry that is no string (a null) reads as "", so one bad entry
  // does not cost the rest of the list.
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) return Fail(name, std::string("expected an array, got ") + codec::KindName(*j));
  // Sized up front with empty strings, so entries keep their index: ["a", null, "b"] reads as "a",
  // "", "b".
  std::vector<std::string> read(j->size());
  for (size_t i = 0; i < j->size(); ++i)
    if ((*j)[i].is_string()) read[i] = (*j)[i].get<std::string>();
  value = std::move(read);
}
void JsonFieldReader::Field(const FieldKey& key, std::vector<float>& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, std::vector<int32_t>& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, std::vector<Vec2>& value) { ReadValue(key, value); }
void JsonFieldReader::Field(const FieldKey& key, std::vector<Vec3>& value) { ReadValue(key, value); }

// Enums and assets write through their field's reference, so they are decoded in place: both
// codecs change nothing unless the whole value reads.
void JsonFieldReader::Field(const FieldKey& key, EnumField value) {
  std::string_view name;
  const json* j = Find(key, name);
  std::string reason;
  if (j && !codec::Decode(*j, value, reason)) Fail(name, reason);
}

void JsonFieldReader::Field(const FieldKey& key, AssetField asset) {
  std::string_view name;
  const json* j = Find(key, name);
  std::string reason;
  if (j && !codec::Decode(*j, asset, reason)) Fail(name, reason);
}

void JsonFieldReader::AssetList(const FieldKey& key, size_t /*size*/,
                                const std::function<void(size_t)>& resize,
                                const std::function<AssetField(size_t)>& element) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, std::string("expected an array of assets, got ") + KindName(*j));
    return;
  }
  // The list must have its final size before element(i) is asked for a slot to write to. It has
  // therefore already changed when an entry turns out to be bad.
  resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    std::string reason;
    if (!codec::Decode((*j)[i], element(i), reason)) {
      Fail(itemKey, reason);
      // Strict mode stops at the first bad entry. Lenient mode notes it as, for example,
      // "icons[2]" and goes on with the next.
      if (Failed()) return;
    }
  }
}

// {"object": "Path"} or {"object": "Path", "component": "Type"}; null (or "object": null) is none.
bool JsonFieldReader::ReadRef(const json& j, std::string_view key, const RefField& ref, std::string& reason) {
  // Clearing a reference needs no scene, so this works without a pending list.
  if (j.is_null()) {
    ref.handle = {};
    return true;
  }
  if (!j.is_object()) {
    reason = std::string("expected {\"object\": \"Path\"} or null, got ") + KindName(j);
    return false;
  }
  std::string path, component;
  bool hasPath = false;
  for (const auto& [k, v] : j.items()) {
    if (k == "object") {
      // Leaves hasPath false, so {"object": null} ends in the same branch as {}.
      if (v.is_null()) continue;
      if (!codec::Decode(v, path, reason)) {
        reason = "object: " + reason;
        return false;
      }
      hasPath = true;
    } else if (k == "component") {
      if (!codec::Decode(v, component, reason)) {
        reason = "component: " + reason;
        return false;
      }
    } else {
      reason = "unknown key \"" + k + "\"";
      return false;
    }
  }
  // No object means no reference, but a component named without an object is refused instead of
  // being dropped.
  if (!hasPath) {
    if (!component.empty()) {
      reason = "a component needs an \"object\"";
      return false;
    }
    ref.handle = {};
    return true;
  }
  if (ref.wantsObject && !component.empty()) {
    reason = "this field holds an object, not a component";
    return false;
  }
  // A path can only be queued here, not looked up, so a reference that names an object needs a
  // list to wait in.
  if (!context_.pending) {
    reason = "references need a scene";
    return false;
  }
  // The handle is emptied at once, so until the queued path is resolved the field does not still
  // point at its former target.
  ref.handle = {};
  PendingRef p;
  // This is the address of the field's own handle. The field must not move or be destroyed before
  // the pending entry is resolved.
  p.slot = &ref.handle;
  p.wantsObject = ref.wantsObject;
  p.accepts = ref.accepts;
  p.path = std::move(path);
  p.component = std::move(component);
  // The location is spelled out now because this reader, with its prefix and object path, is gone
  // by the time the entry is resolved.
  p.where = Where(context_.file, objectPath_, KeyPath(key));
  context_.pending->push_back(std::move(p));
  return true;
}

void JsonFieldReader::Field(const FieldKey& key, RefField ref) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  std::string reason;
  if (!ReadRef(*j, name, ref, reason)) Fail(name, reason);
}

void JsonFieldReader::RefList(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                              const std::function<RefField(size_t)>& element) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, std::string("expected an array of references, got ") + KindName(*j));
    return;
  }
  // Resized once, before any entry is read: ReadRef queues the addresses of the elements' handles,
  // and a later resize could move them.
  resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    std::string reason;
    if (!ReadRef((*j)[i], itemKey, element(i), reason)) {
      Fail(itemKey, reason);
      if (Failed()) return;
    }
  }
}

// [{"object": "Path", "component": "Type", "method": "Name", "arg": constant}, ...]; null is none.
void JsonFieldReader::Field(const FieldKey& key, EditorEventBase& event) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  // Null empties the event, whereas a missing key leaves its bindings alone.
  if (j->is_null()) {
    event.Bindings().clear();
    return;
  }
  if (!j->is_array()) {
    Fail(name, std::string("expected a list of bindings, got ") + KindName(*j));
    return;
  }
  // Everything is decoded into local lists first. An error in any entry, lenient mode included,
  // gives up the whole event, which then keeps its earlier bindings.
  std::vector<EventBinding> bindings(j->size());
  std::vector<std::string> paths(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const json& b = (*j)[i];
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    if (!b.is_object()) {
      Fail(itemKey, std::string("expected a binding object, got ") + KindName(b));
      return;
    }
    // Flags rather than a test for empty text, so that a member given as "" is not mistaken for a
    // missing one. "arg" has no flag because it is optional.
    bool hasObject = false, hasComponent = false, hasMethod = false;
    for (const auto& [k, v] : b.items()) {
      std::string reason;
      bool ok = true;
      if (k == "object") {
        ok = codec::Decode(v, paths[i], reason);
        hasObject = true;
      } else if (k == "component") {
        ok = codec::Decode(v, bindings[i].component, reason);
        hasComponent = true;
      } else if (k == "method") {
        ok = codec::Decode(v, bindings[i].method, reason);
        hasMethod = true;
      } else if (k == "arg") {
        ok = codec::Decode(v, bindings[i].arg, reason);
      } else {
        Fail(itemKey + "." + k, "unknown key");
        return;
      }
      if (!ok) {
        Fail(itemKey + "." + k, reason);
        return;
      }
    }
    const char* missing = !hasObject      ? "object"
                          : !hasComponent ? "component"
                          : !hasMethod    ? "method"
                                          : nullptr;
    if (missing) {
      Fail(itemKey, std::string("missing \"") + missing + "\"");
      return;
    }
  }
  // An empty list names no objects and is accepted without a scene.
  if (!bindings.empty() && !context_.pending) {
    Fail(name, "references need a scene");
    return;
  }
  // Moved in before the loop takes addresses, since the slots must lie in the event's own list.
  // Changing that list before the entries are resolved could leave them dangling.
  event.Bindings() = std::move(bindings);
  for (size_t i = 0; i < paths.size(); ++i) {
    PendingRef p;
    p.slot = &event.Bindings()[i].target.HandleSlot();
    // The path names a game object in every binding; the component is kept by name in the binding
    // itself.
    p.wantsObject = true;
    p.path = std::move(paths[i]);
    p.event = &event;
    p.bindingIndex = i;
    p.where = Where(context_.file, objectPath_, KeyPath(std::string(name) + "[" + std::to_string(i) + "]"));
    context_.pending->push_back(std::move(p));
  }
}

void JsonFieldReader::Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_object()) {
    Fail(name, std::string("expected an object, got ") + KindName(*j));
    return;
  }
  // Prefixes build up level by level: "light." with the member "shadow" gives "light.shadow.", so
  // errors deep inside still show the full key.
  const std::string prefix = KeyPath(name) + ".";
  // The child shares the context, so its ignored values and pending references land in the same
  // lists as the parent's. It tracks its own claims, hence its own check for unknown keys.
  JsonFieldReader child(*j, context_, objectPath_, prefix);
  reflect(child);
  child.CheckUnknownKeys({});
  // The child's message already holds the file and the full key path, so it is taken over
  // unchanged.
  if (child.Failed()) error_ = child.Error();
}

void JsonFieldReader::List(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
  std::string_view name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, std::string("expected an array of objects, got ") + KindName(*j));
    return;
  }
  // One resize before any element is read, because references inside the elements queue the
  // addresses of their slots.
  resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    const json& item = (*j)[i];
    if (!item.is_object()) {
      // Lenient: the element keeps its defaults.
      Fail(itemKey, std::string("expected an object, got ") + KindName(item));
      if (Failed()) return;
      continue;
    }
    const std::string prefix = KeyPath(itemKey) + ".";
    JsonFieldReader child(item, context_, objectPath_, prefix);
    element(i, child);
    child.CheckUnknownKeys({});
    // A child only fails in strict mode, and its error then ends the whole list.
    if (child.Failed()) {
      error_ = child.Error();
      return;
    }
  }
}

}  // namespace engine
