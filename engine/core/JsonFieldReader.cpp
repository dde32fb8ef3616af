#include "engine/core/JsonFieldReader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Assets.h"
#include "engine/core/EditorEvent.h"
#include "engine/core/Files.h"

namespace engine {

using nlohmann::json;

namespace {

bool ToDouble(const json& j, double& out, std::string& reason) {
  if (JsonFieldReader::IsNonFiniteMarker(j)) {
    reason = "not a finite number";
    return false;
  }
  if (!j.is_number()) {
    reason = std::string("expected a number, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  const double d = j.get<double>();
  if (!std::isfinite(d)) {
    reason = "not a finite number";
    return false;
  }
  out = d;
  return true;
}

bool ToFloat(const json& j, float& out, std::string& reason) {
  double d = 0;
  if (!ToDouble(j, d, reason)) return false;
  // Converting a double beyond the float range is undefined, and an infinity would slip through.
  // The shortest text of the largest float (3.4028235e38) reads as a double just above it; every
  // double up to half a float step past it rounds to the largest float, so it is taken as that.
  constexpr double kLargest = static_cast<double>(FLT_MAX);
  constexpr double kRoundsToLargest = kLargest + 0x1p103;
  const double magnitude = std::fabs(d);
  if (magnitude >= kRoundsToLargest) {
    reason = "too large for a float";
    return false;
  }
  out = magnitude > kLargest ? std::copysign(FLT_MAX, static_cast<float>(d > 0 ? 1 : -1))
                             : static_cast<float>(d);
  return true;
}

// An integral JSON number within [lo, hi]; 3.0 counts as integral, 3.5 does not.
bool ToInteger(const json& j, int64_t lo, int64_t hi, int64_t& out, std::string& reason) {
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(hi)) {
      reason = "out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
      return false;
    }
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i < lo || i > hi) {
      reason = "out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
      return false;
    }
    out = i;
    return true;
  }
  double d = 0;
  if (!ToDouble(j, d, reason)) {
    if (j.is_number()) return false;
    reason = std::string("expected an integer, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  if (std::floor(d) != d) {
    reason = "expected an integer, got " + j.dump();
    return false;
  }
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
    reason = "out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
    return false;
  }
  out = static_cast<int64_t>(d);
  return true;
}

bool ToInt32(const json& j, int32_t& out, std::string& reason) {
  int64_t v = 0;
  if (!ToInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v, reason))
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool ToUInt32(const json& j, uint32_t& out, std::string& reason) {
  int64_t v = 0;
  if (!ToInteger(j, 0, std::numeric_limits<uint32_t>::max(), v, reason)) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

bool ToBool(const json& j, bool& out, std::string& reason) {
  if (!j.is_boolean()) {
    reason = std::string("expected true or false, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool ToString(const json& j, std::string& out, std::string& reason) {
  if (!j.is_string()) {
    reason = std::string("expected a string, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// Fills `out[0..n)` from [a, b, ...] (at least `minCount` numbers) or from {"x": a, ...} with the
// component names given; components an object leaves out keep their values.
bool ToFloats(const json& j, float* out, const char* const* names, size_t n, size_t minCount,
              std::string& reason) {
  float tmp[4];
  std::copy(out, out + n, tmp);
  const std::string expected = std::to_string(minCount) + (minCount == n ? "" : " to " + std::to_string(n));
  if (j.is_array()) {
    if (j.size() < minCount || j.size() > n) {
      reason = "expected " + expected + " numbers, got " + std::to_string(j.size());
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      if (!ToFloat(j[i], tmp[i], reason)) {
        reason = "[" + std::to_string(i) + "]: " + reason;
        return false;
      }
    }
  } else if (j.is_object() && !JsonFieldReader::IsNonFiniteMarker(j)) {
    for (const auto& [k, v] : j.items()) {
      size_t i = 0;
      while (i < n && k != names[i]) ++i;
      if (i == n) {
        reason = "unknown component \"" + k + "\"";
        return false;
      }
      if (!ToFloat(v, tmp[i], reason)) {
        reason = k + ": " + reason;
        return false;
      }
    }
  } else {
    reason =
        "expected an array of " + expected + " numbers or an object, got " + JsonFieldReader::KindName(j);
    return false;
  }
  std::copy(tmp, tmp + n, out);
  return true;
}

constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

bool ToVec2(const json& j, Vec2& v, std::string& reason) {
  float f[2] = {v.x, v.y};
  if (!ToFloats(j, f, kXyzw, 2, 2, reason)) return false;
  v = {f[0], f[1]};
  return true;
}

bool ToVec3(const json& j, Vec3& v, std::string& reason) {
  float f[3] = {v.x, v.y, v.z};
  if (!ToFloats(j, f, kXyzw, 3, 3, reason)) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

bool ToVec4(const json& j, Vec4& v, std::string& reason) {
  float f[4] = {v.x, v.y, v.z, v.w};
  if (!ToFloats(j, f, kXyzw, 4, 4, reason)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// A rotation: a number is degrees about z (the one axis a 2D designer turns), else x, y, z, w.
bool ToQuat(const json& j, Quat& q, std::string& reason) {
  if (j.is_number()) {
    float degrees = 0;
    if (!ToFloat(j, degrees, reason)) return false;
    q = Quat::FromZ(degrees);
    return true;
  }
  float f[4] = {q.x, q.y, q.z, q.w};
  if (!ToFloats(j, f, kXyzw, 4, 4, reason)) {
    if (!j.is_array() && !j.is_object())
      reason =
          std::string("expected degrees, [x, y, z, w] or an object, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  q = {f[0], f[1], f[2], f[3]};
  return true;
}

// [r, g, b] keeps alpha.
bool ToColor(const json& j, Color& c, std::string& reason) {
  float f[4] = {c.r, c.g, c.b, c.a};
  if (!ToFloats(j, f, kRgba, 4, 3, reason)) return false;
  c = {f[0], f[1], f[2], f[3]};
  return true;
}

// A tangent may be infinite (a stepped key); JSON has no infinity, so it is spelled as text.
bool ToTangent(const json& j, float& out, std::string& reason) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "Infinity" || s == "inf") {
      out = std::numeric_limits<float>::infinity();
      return true;
    }
    if (s == "-Infinity" || s == "-inf") {
      out = -std::numeric_limits<float>::infinity();
      return true;
    }
    reason = "expected a number, \"Infinity\" or \"-Infinity\", got \"" + s + "\"";
    return false;
  }
  return ToFloat(j, out, reason);
}

bool ToKeyframe(const json& j, Keyframe& k, std::string& reason) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) {
      reason = "expected [time, value] or [time, value, inTangent, outTangent], got " +
               std::to_string(j.size()) + " numbers";
      return false;
    }
    if (!ToFloat(j[0], k.time, reason) || !ToFloat(j[1], k.value, reason)) return false;
    if (j.size() == 4 && (!ToTangent(j[2], k.inTangent, reason) || !ToTangent(j[3], k.outTangent, reason)))
      return false;
    return true;
  }
  if (!j.is_object()) {
    reason = std::string("expected a keyframe array or object, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  bool hasTime = false, hasValue = false;
  for (const auto& [key, v] : j.items()) {
    bool ok = true;
    if (key == "time") {
      ok = ToFloat(v, k.time, reason);
      hasTime = true;
    } else if (key == "value") {
      ok = ToFloat(v, k.value, reason);
      hasValue = true;
    } else if (key == "inTangent") {
      ok = ToTangent(v, k.inTangent, reason);
    } else if (key == "outTangent") {
      ok = ToTangent(v, k.outTangent, reason);
    } else {
      reason = "unknown key \"" + key + "\"";
      return false;
    }
    if (!ok) {
      reason = key + ": " + reason;
      return false;
    }
  }
  if (!hasTime || !hasValue) {
    reason = hasTime ? "missing \"value\"" : "missing \"time\"";
    return false;
  }
  return true;
}

// {"keys": [...]} or the list of keys itself; each key [t, v, in, out] or {"time": ..}.
bool ToCurve(const json& j, FloatCurve& curve, std::string& reason) {
  const json* keys = &j;
  if (j.is_object()) {
    for (const auto& [key, v] : j.items()) {
      if (key != "keys") {
        reason = "unknown key \"" + key + "\"";
        return false;
      }
    }
    auto it = j.find("keys");
    if (it == j.end()) {
      reason = "missing \"keys\"";
      return false;
    }
    keys = &*it;
  }
  if (!keys->is_array()) {
    reason =
        std::string("expected {\"keys\": [...]} or a list of keys, got ") + JsonFieldReader::KindName(*keys);
    return false;
  }
  std::vector<Keyframe> out(keys->size());
  for (size_t i = 0; i < keys->size(); ++i) {
    if (!ToKeyframe((*keys)[i], out[i], reason)) {
      reason = "keys[" + std::to_string(i) + "]: " + reason;
      return false;
    }
  }
  curve.SetKeys(std::move(out));
  return true;
}

template <class T, class Convert>
bool ToList(const json& j, std::vector<T>& out, Convert convert, std::string& reason) {
  if (!j.is_array()) {
    reason = std::string("expected an array, got ") + JsonFieldReader::KindName(j);
    return false;
  }
  std::vector<T> tmp(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!convert(j[i], tmp[i], reason)) {
      reason = "[" + std::to_string(i) + "]: " + reason;
      return false;
    }
  }
  out = std::move(tmp);
  return true;
}

bool ToBindValue(const json& j, BindValue& out, std::string& reason) {
  if (JsonFieldReader::IsNonFiniteMarker(j)) {
    reason = "not a finite number";
    return false;
  }
  switch (j.type()) {
    case json::value_t::null:
      out = std::monostate{};
      return true;
    case json::value_t::boolean:
      out = j.get<bool>();
      return true;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: {
      int32_t i = 0;
      if (!ToInt32(j, i, reason)) return false;
      out = i;
      return true;
    }
    case json::value_t::number_float: {
      float f = 0;
      if (!ToFloat(j, f, reason)) return false;
      out = f;
      return true;
    }
    case json::value_t::string:
      out = j.get<std::string>();
      return true;
    case json::value_t::array:
    case json::value_t::object: {
      Vec2 v;
      if (!ToVec2(j, v, reason)) return false;
      out = v;
      return true;
    }
    default:
      reason = std::string("an argument cannot be ") + JsonFieldReader::KindName(j);
      return false;
  }
}

}  // namespace

namespace {

// The parser stops at a number beyond the double range (1e999) with no word of where it was. Such
// a number is replaced by this marker object before parsing, so that the field reading it reports
// "not a finite number" with its file, object and key like any other bad value.
constexpr const char* kNonFiniteKey = "\x01non-finite number";

bool IsNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool IsNumberChar(char c) { return IsNumberStart(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

bool Overflows(std::string_view token) {
  const std::string copy(token);
  return std::isinf(std::strtod(copy.c_str(), nullptr));
}

}  // namespace

bool JsonFieldReader::IsNonFiniteMarker(const json& value) {
  return value.is_object() && value.size() == 1 && value.contains(kNonFiniteKey);
}

bool JsonFieldReader::Parse(std::string_view text, std::string_view file, json& out, std::string& error) {
  if (text.size() > kMaxJsonBytes) {
    error = Where(file, "", "") + ": larger than " + std::to_string(kMaxJsonBytes) + " bytes";
    return false;
  }
  // The parser itself copes with depth, but copying or printing a parsed value recurses once per
  // level; bounding it here keeps a hostile file from exhausting the stack.
  int depth = 0;
  bool inString = false, escaped = false;
  std::string rewritten;  // the text with overflowing numbers replaced, when there are any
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
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        error = Where(file, "", "") + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    } else if (IsNumberStart(c)) {
      size_t end = i + 1;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      const std::string_view token = text.substr(i, end - i);
      if (Overflows(token)) {
        rewritten.append(text.substr(copiedUpTo, i - copiedUpTo));
        rewritten += json{{kNonFiniteKey, std::string(token.substr(0, 40))}}.dump();
        copiedUpTo = end;
      }
      i = end - 1;
    }
  }
  if (copiedUpTo > 0) rewritten.append(text.substr(copiedUpTo));
  const std::string_view source = copiedUpTo > 0 ? std::string_view(rewritten) : text;
  try {
    out = json::parse(source.begin(), source.end());
  } catch (const json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
    if (const size_t close = what.find("] ");
        what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    error = Where(file, "", "") + ": not valid JSON: " + what;
    return false;
  }
  return true;
}

bool JsonFieldReader::ParseFile(const std::string& path, json& out, std::string& error) {
  std::optional<std::string> text = Files::ReadAll(path, error, kMaxJsonBytes);
  if (!text) return false;
  return Parse(*text, path, out, error);
}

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
  if (it->get<double>() != static_cast<double>(kDataVersion)) {
    error = Where(file, "", "version") + ": unsupported version " + it->dump() +
            " (this build reads version " + std::to_string(kDataVersion) + ")";
    return false;
  }
  return true;
}

std::string JsonFieldReader::Where(std::string_view file, std::string_view objectPath, std::string_view key) {
  std::string out;
  for (std::string_view part : {file, objectPath, key}) {
    if (part.empty()) continue;
    if (!out.empty()) out += ": ";
    out += part;
  }
  return out;
}

const char* JsonFieldReader::KindName(const json& value) {
  if (IsNonFiniteMarker(value)) return "a non-finite number";
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool JsonFieldReader::Read(const json& object, const ReflectFn& reflect, JsonReadContext& context,
                           std::string_view objectPath, std::string_view keyPrefix,
                           std::initializer_list<std::string_view> reserved, std::string& error) {
  if (!object.is_object()) {
    error =
        Where(context.file, objectPath, keyPrefix.empty() ? "" : keyPrefix.substr(0, keyPrefix.size() - 1)) +
        ": expected an object, got " + KindName(object);
    return false;
  }
  JsonFieldReader reader(object, context, std::string(objectPath), std::string(keyPrefix));
  reflect(reader);
  reader.CheckUnknownKeys(reserved);
  if (reader.Failed()) {
    error = reader.Error();
    return false;
  }
  return true;
}

JsonFieldReader::JsonFieldReader(const json& object, JsonReadContext& context, std::string objectPath,
                                 std::string keyPrefix)
    : object_(object),
      context_(context),
      objectPath_(std::move(objectPath)),
      keyPrefix_(std::move(keyPrefix)) {}

JsonFieldReader::~JsonFieldReader() = default;

std::string JsonFieldReader::KeyPath(std::string_view key) const { return keyPrefix_ + std::string(key); }

void JsonFieldReader::Fail(std::string_view key, std::string_view reason) {
  if (context_.strict) {
    HardFail(key, reason);
  } else if (context_.ignored) {
    context_.ignored->push_back(KeyPath(key) + ": " + std::string(reason));
  }
}

void JsonFieldReader::HardFail(std::string_view key, std::string_view reason) {
  if (!error_.empty()) return;
  error_ = Where(context_.file, objectPath_, KeyPath(key)) + ": " + std::string(reason);
}

const json* JsonFieldReader::Find(const FieldKey& key, std::string& name) {
  used_.emplace_back(key.name);
  for (std::string_view alias : key.aliases) used_.emplace_back(alias);
  if (Failed() || !object_.is_object()) return nullptr;
  const json* found = nullptr;
  if (auto it = object_.find(key.name); it != object_.end()) {
    name = key.name;
    found = &*it;
  }
  for (auto alias = key.aliases.begin(); !found && alias != key.aliases.end(); ++alias) {
    if (auto it = object_.find(*alias); it != object_.end()) {
      name = *alias;
      found = &*it;
    }
  }
  if (found && IsNonFiniteMarker(*found)) {
    Fail(name, "not a finite number");
    return nullptr;
  }
  return found;
}

void JsonFieldReader::CheckUnknownKeys(std::initializer_list<std::string_view> reserved) {
  if (Failed() || !context_.strict || !object_.is_object()) return;
  for (const auto& item : object_.items()) {
    const std::string& k = item.key();
    if (std::find(used_.begin(), used_.end(), k) != used_.end()) continue;
    if (std::find(reserved.begin(), reserved.end(), k) != reserved.end()) continue;
    HardFail(k, "unknown key");
    return;
  }
}

template <class T, class Convert>
void JsonFieldReader::ReadValue(const FieldKey& key, T& value, Convert convert) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  T tmp = value;
  std::string reason;
  if (convert(*j, tmp, reason)) {
    value = std::move(tmp);
  } else {
    Fail(name, reason);
  }
}

void JsonFieldReader::Field(const FieldKey& key, bool& value) { ReadValue(key, value, ToBool); }
void JsonFieldReader::Field(const FieldKey& key, int32_t& value) { ReadValue(key, value, ToInt32); }
void JsonFieldReader::Field(const FieldKey& key, uint32_t& value) { ReadValue(key, value, ToUInt32); }
void JsonFieldReader::Field(const FieldKey& key, float& value) { ReadValue(key, value, ToFloat); }
void JsonFieldReader::Field(const FieldKey& key, double& value) { ReadValue(key, value, ToDouble); }
void JsonFieldReader::Field(const FieldKey& key, std::string& value) { ReadValue(key, value, ToString); }
void JsonFieldReader::Field(const FieldKey& key, Vec2& value) { ReadValue(key, value, ToVec2); }
void JsonFieldReader::Field(const FieldKey& key, Vec3& value) { ReadValue(key, value, ToVec3); }
void JsonFieldReader::Field(const FieldKey& key, Vec4& value) { ReadValue(key, value, ToVec4); }
void JsonFieldReader::Field(const FieldKey& key, Quat& value) { ReadValue(key, value, ToQuat); }
void JsonFieldReader::Field(const FieldKey& key, Color& value) { ReadValue(key, value, ToColor); }
void JsonFieldReader::Field(const FieldKey& key, FloatCurve& value) { ReadValue(key, value, ToCurve); }

void JsonFieldReader::Field(const FieldKey& key, std::vector<std::string>& value) {
  ReadValue(key, value, [](const json& j, std::vector<std::string>& out, std::string& reason) {
    return ToList(j, out, ToString, reason);
  });
}
void JsonFieldReader::Field(const FieldKey& key, std::vector<float>& value) {
  ReadValue(key, value, [](const json& j, std::vector<float>& out, std::string& reason) {
    return ToList(j, out, ToFloat, reason);
  });
}
void JsonFieldReader::Field(const FieldKey& key, std::vector<int32_t>& value) {
  ReadValue(key, value, [](const json& j, std::vector<int32_t>& out, std::string& reason) {
    return ToList(j, out, ToInt32, reason);
  });
}
void JsonFieldReader::Field(const FieldKey& key, std::vector<Vec2>& value) {
  ReadValue(key, value, [](const json& j, std::vector<Vec2>& out, std::string& reason) {
    return ToList(j, out, ToVec2, reason);
  });
}
void JsonFieldReader::Field(const FieldKey& key, std::vector<Vec3>& value) {
  ReadValue(key, value, [](const json& j, std::vector<Vec3>& out, std::string& reason) {
    return ToList(j, out, ToVec3, reason);
  });
}

// {"object": "Path"} or {"object": "Path", "component": "Type"}; null (or "object": null) is none.
bool JsonFieldReader::ReadRef(const json& j, std::string_view key, const RefField& ref, std::string& reason) {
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
      if (v.is_null()) continue;
      if (!ToString(v, path, reason)) {
        reason = "object: " + reason;
        return false;
      }
      hasPath = true;
    } else if (k == "component") {
      if (!ToString(v, component, reason)) {
        reason = "component: " + reason;
        return false;
      }
    } else {
      reason = "unknown key \"" + k + "\"";
      return false;
    }
  }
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
  if (!context_.pending) {
    reason = "references need a scene";
    return false;
  }
  ref.handle = {};
  PendingRef p;
  p.slot = &ref.handle;
  p.wantsObject = ref.wantsObject;
  p.accepts = ref.accepts;
  p.path = std::move(path);
  p.component = std::move(component);
  p.where = Where(context_.file, objectPath_, KeyPath(key));
  context_.pending->push_back(std::move(p));
  return true;
}

void JsonFieldReader::Field(const FieldKey& key, RefField ref) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  std::string reason;
  if (!ReadRef(*j, name, ref, reason)) Fail(name, reason);
}

void JsonFieldReader::RefList(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                              const std::function<RefField(size_t)>& element) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, std::string("expected an array of references, got ") + KindName(*j));
    return;
  }
  resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string itemKey = name + "[" + std::to_string(i) + "]";
    std::string reason;
    if (!ReadRef((*j)[i], itemKey, element(i), reason)) {
      Fail(itemKey, reason);
      if (Failed()) return;
    }
  }
}

