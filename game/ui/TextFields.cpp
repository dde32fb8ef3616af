/*
 * Fills named fields from left to right, resuming after each inserted value, so a value containing
 * its own key cannot loop forever.
 */
#include "game/ui/TextFields.h"

std::string TextFields::Replace(std::string text, std::string_view key, std::string_view value) {
  // An empty key would match at every position.
  if (key.empty()) return text;
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}
