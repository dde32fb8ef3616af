/*
 * Turns JSON text or CBOR bytes into a JsonDocument, then copies members of its objects into
 * reflected fields. A caller parses first, may check the version, then calls Read, which runs the
 * reflect callback over one reader and afterwards looks for keys that no field claimed. Each
 * visited field looks its value up through Find, which claims the member, and a codec decodes it;
 * structs and list entries get a child reader that shares the context. Strict contexts stop at the
 * first error, while lenient ones note the bad value and go on. References are only queued in the
 * context's pending list, as slots to fill later.
 */
#include "engine/data/JsonFieldReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/EditorEvent.h"
#include "engine/data/JsonCodecs.h"
#include "engine/data/NearestKey.h"
#include "engine/platform/Files.h"

namespace engine {

using nlohmann::json;  // the CBOR reader only

namespace {

// Feeds a CBOR reader's events to the document builder, refusing nesting deeper than
// kMaxJsonDepth before it is built (copying or destroying a deep value would recurse once per
// level).
class CborToDocument final {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit CborToDocument(JsonDocumentBuilder& builder) : builder_(builder) {}

  // The library calls one handler per CBOR item and stops as soon as one returns false. Each
  // handler that returns false sets error_ first, so ParseCbor has a reason to show.
  bool null() {
    builder_.Null();
    return true;
  }
  bool boolean(bool v) {
    builder_.Boolean(v);
    return true;
  }
  bool number_integer(number_integer_t v) {
    builder_.Integer(v);
    return true;
  }
  bool number_unsigned(number_unsigned_t v) {
    builder_.Unsigned(v);
    return true;
  }
  // The second argument is the number's source text, which a binary format does not have.
  bool number_float(number_float_t v, const string_t&) {
    builder_.Float(v);
    return true;
  }
  bool string(string_t& v) {
    // CBOR strings need not be UTF-8; text read from JSON always is.
    if (!IsUtf8(v)) {
      error_ = "not valid JSON: a string is not UTF-8";
      return false;
    }
    builder_.String(v);
    return true;
  }
  bool binary(binary_t&) {
    error_ = "not valid save data: binary values are not read";
    return false;
  }
  // The announced member count is not used: a CBOR container of indefinite length has none, and
  // end_object closes both kinds.
  bool start_object(std::size_t) { return Opened(builder_.OpenObject()); }
  bool key(string_t& k) {
    if (!IsUtf8(k)) {
      error_ = "not valid JSON: a key is not UTF-8";
      return false;
    }
    builder_.Key(k);
    return true;
  }
  bool end_object() {
    builder_.Close();
    return true;
  }
  bool start_array(std::size_t) { return Opened(builder_.OpenArray()); }
  bool end_array() {
    builder_.Close();
    return true;
  }
  // Called by the library for malformed or truncated bytes. Searching backwards from position 0
  // matches the tag only at the very start of the message.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.110] parse error at byte 3: ..." reads better without the tag.
    if (const size_t close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error_ = "not valid JSON: " + what;
    return false;
  }

  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  bool Opened(bool opened) {
    if (!opened) error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return opened;
  }

