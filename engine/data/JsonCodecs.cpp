/*
 * Translates between JSON values and the types that reflected fields hold, through one overloaded
 * Decode and Encode pair per type. Decode checks the value's kind and range, works on local copies
 * and assigns the result last, so a failed read returns false with a reason and leaves the target
 * as it was. Composite types call the simpler overloads and prefix their reasons, which yields
 * messages such as "keys[2]: time: expected a number, got a string". Asset fields go further and
 * load the asset they name, which can bring control back here for that asset's own fields. Encode
 * writes forms that keep files readable, with WriteStyle choosing arrays or objects for vectors.
 */
#include "engine/data/JsonCodecs.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/data/Assets.h"
#include "engine/data/DataAsset.h"
#include "engine/data/LayerMask.h"
#include "engine/data/NearestKey.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TemplateRef.h"

namespace engine::codec {

// Returns string literals, so the result may be kept without copying. Callers wrap the text before
// it in std::string because two literals cannot be joined with +.
const char* KindName(const Json& value) {
  switch (value.GetKind()) {
    case Json::Kind::Null:
      return "null";
    case Json::Kind::Boolean:
      return "a boolean";
    case Json::Kind::Integer:
    case Json::Kind::Unsigned:
      return "a number";
    case Json::Kind::Float:
      return value.IsNonFinite() ? "a non-finite number" : "a number";
    case Json::Kind::String:
      return "a string";
    case Json::Kind::Array:
      return "an array";
    case Json::Kind::Object:
      return "an object";
  }
  return "an unsupported value";
}

namespace {

std::string OutOfRange(int64_t lo, int64_t hi) {
  return "out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + ")";
}

// An integral JSON number within [lo, hi]; 3.0 counts as integral, 3.5 does not.
bool DecodeInteger(const Json& j, int64_t lo, int64_t hi, int64_t& out, std::string& reason) {
  // Unsigned values are compared as unsigned first, since one above the int64 range would turn
  // negative in a cast. Only hi is tested, so callers must pass a lo of zero or less and a hi that
  // is not negative.
  if (j.IsUnsigned()) {
    const uint64_t u = j.AsUnsigned();
    if (u > static_cast<uint64_t>(hi)) {
      reason = OutOfRange(lo, hi);
      return false;
    }
    out = static_cast<int64_t>(u);
    return true;
  }
  if (j.IsIntegral()) {
    const int64_t i = j.AsInteger();
    if (i < lo || i > hi) {
      reason = OutOfRange(lo, hi);
      return false;
    }
    out = i;
    return true;
  }
  double d = 0;
  // A number that fails here keeps the reason from the double overload; for any other kind that
  // reason would ask for "a number", so it is replaced by one that asks for an integer.
  if (!Decode(j, d, reason)) {
    if (j.IsNumber()) return false;
    reason = std::string("expected an integer, got ") + KindName(j);
    return false;
  }
  if (std::floor(d) != d) {
    reason = "expected an integer, got " + j.Dump();
    return false;
  }
  // The bounds passed in this file fit in 32 bits or just over, so they convert to double exactly.
  // The test also keeps the cast below within the int64 range.
  if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) {
    reason = OutOfRange(lo, hi);
    return false;
  }
  out = static_cast<int64_t>(d);
  return true;
}

