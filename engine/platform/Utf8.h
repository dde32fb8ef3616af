#pragma once
// Cutting UTF-8 text without splitting a character.
#include <cstddef>
#include <string_view>

namespace engine {

// The length of the longest start of `text` that holds at most `maxBytes` bytes and ends between
// characters (never inside a multi-byte sequence). Text that is not UTF-8 is cut at a byte that is
// not a continuation byte, or at `maxBytes`.
[[nodiscard]] inline size_t Utf8PrefixLength(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text.size();
  size_t end = maxBytes;
  // At most three continuation bytes follow a lead byte.
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back)
    --end;
  return (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80 ? maxBytes : end;
}

}  // namespace engine