void JsonFieldReader::Field(const FieldKey& key, AssetField asset) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  const json* path = j;
  if (j->is_object()) {
    for (const auto& [k, v] : j->items()) {
      if (k != "asset") {
        Fail(name, "unknown key \"" + k + "\"");
        return;
      }
    }
    auto it = j->find("asset");
    if (it == j->end()) {
      Fail(name, "missing \"asset\"");
      return;
    }
    path = &*it;
  } else if (!j->is_null()) {
    Fail(name, std::string("expected {\"asset\": \"path\"} or null, got ") + KindName(*j));
    return;
  }
  if (path->is_null()) {
    asset.asset.reset();
    return;
  }
  if (!path->is_string()) {
    Fail(name, std::string("asset: expected a string, got ") + KindName(*path));
    return;
  }
  const std::string assetPath = path->get<std::string>();
  std::string loadError;
  std::shared_ptr<DataAsset> loaded = Assets::Load(assetPath, loadError);
  if (!loaded) {
    Fail(name, "asset \"" + assetPath + "\" could not be loaded (" + loadError + ")");
    return;
  }
  if (asset.accepts && !asset.accepts(loaded.get())) {
    Fail(name, "asset \"" + assetPath + "\" is a " + loaded->TypeName() + ", not the type this field holds");
    return;
  }
  asset.asset = std::move(loaded);
}

