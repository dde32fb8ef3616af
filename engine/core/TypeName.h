#pragma once
// Readable C++ type names ("VantleUtils::Foo"), for log lines and resource lookups by type.
#include <string>
#include <typeinfo>

namespace engine {

// The namespace-qualified name of a type.
[[nodiscard]] std::string QualifiedTypeName(const std::type_info& type);
// The name without its namespaces ("Foo").
[[nodiscard]] std::string SimpleTypeName(const std::type_info& type);

}  // namespace engine