// Fills `out[0..n)` from [a, b, ...] (at least `minCount` values) or from {"x": a, ...} with the
// component names given; components an object leaves out keep their values.
template <class T>
bool DecodeComponents(const Json& j, T* out, const char* const* names, size_t n, size_t minCount,
                      const char* what, std::string& reason) {
  // Holds the current values, so that omitted components survive and a failure halfway changes
  // nothing in `out`. The size limits n to 4.
  T tmp[4];
  std::copy(out, out + n, tmp);
  // Spelt out only for a message: most vectors read.
  const auto expected = [minCount, n] {
    return std::to_string(minCount) + (minCount == n ? "" : " to " + std::to_string(n));
  };
  if (j.IsArray()) {
    // The minimum count applies to arrays only. An object may name any subset: {"y": 5} read over
    // (1, 2, 3) gives (1, 5, 3), and {} succeeds without a change.
    if (j.Size() < minCount || j.Size() > n) {
      reason = "expected " + expected() + " " + what + ", got " + std::to_string(j.Size());
      return false;
    }
    for (size_t i = 0; i < j.Size(); ++i) {
      if (!Decode(j[i], tmp[i], reason)) {
        reason = "[" + std::to_string(i) + "]: " + reason;
        return false;
      }
    }
  } else if (j.IsObject() && !j.IsNonFinite()) {
    for (const auto& [k, v] : j.Members()) {
      size_t i = 0;
      while (i < n && k != names[i]) ++i;
      // Only the first n names count, so "z" is an unknown component for a Vec2 although the
      // shared name table has it.
      if (i == n) {
        reason = "unknown component \"" + std::string(k) + "\"";
        return false;
      }
      if (!Decode(v, tmp[i], reason)) {
        reason = std::string(k) + ": " + reason;
        return false;
      }
    }
  } else {
    reason = "expected an array of " + expected() + " " + what + " or an object, got " + KindName(j);
    return false;
  }
  std::copy(tmp, tmp + n, out);
  return true;
}

// Shared by vectors, rotations and axis flags; shorter types use the leading entries.
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
constexpr const char* kRgba[] = {"r", "g", "b", "a"};

bool DecodeFloats(const Json& j, float* out, const char* const* names, size_t n, size_t minCount,
                  std::string& reason) {
  return DecodeComponents(j, out, names, n, minCount, "numbers", reason);
}

// `names` must have at least as many entries as `values`, because the object form indexes it in
// step. A component that is not finite becomes null through Encode.
OrderedJson EncodeFloats(std::initializer_list<float> values, const char* const* names,
                         const WriteStyle& style) {
  OrderedJson v = style.vectorsAsObjects ? OrderedJson::object() : OrderedJson::array();
  size_t i = 0;
  for (float f : values) {
    if (style.vectorsAsObjects)
      v[names[i]] = Encode(f, style);
    else
      v.push_back(Encode(f, style));
    ++i;
  }
  return v;
}

// A tangent may be infinite (a stepped key); JSON has no infinity, so it is spelled as text.
bool DecodeTangent(const Json& j, float& out, std::string& reason) {
  // The spellings are matched exactly, including case; numbers take the ordinary float route with
  // its range check.
  if (j.IsString()) {
    const auto& s = j.AsString();
    if (s == "Infinity" || s == "inf") {
      out = std::numeric_limits<float>::infinity();
      return true;
    }
    if (s == "-Infinity" || s == "-inf") {
      out = -std::numeric_limits<float>::infinity();
      return true;
    }
    reason = "expected a number, \"Infinity\" or \"-Infinity\", got \"" + std::string(s) + "\"";
    return false;
  }
  return Decode(j, out, reason);
}

OrderedJson EncodeTangent(float f, const WriteStyle& style) {
  // NaN is not an infinity, so it falls through and becomes null like any other float that is not
  // finite.
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  return Encode(f, style);
}

// May leave `k` partly filled on failure, so callers pass a scratch keyframe. The tangents are
// optional in both forms and keep what `k` held before.
bool DecodeKeyframe(const Json& j, Keyframe& k, std::string& reason) {
  if (j.IsArray()) {
    // A lone tangent is refused: with three values the list would not say which side the tangent
    // belongs to.
    if (j.Size() != 2 && j.Size() != 4) {
      reason = "expected [time, value] or [time, value, inTangent, outTangent], got " +
               std::to_string(j.Size()) + " numbers";
      return false;
    }
    if (!Decode(j[0], k.time, reason) || !Decode(j[1], k.value, reason)) return false;
    if (j.Size() == 4 &&
        (!DecodeTangent(j[2], k.inTangent, reason) || !DecodeTangent(j[3], k.outTangent, reason)))
      return false;
    return true;
  }
  if (!j.IsObject()) {
    reason = std::string("expected a keyframe array or object, got ") + KindName(j);
    return false;
  }
  bool hasTime = false, hasValue = false;
  for (const auto& [key, v] : j.Members()) {
    bool ok = true;
    if (key == "time") {
      ok = Decode(v, k.time, reason);
      hasTime = true;
    } else if (key == "value") {
      ok = Decode(v, k.value, reason);
      hasValue = true;
    } else if (key == "inTangent") {
      ok = DecodeTangent(v, k.inTangent, reason);
    } else if (key == "outTangent") {
      ok = DecodeTangent(v, k.outTangent, reason);
    } else {
      static constexpr std::string_view kKeys[] = {"time", "value", "inTangent", "outTangent"};
      reason = "unknown key \"" + std::string(key) + "\"" + DidYouMean(key, kKeys);
      return false;
    }
    if (!ok) {
      reason = std::string(key) + ": " + reason;
      return false;
    }
  }
  // Checked after the loop because the members may come in any order; the tangents are not
  // required.
  if (!hasTime || !hasValue) {
    reason = hasTime ? "missing \"value\"" : "missing \"time\"";
    return false;
  }
  return true;
}

