#pragma once
// Reading and writing reflected fields as JSON text. Kept free of JSON library headers so that any
// file may include it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace engine {

struct JsonReadOptions {
  // Strict (data files): an unknown key or a wrong type is an error. Lenient (save records):
  // unknown keys are ignored and a wrongly typed value keeps the field's current value.
  bool strict = true;
  // Where the text came from and the object path inside it, for error messages.
  std::string_view fileName = "";
  std::string_view objectPath = "";
  // Lenient only: when set, each value that kept the field's current value is added here as
  // "<key>: <reason>", so the caller can say which keys of a damaged file were not read.
  std::vector<std::string>* ignored = nullptr;
  // When set, each key that some object of the text gave more than once (its last value is read).
  std::vector<std::string>* repeated = nullptr;
};

class GameObject;

struct JsonWriteOptions {
  bool pretty = true;
  // Vectors and rotations as {"x":..,"y":..} objects instead of [x, y] arrays.
  bool vectorsAsObjects = false;
  // References are paths from this object's children ("." for itself), as a template names
  // them; null writes paths from the world's roots, as a scene names them.
  const GameObject* referenceRoot = nullptr;
};

// The largest text and the deepest nesting a data file may have; beyond them it is refused before
// parsing, so hostile files cannot exhaust the stack or memory.
inline constexpr size_t kMaxJsonBytes = 16u * 1024u * 1024u;
inline constexpr int kMaxJsonDepth = 64;

using ReflectFn = std::function<void(FieldVisitor&)>;

// "<file>: <object path>: <key>" from the parts that are not empty: the one way a data error
// names its place, for checks made after the fields were read.
[[nodiscard]] std::string JsonWhere(std::string_view file, std::string_view objectPath, std::string_view key);

// Parses `text` as one JSON object and reads it into the fields that `reflect` lists. On failure
// returns false and sets `error` to "<file>: <object path>: <key>: <reason>"; the fields read
// before the fault keep their new values, so a caller discards the record or reads a fresh one.
[[nodiscard]] bool ReadJsonFields(std::string_view text, const ReflectFn& reflect,
                                  const JsonReadOptions& options, std::string& error);
// Numbers: integer fields must hold whole numbers in their range; a number that is not finite
// (1e999) or beyond the float range for a float field is a wrong value. Vectors, rotations,
// colours and Bool3 read from arrays or from {"x": ..} / {"r": ..} objects (absent components keep
// their values); a rotation may also be a number, degrees about z. Curves read {"keys": [[time,
// value, inTangent, outTangent], ...]} or a list of {"time", "value", "inTangent", "outTangent"}.
// Enums read a name (or the number of a named value); a layer mask a list of project layer names,
// -1 or the mask's number; a template reference {"template": path, "component": type}, checked
// against the file; assets {"asset": path}, loaded at once. References and designer bindings need a
// scene or template build (SceneLoader); here a reference other than null is an error.

// The fields that `reflect` lists as one JSON object, in the order they are listed. Floats are
// written as the shortest decimal that reads back to the same bits. NaN and infinities cannot be
// JSON: they are written as null (which strict reading then refuses), except infinite curve
// tangents, written as "Infinity" / "-Infinity" and read back as such. Enums are written by name;
// layer masks as -1, as their layers' names, or (with an unnamed layer) as the number. References
// are written as the target's path from its root (or from options.referenceRoot); dead references
// as null.
[[nodiscard]] std::string WriteJsonFields(const ReflectFn& reflect, const JsonWriteOptions& options);

// Reads one module section of project.json ("physics", "render", "ui") into the fields `reflect`
// lists. Empty text reads nothing. A bad section is one error line, "project.json: <section>: <key>:
// <reason>; the default <section> settings are used", and false: the fields may be half read, so the
// caller reads into a fresh record and keeps its defaults then.
[[nodiscard]] bool ReadProjectSection(std::string_view json, std::string_view section,
                                      const ReflectFn& reflect);

template <class T>
[[nodiscard]] bool ReadJson(std::string_view text, T& value, const JsonReadOptions& options,
                            std::string& error) {
  return ReadJsonFields(
      text, [&value](FieldVisitor& v) { value.Reflect(v); }, options, error);
}
template <class T>
[[nodiscard]] std::string WriteJson(T& value, const JsonWriteOptions& options) {
  return WriteJsonFields([&value](FieldVisitor& v) { value.Reflect(v); }, options);
}

}  // namespace engine
