#pragma once
// How each field value type is read from JSON and written back, side by side: a new value type is
// one Decode and one Encode here (and one line in each visitor). Private to the data sources of
// engine/core (JsonFieldReader.cpp, JsonIO.cpp).
//
// Decode reads `j` into `out`, or returns false with the reason (the caller names file, object
// and key); `out` may then be partly changed, so callers decode into a copy. Encode gives the
// canonical form, the same bytes for the same value.
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonDocument.h"
#include "engine/data/LayerMask.h"
#include "engine/data/TemplateRef.h"

namespace engine::codec {

using Json = JsonValue;
// Written files keep insertion order, so fields appear the way their type lists them.
using OrderedJson = nlohmann::ordered_json;

// A short name of a JSON value's type ("a string", "null").
[[nodiscard]] const char* KindName(const Json& value);

struct WriteStyle {
  // Vectors, rotations, colours and Bool3 as {"x": ..} objects instead of arrays.
  bool vectorsAsObjects = false;
};

bool Decode(const Json& j, bool& out, std::string& reason);
bool Decode(const Json& j, int32_t& out, std::string& reason);
bool Decode(const Json& j, uint32_t& out, std::string& reason);
bool Decode(const Json& j, float& out, std::string& reason);
bool Decode(const Json& j, double& out, std::string& reason);
bool Decode(const Json& j, std::string& out, std::string& reason);
bool Decode(const Json& j, Vec2& out, std::string& reason);
bool Decode(const Json& j, Vec3& out, std::string& reason);
bool Decode(const Json& j, Vec4& out, std::string& reason);
bool Decode(const Json& j, Quat& out, std::string& reason);
bool Decode(const Json& j, Color& out, std::string& reason);
bool Decode(const Json& j, Bool3& out, std::string& reason);
bool Decode(const Json& j, FloatCurve& out, std::string& reason);
bool Decode(const Json& j, LayerMask& out, std::string& reason);
bool Decode(const Json& j, TemplateRef& out, std::string& reason);
bool Decode(const Json& j, BindValue& out, std::string& reason);
bool Decode(const Json& j, const EnumField& out, std::string& reason);
// Loads the asset (Assets::Load) and checks its type against the field's.
bool Decode(const Json& j, const AssetField& out, std::string& reason);

OrderedJson Encode(bool value, const WriteStyle& style);
OrderedJson Encode(int32_t value, const WriteStyle& style);
OrderedJson Encode(uint32_t value, const WriteStyle& style);
// The shortest decimal that reads back to the same bits; NaN and infinities (not JSON) as null.
OrderedJson Encode(float value, const WriteStyle& style);
OrderedJson Encode(double value, const WriteStyle& style);
OrderedJson Encode(const std::string& value, const WriteStyle& style);
OrderedJson Encode(Vec2 value, const WriteStyle& style);
OrderedJson Encode(Vec3 value, const WriteStyle& style);
OrderedJson Encode(Vec4 value, const WriteStyle& style);
OrderedJson Encode(Quat value, const WriteStyle& style);
OrderedJson Encode(Color value, const WriteStyle& style);
OrderedJson Encode(Bool3 value, const WriteStyle& style);
OrderedJson Encode(const FloatCurve& value, const WriteStyle& style);
OrderedJson Encode(LayerMask value, const WriteStyle& style);
OrderedJson Encode(const TemplateRef& value, const WriteStyle& style);
// A component argument or none writes nothing: null.
OrderedJson Encode(const BindValue& value, const WriteStyle& style);
OrderedJson Encode(const EnumField& value, const WriteStyle& style);
OrderedJson Encode(const AssetField& value, const WriteStyle& style);

// A list of any of the above: [a, b, ...]; an element's fault is reported as "[i]: reason".
template <class T>
bool Decode(const Json& j, std::vector<T>& out, std::string& reason) {
  if (!j.IsArray()) {
    reason = std::string("expected an array, got ") + KindName(j);
    return false;
  }
  std::vector<T> read(j.Size());
  for (size_t i = 0; i < j.Size(); ++i) {
    if (!Decode(j[i], read[i], reason)) {
      reason = "[" + std::to_string(i) + "]: " + reason;
      return false;
    }
  }
  out = std::move(read);
  return true;
}

template <class T>
OrderedJson Encode(const std::vector<T>& list, const WriteStyle& style) {
  OrderedJson a = OrderedJson::array();
  for (const T& v : list) a.push_back(Encode(v, style));
  return a;
}

}  // namespace engine::codec