// The keys an object value may hold; anything else is "unknown key".
bool OnlyKeys(const Json& j, std::initializer_list<std::string_view> allowed, std::string& reason) {
  for (const JsonMember& item : j.Members()) {
    if (std::find(allowed.begin(), allowed.end(), item.key) == allowed.end()) {
      reason = "unknown key \"" + std::string(item.key) + "\"" +
               DidYouMean(item.key, std::span<const std::string_view>(allowed.begin(), allowed.size()));
      return false;
    }
  }
  return true;
}

std::string JoinNames(std::span<const EnumName> names) {
  std::string out;
  for (const EnumName& n : names) out += (out.empty() ? "" : ", ") + std::string(n.name);
  return out;
}

// Used only for error text; layer slots without a name are skipped.
std::string ProjectLayerNames() {
  std::string out;
  for (const std::string& name : ProjectSettings::Current().layers)
    if (!name.empty()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace

// ---- bool, numbers, strings

bool Decode(const Json& j, bool& out, std::string& reason) {
  // Numbers are not taken as flags: 0 gives "expected true or false, got a number".
  if (!j.IsBoolean()) {
    reason = std::string("expected true or false, got ") + KindName(j);
    return false;
  }
  out = j.AsBool();
  return true;
}
OrderedJson Encode(bool value, const WriteStyle&) { return value; }

bool Decode(const Json& j, int32_t& out, std::string& reason) {
  int64_t v = 0;
  if (!DecodeInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v, reason))
    return false;
  out = static_cast<int32_t>(v);
  return true;
}
OrderedJson Encode(int32_t value, const WriteStyle&) { return value; }

bool Decode(const Json& j, uint32_t& out, std::string& reason) {
  int64_t v = 0;
  // The lower bound of 0 turns -1 into "out of range (0..4294967295)" instead of letting it wrap
  // to the largest value.
  if (!DecodeInteger(j, 0, std::numeric_limits<uint32_t>::max(), v, reason)) return false;
  out = static_cast<uint32_t>(v);
  return true;
}
OrderedJson Encode(uint32_t value, const WriteStyle&) { return value; }

bool Decode(const Json& j, double& out, std::string& reason) {
  // Tested before the kind, so that a value that is not finite gets this reason and not a
  // complaint about its type.
  if (j.IsNonFinite()) {
    reason = "not a finite number";
    return false;
  }
  if (!j.IsNumber()) {
    reason = std::string("expected a number, got ") + KindName(j);
    return false;
  }
  const double d = j.AsDouble();
  if (!std::isfinite(d)) {
    reason = "not a finite number";
    return false;
  }
  out = d;
  return true;
}
OrderedJson Encode(double value, const WriteStyle&) {
  return std::isfinite(value) ? OrderedJson(value) : OrderedJson(nullptr);
}

bool Decode(const Json& j, float& out, std::string& reason) {
  double d = 0;
  if (!Decode(j, d, reason)) return false;
  // Converting a double beyond the float range is undefined, and an infinity would slip through.
  // The shortest text of the largest float (3.4028235e38) reads as a double just above it; every
  // double up to half a float step past it rounds to the largest float, so it is taken as that.
  constexpr double kLargest = static_cast<double>(FLT_MAX);
  // Neighbouring floats at the top of the range lie 2^104 apart, so 2^103 is half a step. A value
  // exactly on that half would round up to infinity, which is why the test below uses >=.
  constexpr double kRoundsToLargest = kLargest + 0x1p103;
  const double magnitude = std::fabs(d);
  if (magnitude >= kRoundsToLargest) {
    reason = "too large for a float";
    return false;
  }
  // The sign is carried over: -3.4028235e38 lies just past the limit and becomes -FLT_MAX. Values
  // within the range are narrowed as usual.
  out = magnitude > kLargest ? std::copysign(FLT_MAX, static_cast<float>(d > 0 ? 1 : -1))
                             : static_cast<float>(d);
  return true;
}
// Files stay readable (0.1, not 0.10000000149011612). Reading parses a double and narrows it;
// should the shortest text ever land on another float, the exact widened value is written.
OrderedJson Encode(float value, const WriteStyle&) {
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // Without a precision argument to_chars gives the shortest text that reads back as the same
  // float: 0.1f gives "0.1", which from_chars then turns into the double 0.1.
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, value);
  double d = static_cast<double>(value);
  if (res.ec == std::errc()) {
    double shortest = 0;
    const auto back = std::from_chars(buffer, res.ptr, shortest);
    // Used only when narrowing gives back the same float; otherwise d keeps the widened value, so
    // the file never loses precision.
    if (back.ec == std::errc() && static_cast<float>(shortest) == value) d = shortest;
  }
  return d;
}