  // Held by reference: the builder must outlive this object, as it does in ParseCbor, where it is
  // declared first.
  JsonDocumentBuilder& builder_;
  std::string error_;
};

}  // namespace

bool JsonFieldReader::Parse(std::string_view text, std::string_view file, JsonDocument& out,
                            std::string& error) {
  // The size is checked before any parsing, so an oversized text costs nothing. A text of exactly
  // kMaxJsonBytes still passes.
  if (text.size() > kMaxJsonBytes) {
    error = Where(file, "", "") + ": larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return false;
  }
  // The parser's reason is sorted by its first word: one that begins with "nested" is shown as it
  // is, any other gets "not valid JSON: " in front. Rewording the parser's depth message would
  // change which branch it takes.
  std::string reason;
  if (out.Parse(text, kMaxJsonDepth, reason)) return true;
  // A depth refusal is its own fault; everything else the text's syntax.
  error =
      Where(file, "", "") + ": " + (reason.rfind("nested", 0) == 0 ? reason : "not valid JSON: " + reason);
  return false;
}

bool JsonFieldReader::ParseCbor(std::string_view bytes, std::string_view file, JsonDocument& out,
                                std::string& error) {
  if (bytes.size() > kMaxJsonBytes) {
    error = Where(file, "", "") + ": larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return false;
  }
  JsonDocumentBuilder builder(out, kMaxJsonDepth);
  CborToDocument events(builder);
  // One value from the start; trailing bytes are not part of it.
  if (!json::sax_parse(bytes.begin(), bytes.end(), &events, json::input_format_t::cbor, /*strict=*/false)) {
    // The builder may have filled part of the document before the fault, so it is replaced by an
    // empty one and the caller does not see half a value.
    out = JsonDocument();
    error = Where(file, "", "") + ": " + events.Error();
    return false;
  }
  // Reached only once the whole value has arrived; the failure path above does not finish the
  // builder.
  builder.Finish();
  return true;
}

bool JsonFieldReader::ParseFile(const std::string& path, JsonDocument& out, std::string& error) {
  // The limit is handed to the file read as well as checked in Parse. When the read fails, its
  // error text is passed on unchanged.
  std::optional<std::string> text = Files::ReadAll(path, error, kMaxJsonBytes);
  if (!text) return false;
  return Parse(*text, path, out, error);
}

// Checks in order that the root is an object, that "version" exists, that it is a number and that
// it equals kDataVersion. Each later step relies on the one before it.
bool JsonFieldReader::CheckVersion(const JsonValue& root, std::string_view file, std::string& error) {
  if (!root.IsObject()) {
    error = Where(file, "", "") + ": expected a JSON object, got " + KindName(root);
    return false;
  }
  const JsonValue* it = root.Find("version");
  if (!it) {
    error = Where(file, "", "version") + ": missing (this build reads version " +
            std::to_string(kDataVersion) + ")";
    return false;
  }
  if (!it->IsNumber()) {
    error = Where(file, "", "version") + ": expected a number, got " + KindName(*it);
    return false;
  }
  // Compared as doubles, so that 1 and 1.0 both match version 1, while 1.5 is refused instead of
  // being cut down to 1.
  if (it->AsDouble() != static_cast<double>(kDataVersion)) {
    error = Where(file, "", "version") + ": unsupported version " + it->Dump() +
            " (this build reads version " + std::to_string(kDataVersion) + ")";
    return false;
  }
  return true;
}

// Skipping empty parts avoids stray separators: file "a.json", no object path and key "version"
// give "a.json: version", and a file alone gives just "a.json". Callers add ": " and the reason.
std::string JsonFieldReader::Where(std::string_view file, std::string_view objectPath, std::string_view key) {
  std::string out;
  for (std::string_view part : {file, objectPath, key}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ": ";
    out += part;
  }
  return out;
}

const char* JsonFieldReader::KindName(const JsonValue& value) { return codec::KindName(value); }

// Runs one complete pass: visit the fields, then check for leftovers, then report. The object test
// is an error in lenient mode too, since there are no members to fall back on. Fields read before
// a strict failure keep their new values, so a caller must not take a failed target as unchanged.
bool JsonFieldReader::Read(const JsonValue& object, const ReflectFn& reflect, JsonReadContext& context,
                           std::string_view objectPath, std::string_view keyPrefix,
                           std::initializer_list<std::string_view> reserved, std::string& error) {
  if (!object.IsObject()) {
    // The prefix ends in a dot, which is dropped when the object itself is at fault: "CheckPoint."
    // is reported as "CheckPoint".
    error =
        Where(context.file, objectPath, keyPrefix.empty() ? "" : keyPrefix.substr(0, keyPrefix.size() - 1)) +
        ": expected an object, got " + KindName(object);
    return false;
  }
  JsonFieldReader reader(object, context, objectPath, keyPrefix);
  reflect(reader);
  // Must follow reflect: until the fields have been visited no member is claimed, and every key
  // that is not reserved would count as unknown.
  reader.CheckUnknownKeys(reserved);
  if (reader.Failed()) {
    error = reader.Error();
    return false;
  }
  return true;
}

// The object, the context and both string views are borrowed, and members_ is a view of the
// object's members, so the document must stay alive and unchanged while the reader is in use.
JsonFieldReader::JsonFieldReader(const JsonValue& object, JsonReadContext& context,
                                 std::string_view objectPath, std::string_view keyPrefix)
    : object_(object),
      context_(context),
      objectPath_(objectPath),
      keyPrefix_(keyPrefix),
      members_(object.Members()) {
  // One 64-bit word covers indices 0 to 63. From 65 members on, the vector holds a flag per member
  // instead, and its being non-empty is what tells the other methods which store to use.
  if (members_.size() > 64) claimedBeyond_.resize(members_.size());
}

JsonFieldReader::~JsonFieldReader() = default;

// Joins without adding a dot, because the prefix brings its own: "CheckPoint." and "speed" give
// "CheckPoint.speed".
std::string JsonFieldReader::KeyPath(std::string_view key) const {
  std::string path(keyPrefix_);
  path += key;
  return path;
}

// In strict mode this sets the error that ends the read. In lenient mode Failed() stays false, so
// callers carry on, and the reason is dropped if the context has no ignored list.
void JsonFieldReader::Fail(std::string_view key, std::string_view reason) {
  if (context_.strict) {
    HardFail(key, reason);
  } else if (context_.ignored) {
    context_.ignored->push_back(KeyPath(key) + ": " + std::string(reason));
  }
}

void JsonFieldReader::HardFail(std::string_view key, std::string_view reason) {
  // The first error wins; later ones are often only its consequences.
  if (!error_.empty()) return;
  error_ = Where(context_.file, objectPath_, KeyPath(key)) + ": " + std::string(reason);
}

// A linear scan that claims the first member with this key and returns a pointer into the
// document.
const JsonValue* JsonFieldReader::Member(std::string_view key) {
  // A component's or an entry's object has a handful of members: a scan of their keys is all a
  // reflected field needs, most of which the file does not set.
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].key != key) continue;
    // For up to 64 members, reading those at index 0 and 2 sets bits 1 and 4, so claimedBits_ is 5
    // and index 1 is still seen as unclaimed.
    if (claimedBeyond_.empty())
      claimedBits_ |= uint64_t{1} << i;
    else
      claimedBeyond_[i] = true;
    return &members_[i].value;
  }
  return nullptr;
}

