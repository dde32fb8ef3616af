#pragma once
// The canonical layout of the project's JSON files: two-space indentation, keys in the order
// they come, a list or object of plain values on one line when it fits, and whole numbers
// without a fraction (12, not 12.0). Values are not changed, so formatting twice changes nothing.
#include <string>
#include <string_view>

namespace engine {

// `text` in the canonical layout, ending with a newline. False with "<file>: <reason>" in `error`
// when it is not JSON (or beyond the data files' size and nesting limits).
[[nodiscard]] bool FormatJsonText(std::string_view text, std::string_view file, std::string& out,
                                  std::string& error);

}  // namespace engine
