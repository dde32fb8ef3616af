#pragma once
// Designer texts with named fields ("{taken}/{total}"): the numbers go in, the words stay data.
#include <string>
#include <string_view>

class TextFields final {
 public:
  TextFields() = delete;
  // `text` with every `key` replaced by `value`.
  [[nodiscard]] static std::string Replace(std::string text, std::string_view key, std::string_view value);
};