// The single way from a field to its value. Null means that the field must keep what it has: the
// key is absent, an error is already recorded, or the number was not finite. Since it returns null
// after an error, the remaining fields of a strict read do nothing.
const JsonValue* JsonFieldReader::Find(const FieldKey& key, std::string_view& name) {
  if (Failed() || !object_.IsObject()) return nullptr;
  // Only the main name is kept, not the aliases, so suggestions for a mistyped key offer current
  // names. Names past kAskedKept are read normally but not suggested.
  if (askedCount_ < kAskedKept) asked_[askedCount_++] = key.name;
  // The key and every alias present are claimed, also those a present key shadows.
  const JsonValue* found = Member(key.name);
  if (found) name = key.name;
  // The loop does not stop at a match. An alias left unclaimed beside the main key would otherwise
  // be reported as unknown. Among several aliases the first one listed in the key supplies the
  // value.
  for (std::string_view alias : key.aliases) {
    const JsonValue* member = Member(alias);
    if (member && !found) {
      name = alias;
      found = member;
    }
  }
  // Tests only the value itself; numbers inside an array or object are left to the codec.
  if (found && found->IsNonFinite()) {
    Fail(name, "not a finite number");
    return nullptr;
  }
  return found;
}

void JsonFieldReader::CheckUnknownKeys(std::initializer_list<std::string_view> reserved) {
  // An earlier error hides this check, because fields skipped after it never claimed their keys
  // and would be reported wrongly.
  if (Failed() || !context_.strict || !object_.IsObject()) return;
  for (size_t i = 0; i < members_.size(); ++i) {
    const bool claimed =
        claimedBeyond_.empty() ? (claimedBits_ & (uint64_t{1} << i)) != 0 : claimedBeyond_[i];
    if (claimed) continue;
    if (std::find(reserved.begin(), reserved.end(), members_[i].key) != reserved.end()) continue;
    // Built only when an unknown key is found, so a good file does not pay for it.
    std::vector<std::string_view> known(asked_.begin(), asked_.begin() + static_cast<std::ptrdiff_t>(askedCount_));
    known.insert(known.end(), reserved.begin(), reserved.end());
    HardFail(members_[i].key, "unknown key" + DidYouMean(members_[i].key, known));
    // One unknown key is enough, as HardFail keeps only the first error.
    return;
  }
}

// Decoding goes into a copy, so a value that fails halfway leaves the field as it was. The copy
// starts from the current value rather than a blank one, so whatever the codec does not write
// keeps its present content.
template <class T>
void JsonFieldReader::ReadValue(const FieldKey& key, T& value) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  T read = value;
  std::string reason;
  if (codec::Decode(*j, read, reason)) {
    value = std::move(read);
  } else {
    Fail(name, reason);
  }
}