// [{"object": "Path", "component": "Type", "method": "Name", "arg": constant}, ...]; null is none.
void JsonFieldReader::Field(const FieldKey& key, EditorEventBase& event) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  if (j->is_null()) {
    event.Bindings().clear();
    return;
  }
  if (!j->is_array()) {
    Fail(name, std::string("expected a list of bindings, got ") + KindName(*j));
    return;
  }
  std::vector<EventBinding> bindings(j->size());
  std::vector<std::string> paths(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const json& b = (*j)[i];
    const std::string itemKey = name + "[" + std::to_string(i) + "]";
    if (!b.is_object()) {
      Fail(itemKey, std::string("expected a binding object, got ") + KindName(b));
      return;
    }
    bool hasObject = false, hasComponent = false, hasMethod = false;
    for (const auto& [k, v] : b.items()) {
      std::string reason;
      bool ok = true;
      if (k == "object") {
        ok = ToString(v, paths[i], reason);
        hasObject = true;
      } else if (k == "component") {
        ok = ToString(v, bindings[i].component, reason);
        hasComponent = true;
      } else if (k == "method") {
        ok = ToString(v, bindings[i].method, reason);
        hasMethod = true;
      } else if (k == "arg") {
        ok = ToBindValue(v, bindings[i].arg, reason);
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
  if (!bindings.empty() && !context_.pending) {
    Fail(name, "references need a scene");
    return;
  }
  event.Bindings() = std::move(bindings);
  for (size_t i = 0; i < paths.size(); ++i) {
    PendingRef p;
    p.slot = &event.Bindings()[i].target.HandleSlot();
    p.wantsObject = true;
    p.path = std::move(paths[i]);
    p.event = &event;
    p.bindingIndex = i;
    p.where = Where(context_.file, objectPath_, KeyPath(name + "[" + std::to_string(i) + "]"));
    context_.pending->push_back(std::move(p));
  }
}

void JsonFieldReader::Struct(const FieldKey& key, const std::function<void(FieldVisitor&)>& reflect) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_object()) {
    Fail(name, std::string("expected an object, got ") + KindName(*j));
    return;
  }
  JsonFieldReader child(*j, context_, objectPath_, KeyPath(name) + ".");
  reflect(child);
  child.CheckUnknownKeys({});
  if (child.Failed()) error_ = child.Error();
}

void JsonFieldReader::List(const FieldKey& key, size_t /*size*/, const std::function<void(size_t)>& resize,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
  std::string name;
  const json* j = Find(key, name);
  if (!j) return;
  if (!j->is_array()) {
    Fail(name, std::string("expected an array of objects, got ") + KindName(*j));
    return;
  }
  resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string itemKey = name + "[" + std::to_string(i) + "]";
    const json& item = (*j)[i];
    if (!item.is_object()) {
      // Lenient: the element keeps its defaults.
      Fail(itemKey, std::string("expected an object, got ") + KindName(item));
      if (Failed()) return;
      continue;
    }
    JsonFieldReader child(item, context_, objectPath_, KeyPath(itemKey) + ".");
    element(i, child);
    child.CheckUnknownKeys({});
    if (child.Failed()) {
      error_ = child.Error();
      return;
    }
  }
}

}  // namespace engine