bool Decode(const Json& j, std::string& out, std::string& reason) {
  if (!j.IsString()) {
    reason = std::string("expected a string, got ") + KindName(j);
    return false;
  }
  out = j.AsStdString();
  return true;
}
OrderedJson Encode(const std::string& value, const WriteStyle&) { return value; }

// ---- vectors, rotations, colours, axis flags

bool Decode(const Json& j, Vec2& out, std::string& reason) {
  // Seeded with the current value, because the object form may leave a component out: {"x": 5}
  // over (1, 2) gives (5, 2). The vector types below do the same.
  float f[2] = {out.x, out.y};
  if (!DecodeFloats(j, f, kXyzw, 2, 2, reason)) return false;
  out = {f[0], f[1]};
  return true;
}
OrderedJson Encode(Vec2 value, const WriteStyle& style) {
  return EncodeFloats({value.x, value.y}, kXyzw, style);
}

bool Decode(const Json& j, Vec3& out, std::string& reason) {
  float f[3] = {out.x, out.y, out.z};
  if (!DecodeFloats(j, f, kXyzw, 3, 3, reason)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}
OrderedJson Encode(Vec3 value, const WriteStyle& style) {
  return EncodeFloats({value.x, value.y, value.z}, kXyzw, style);
}

bool Decode(const Json& j, Vec4& out, std::string& reason) {
  float f[4] = {out.x, out.y, out.z, out.w};
  if (!DecodeFloats(j, f, kXyzw, 4, 4, reason)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}
OrderedJson Encode(Vec4 value, const WriteStyle& style) {
  return EncodeFloats({value.x, value.y, value.z, value.w}, kXyzw, style);
}

// A number is degrees about z (the one axis a 2D designer turns), else x, y, z, w.
bool Decode(const Json& j, Quat& out, std::string& reason) {
  // Must come before the component route, which would refuse a bare number. 90 becomes a quarter
  // turn about z, and Encode later writes it as four components.
  if (j.IsNumber()) {
    float degrees = 0;
    if (!Decode(j, degrees, reason)) return false;
    out = Quat::FromZ(degrees);
    return true;
  }
  float f[4] = {out.x, out.y, out.z, out.w};
  if (!DecodeFloats(j, f, kXyzw, 4, 4, reason)) {
    // A wrong kind gets a message that also mentions degrees; errors inside an array or object
    // keep their more exact reason.
    if (!j.IsArray() && !j.IsObject())
      reason = std::string("expected degrees, [x, y, z, w] or an object, got ") + KindName(j);
    return false;
  }
  // The four components are stored as read, with no normalisation here.
  out = {f[0], f[1], f[2], f[3]};
  return true;
}
OrderedJson Encode(Quat value, const WriteStyle& style) {
  return EncodeFloats({value.x, value.y, value.z, value.w}, kXyzw, style);
}

// [r, g, b] keeps alpha.
bool Decode(const Json& j, Color& out, std::string& reason) {
  float f[4] = {out.r, out.g, out.b, out.a};
  // Three or four values are accepted: [1, 0, 0] over a colour with alpha 0.5 gives (1, 0, 0,
  // 0.5). Values above 1 pass, since no range is checked.
  if (!DecodeFloats(j, f, kRgba, 4, 3, reason)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}
OrderedJson Encode(Color value, const WriteStyle& style) {
  return EncodeFloats({value.r, value.g, value.b, value.a}, kRgba, style);
}

bool Decode(const Json& j, Bool3& out, std::string& reason) {
  bool b[3] = {out.x, out.y, out.z};
  // Elements go through the bool overload, so [1, 0, 0] fails with "[0]: expected true or false,
  // got a number".
  if (!DecodeComponents(j, b, kXyzw, 3, 3, "booleans", reason)) return false;
  out = {b[0], b[1], b[2]};
  return true;
}
OrderedJson Encode(Bool3 value, const WriteStyle& style) {
  if (style.vectorsAsObjects) return {{"x", value.x}, {"y", value.y}, {"z", value.z}};
  return OrderedJson::array({value.x, value.y, value.z});
}

// ---- curves

// {"keys": [...]} or the list of keys itself; each key [t, v, in, out] or {"time": ..}.
bool Decode(const Json& j, FloatCurve& out, std::string& reason) {
  // Points at the list in either form, so that the rest of the function need not know which one
  // was written.
  const Json* keys = &j;
  if (j.IsObject()) {
    if (!OnlyKeys(j, {"keys"}, reason)) return false;
    keys = j.Find("keys");
    if (!keys) {
      reason = "missing \"keys\"";
      return false;
    }
  }
  if (!keys->IsArray()) {
    reason = std::string("expected {\"keys\": [...]} or a list of keys, got ") + KindName(*keys);
    return false;
  }
  // The keyframes start at their defaults, which is what a key without tangents keeps. An empty
  // list is valid and gives a curve without keys.
  std::vector<Keyframe> read(keys->Size());
  for (size_t i = 0; i < keys->Size(); ++i) {
    if (!DecodeKeyframe((*keys)[i], read[i], reason)) {
      reason = "keys[" + std::to_string(i) + "]: " + reason;
      return false;
    }
  }
  // Reached only when every key was read, so one bad key leaves the old curve whole.
  out.SetKeys(std::move(read));
  return true;
}
// Writes the object form with four values per key, whichever form was read, so that infinite
// tangents survive as text.
OrderedJson Encode(const FloatCurve& value, const WriteStyle& style) {
  OrderedJson keys = OrderedJson::array();
  for (const Keyframe& k : value.Keys())
    keys.push_back({Encode(k.time, style), Encode(k.value, style), EncodeTangent(k.inTangent, style),
                    EncodeTangent(k.outTangent, style)});
  return {{"keys", std::move(keys)}};
}

// ---- enums by name

bool Decode(const Json& j, const EnumField& out, std::string& reason) {
  if (j.IsString()) {
    const std::string_view name = j.AsString();
    for (const EnumName& n : out.names) {
      if (n.name == name) {
        out.value = n.value;
        return true;
      }
    }
    reason = "unknown name \"" + std::string(name) + "\" (expected one of: " + JoinNames(out.names) + ")";
    return false;
  }
  int32_t number = 0;
  // The short circuit matters: Decode runs only for numbers. Its reason is replaced, so 1.5
  // reports the allowed names and the number as written.
  if (!j.IsNumber() || !Decode(j, number, reason)) {
    reason = std::string("expected one of ") + JoinNames(out.names) + ", got " +
             (j.IsNumber() ? j.Dump() : KindName(j));
    return false;
  }
  // Fitting in an int32 is not enough; the number must belong to one of the listed names.
  for (const EnumName& n : out.names) {
    if (n.value == number) {
      out.value = number;
      return true;
    }
  }
  reason = std::to_string(number) +
           " is not a value of this field (expected one of: " + JoinNames(out.names) + ")";
  return false;
}
// A value without a name (set by code beyond the list) is written as its number.
OrderedJson Encode(const EnumField& value, const WriteStyle&) {
  // When two names share a value, the first in the list is the one written.
  for (const EnumName& n : value.names)
    if (n.value == value.value) return std::string(n.name);
  return value.value;
}

// ---- layer masks

bool Decode(const Json& j, LayerMask& out, std::string& reason) {
  if (j.IsArray()) {
    // An empty list is valid and selects no layer. A name given twice has no further effect, since
    // the bits are combined with OR.
    uint32_t bits = 0;
    for (size_t i = 0; i < j.Size(); ++i) {
      if (!j[i].IsString()) {
        reason = "[" + std::to_string(i) + "]: expected a layer name, got " + KindName(j[i]);
        return false;
      }
      const std::string_view name = j[i].AsString();
      const int layer = LayerMask::NameToLayer(name);
      if (layer < 0) {
        reason =
            "unknown layer \"" + std::string(name) + "\" (the project's layers: " + ProjectLayerNames() + ")";
        return false;
      }
      // Each layer index is a bit position: layers 0 and 3 give 1 + 8 = 9.
      bits |= 1u << static_cast<uint32_t>(layer);
    }
    out = LayerMask(bits);
    return true;
  }
  if (j.IsNumber()) {
    // A signed mask (-1 is every layer) or the 32 bits as an unsigned number.
    int64_t v = 0;
    // The range joins both spellings, from the lowest int32 to the highest uint32, so -1 and
    // 4294967295 both give a mask with all 32 bits set.
    if (!DecodeInteger(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), v,
                       reason))
      return false;
    out = LayerMask(v < 0 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint32_t>(v));
    return true;
  }
  reason =
      std::string("expected a list of layer names, -1 for every layer or a mask number, got ") + KindName(j);
  return false;
}
OrderedJson Encode(LayerMask value, const WriteStyle&) {
  // Tested first, so a full mask stays -1 even when some layers have no name.
  if (value.Bits() == LayerMask::kEverything) return -1;
  OrderedJson names = OrderedJson::array();
  for (int layer = 0; layer < 32; ++layer) {
    if (!value.Contains(layer)) continue;
    const std::string name = LayerMask::LayerToName(layer);
    // One unnamed layer turns the whole mask into a number, because a list would lose that bit:
    // layers 0 and 5 with 5 unnamed are written as 33.
    if (name.empty()) return value.Bits();  // an unnamed layer has no name to write
    names.push_back(name);
  }
  return names;
}

// ---- template references

bool Decode(const Json& j, TemplateRef& out, std::string& reason) {
  if (j.IsNull()) {
    out = {};
    return true;
  }
  if (!j.IsObject()) {
    reason =
        std::string("expected {\"template\": \"path\", \"component\": \"Type\"} or null, got ") + KindName(j);
    return false;
  }
  if (!OnlyKeys(j, {"template", "component"}, reason)) return false;
  // Filled apart from `out`, so that a bad component or a failed template check leaves the old
  // reference in place.
  TemplateRef read;
  const Json* path = j.Find("template");
  if (!path) {
    reason = "missing \"template\"";
    return false;
  }
  if (!Decode(*path, read.path, reason)) {
    reason = "template: " + reason;
    return false;
  }
  // The component is optional; when absent it keeps the default of a new TemplateRef.
  if (const Json* component = j.Find("component"); component && !Decode(*component, read.component, reason)) {
    reason = "component: " + reason;
    return false;
  }
  // The template is checked while the field is read, so a wrong reference fails with this field
  // and not later, when it is used.
  if (!SceneLoader::TemplateRootHas(read.AssetPath(), read.component, reason)) return false;
  out = std::move(read);
  return true;
}
OrderedJson Encode(const TemplateRef& value, const WriteStyle&) {
  // An unset reference is written as null, which Decode turns back into an empty one.
  if (!value) return nullptr;
  OrderedJson j = {{"template", value.path}};
  if (!value.component.empty()) j["component"] = value.component;
  return j;
}

// ---- data assets

// {"asset": "data/engines/Main"}; null (or "asset": null) is none.
bool Decode(const Json& j, const AssetField& out, std::string& reason) {
  const Json* path = &j;
  if (j.IsObject()) {
    if (!OnlyKeys(j, {"asset"}, reason)) return false;
    path = j.Find("asset");
    if (!path) {
      reason = "missing \"asset\"";
      return false;
    }
  } else if (!j.IsNull()) {
    reason = std::string("expected {\"asset\": \"path\"} or null, got ") + KindName(j);
    return false;
  }
  // Both spellings of none arrive here: a bare null, and an object whose "asset" is null.
  if (path->IsNull()) {
    out.asset.reset();
    return true;
  }
  if (!path->IsString()) {
    reason = std::string("asset: expected a string, got ") + KindName(*path);
    return false;
  }
  const std::string assetPath = path->AsStdString();
  std::string loadError;
  // The nested load reports through loadError instead of logging, so its reason ends up inside
  // this field's message. Assets that name each other recurse through this call, and Assets::Load
  // breaks such cycles.
  std::shared_ptr<DataAsset> loaded = Assets::Load(assetPath, loadError);
  if (!loaded) {
    reason = "asset \"" + assetPath + "\" could not be loaded (" + loadError + ")";
    return false;
  }
  // Without an `accepts` function every type passes. A refused asset is not assigned, though it
  // stays loaded in the asset table.
  if (out.accepts && !out.accepts(loaded.get())) {
    reason = "asset \"" + assetPath + "\" is a " + loaded->TypeName() + ", not the type this field holds";
    return false;
  }
  out.asset = std::move(loaded);
  return true;
}
// Only the path is written; the asset's own fields stay in its own file.
OrderedJson Encode(const AssetField& value, const WriteStyle&) {
  return value.asset ? OrderedJson{{"asset", value.asset->AssetPath()}} : OrderedJson(nullptr);
}

// ---- designer binding arguments

bool Decode(const Json& j, BindValue& out, std::string& reason) {
  if (j.IsNonFinite()) {
    reason = "not a finite number";
    return false;
  }
  // The JSON kind picks the type that is stored: an integer becomes an int32, and a value of kind
  // Float stays a float even when it is whole.
  switch (j.GetKind()) {
    case Json::Kind::Null:
      out = std::monostate{};
      return true;
    case Json::Kind::Boolean:
      out = j.AsBool();
      return true;
    case Json::Kind::Integer:
    case Json::Kind::Unsigned: {
      int32_t i = 0;
      // Integers beyond the int32 range are refused, not turned into floats: 3000000000 fails with
      // an "out of range" reason.
      if (!Decode(j, i, reason)) return false;
      out = i;
      return true;
    }
    case Json::Kind::Float: {
      float f = 0;
      if (!Decode(j, f, reason)) return false;
      out = f;
      return true;
    }
    case Json::Kind::String:
      out = j.AsStdString();
      return true;
    case Json::Kind::Array:
    case Json::Kind::Object: {
      // An array or object can only mean a Vec2 here, so [1, 2, 3] fails on its count.
      Vec2 v;
      if (!Decode(j, v, reason)) return false;
      out = v;
      return true;
    }
    default:
      reason = std::string("an argument cannot be ") + KindName(j);
      return false;
  }
}
OrderedJson Encode(const BindValue& value, const WriteStyle& style) {
  return std::visit(
      [&style](const auto& arg) -> OrderedJson {
        using A = std::decay_t<decltype(arg)>;
        // A component pointer refers to a live object and has no JSON form here, so it is written
        // as null, as an empty argument is. The other alternatives go to the Encode overload for
        // their type.
        if constexpr (std::is_same_v<A, std::monostate> || std::is_same_v<A, Component*>)
          return nullptr;
        else
          return Encode(arg, style);
      },
      value);
}

}  // namespace engine::codec
