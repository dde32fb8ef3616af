#pragma once
// The fields of one component as an inspector shows them: each key with its value as the data
// files write it, and what kind of widget edits it.
#include <string>
#include <vector>

namespace engine {

class Component;

struct InspectorField {
  enum class Kind { Flag, Number, Text, Enum, Vector, Other };
  std::string key;
  Kind kind = Kind::Other;
  std::string value;               // JSON text, as a data file holds it
  std::vector<std::string> names;  // an enum's names
};

// The component's reflected fields in the order its type lists them.
[[nodiscard]] std::vector<InspectorField> InspectorFieldsOf(Component& component);

}  // namespace engine
