// Feeds arbitrary bytes to the data files' JSON parser and to the JSON library the writers use:
// both accept or both refuse, and what both accept reads as the same value. The two may differ
// only where the parser means to: it refuses nesting beyond the data limit, and it reads a number
// beyond the double range as an infinity (reported by the field readers) where the library stops,
// and it refuses a NUL byte after the value where the library takes it for the end of the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/data/JsonDocument.h"

namespace {

constexpr int kDepth = 64;

// A number token beyond the double range anywhere outside strings: the library refuses the text
// for it even where the parser drops that value (a key given twice keeps its last value).
bool HasOverflowingNumber(std::string_view text) {
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) continue;
    size_t end = i + 1;
    while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') ++end;
    const std::string token(text.substr(i, end - i));
    if (std::isinf(std::strtod(token.c_str(), nullptr))) return true;
    i = end - 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonDocument doc;
  std::string error;
  const bool ours = doc.Parse(text, kDepth, error);
  if (!ours && error.rfind("nested deeper", 0) == 0) return 0;
  if (!ours && text.find('\0') != std::string_view::npos) return 0;
  const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (ours && HasOverflowingNumber(text)) return 0;
  if (ours != !theirs.is_discarded()) std::abort();
  if (!ours) {
    if (!doc.Root().IsNull() || error.rfind("parse error at line ", 0) != 0) std::abort();
    return 0;
  }
  if (nlohmann::json::parse(doc.Root().Dump()) != theirs) std::abort();
  return 0;
}