// The overloads that only call ReadValue differ just in type, which selects the codec::Decode
// overload.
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
// The strict path treats the list as a whole, like the other value lists.
void JsonFieldReader::Field(const FieldKey& key, std::vector<std::string>& value) {
  if (context_.strict) return ReadValue(key, value);
  // Lenient (save records): an entry that is no string (a null) reads as "", so one bad entry
  // does not cost the rest of the list.
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (!j->IsArray()) return Fail(name, std::string("expected an array, got ") + codec::KindName(*j));
  // The list takes the length of the array, so entries keep their positions: ["a", null, "b"]
  // becomes "a", "", "b". The bad entries are not added to the ignored list.
  std::vector<std::string> read(j->Size());
  for (size_t i = 0; i < j->Size(); ++i)
    if ((*j)[i].IsString()) read[i] = (*j)[i].AsStdString();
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
  const JsonValue* j = Find(key, name);
  std::string reason;
  if (j && !codec::Decode(*j, value, reason)) Fail(name, reason);
}

void JsonFieldReader::Field(const FieldKey& key, AssetField asset) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  std::string reason;
  if (j && !codec::Decode(*j, asset, reason)) Fail(name, reason);
}

// The current size is not needed for reading, as the array in the file sets the length. The list
// is resized before its elements are decoded, so a strict failure can leave it partly filled.
void JsonFieldReader::AssetList(const FieldKey& key, size_t /*size*/,
                                const std::function<void(size_t)>& resize,
                                const std::function<AssetField(size_t)>& element) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (!j->IsArray()) {
    Fail(name, std::string("expected an array of assets, got ") + KindName(*j));
    return;
  }
  resize(j->Size());
  for (size_t i = 0; i < j->Size(); ++i) {
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    std::string reason;
    if (!codec::Decode((*j)[i], element(i), reason)) {
      Fail(itemKey, reason);
      // Failed() is true only in strict mode here. A lenient read moves on to the next element.
      if (Failed()) return;
    }
  }
}

// {"object": "Path"} or {"object": "Path", "component": "Type"}; null (or "object": null) is none.
bool JsonFieldReader::ReadRef(const JsonValue& j, std::string_view key, const RefField& ref,
                              std::string& reason) {
  // Returns false with a reason that does not name the key; the callers add it through Fail. On
  // success the handle is empty, and if a path was given a PendingRef has been queued to fill it.
  if (j.IsNull()) {
    ref.handle = {};
    return true;
  }
  if (!j.IsObject()) {
    reason = std::string("expected {\"object\": \"Path\"} or null, got ") + KindName(j);
    return false;
  }
  std::string path, component;
  bool hasPath = false;
  for (const auto& [k, v] : j.Members()) {
    if (k == "object") {
      // A null object leaves hasPath false, which later reads as no reference unless a component
      // was named as well.
      if (v.IsNull()) continue;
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
      static constexpr std::string_view kKeys[] = {"object", "component"};
      reason = "unknown key \"" + std::string(k) + "\"" + DidYouMean(k, kKeys);
      return false;
    }
  }
  // Without a path, {} and {"object": null} both clear the handle, but {"component": "Type"} is
  // refused because there is no object to look on.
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
  // Tested after the cases without a path, so an empty reference can be read outside a scene while
  // one with a path cannot.
  if (!context_.pending) {
    reason = "references need a scene";
    return false;
  }
  // Cleared now so that the old target does not linger until the queued reference is resolved.
  ref.handle = {};
  PendingRef p;
  // The address of the handle itself is stored: the object that holds it must not move or be
  // destroyed before the pending list is worked through.
  p.slot = &ref.handle;
  p.wantsObject = ref.wantsObject;
  p.accepts = ref.accepts;
  p.path = std::move(path);
  p.component = std::move(component);
  // Composed now, because the views it is made from may be gone by the time the reference is
  // resolved.
  p.where = Where(context_.file, objectPath_, KeyPath(key));
  context_.pending->push_back(std::move(p));
  return true;
}

void JsonFieldReader::Field(const FieldKey& key, RefField ref) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  std::string reason;
  if (!ReadRef(*j, name, ref, reason)) Fail(name, reason);
}

void JsonFieldReader::RefList(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                              const std::function<RefField(size_t)>& element) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (!j->IsArray()) {
    Fail(name, std::string("expected an array of references, got ") + KindName(*j));
    return;
  }
  // Resized once, before any element is read, because ReadRef records the address of each handle.
  // A later resize could move the handles away from the recorded slots.
  resize(j->Size());
  for (size_t i = 0; i < j->Size(); ++i) {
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
  // The whole list is built aside and handed over at the end, so in either mode one bad binding
  // leaves the event's present bindings as they were.
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (j->IsNull()) {
    event.Bindings().clear();
    return;
  }
  if (!j->IsArray()) {
    Fail(name, std::string("expected a list of bindings, got ") + KindName(*j));
    return;
  }
  // Paths are kept in a parallel list under the same index, as a binding has a handle slot for its
  // target and not the path text.
  std::vector<EventBinding> bindings(j->Size());
  std::vector<std::string> paths(j->Size());
  for (size_t i = 0; i < j->Size(); ++i) {
    const JsonValue& b = (*j)[i];
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    if (!b.IsObject()) {
      Fail(itemKey, std::string("expected a binding object, got ") + KindName(b));
      return;
    }
    // These flags record that a key was present, so an empty string still counts as given. "arg"
    // has no flag because it may be left out.
    bool hasObject = false, hasComponent = false, hasMethod = false;
    for (const auto& [k, v] : b.Members()) {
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
        static constexpr std::string_view kKeys[] = {"object", "component", "method", "arg"};
        Fail(itemKey + "." + std::string(k), "unknown key" + DidYouMean(k, kKeys));
        return;
      }
      if (!ok) {
        Fail(itemKey + "." + std::string(k), reason);
        return;
      }
    }
    // Names the first absent key in this order, so {"method": "Name"} is reported as missing
    // "object".
    const char* missing = !hasObject      ? "object"
                          : !hasComponent ? "component"
                          : !hasMethod    ? "method"
                                          : nullptr;
    if (missing) {
      Fail(itemKey, std::string("missing \"") + missing + "\"");
      return;
    }
  }
  // An empty array needs no references and is accepted without a scene; it simply clears the
  // event.
  if (!bindings.empty() && !context_.pending) {
    Fail(name, "references need a scene");
    return;
  }
  event.Bindings() = std::move(bindings);
  for (size_t i = 0; i < paths.size(); ++i) {
    PendingRef p;
    // Taken only after the move, from the event's own list. That list must not be resized until
    // the references are resolved, or the slots would dangle.
    p.slot = &event.Bindings()[i].target.HandleSlot();
    // Only the object is asked for here. The component's name stays in the binding, which event
    // and bindingIndex lead back to.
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
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (!j->IsObject()) {
    Fail(name, std::string("expected an object, got ") + KindName(*j));
    return;
  }
  // With prefix "CheckPoint." and key "spawn" this is "CheckPoint.spawn.", so the child reports
  // "CheckPoint.spawn.x". It needs a named string that is declared before the child, which only
  // views it.
  const std::string prefix = KeyPath(name) + ".";
  JsonFieldReader child(*j, context_, objectPath_, prefix);
  reflect(child);
  // The caller's reserved keys apply to the outermost object only, so a nested one has none.
  child.CheckUnknownKeys({});
  // Copied as it is: the child's error already carries the file, object path and full key.
  if (child.Failed()) error_ = child.Error();
}

void JsonFieldReader::List(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
  std::string_view name;
  const JsonValue* j = Find(key, name);
  if (!j) return;
  if (!j->IsArray()) {
    Fail(name, std::string("expected an array of objects, got ") + KindName(*j));
    return;
  }
  // Existing elements are not cleared here; what they hold before reading is up to the resize
  // callback. An empty array resizes the list to 0.
  resize(j->Size());
  for (size_t i = 0; i < j->Size(); ++i) {
    const std::string itemKey = std::string(name) + "[" + std::to_string(i) + "]";
    const JsonValue& item = (*j)[i];
    if (!item.IsObject()) {
      // Lenient: the element keeps its defaults.
      Fail(itemKey, std::string("expected an object, got ") + KindName(item));
      if (Failed()) return;
      continue;
    }
    // The index becomes part of the prefix: entry 2 of "waves" gives "waves[2].", and a key inside
    // it is reported as "waves[2].count".
    const std::string prefix = KeyPath(itemKey) + ".";
    JsonFieldReader child(item, context_, objectPath_, prefix);
    element(i, child);
    child.CheckUnknownKeys({});
    // A child can fail only in strict mode; in lenient mode it has already added its bad values to
    // the shared ignored list.
    if (child.Failed()) {
      error_ = child.Error();
      return;
    }
  }
}

}  // namespace engine
