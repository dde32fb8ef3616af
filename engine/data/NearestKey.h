#pragma once
// For an unknown key in a data file: the known key it most likely meant to be, so the error can
// name it ("movePeriodd: unknown key (did you mean \"movePeriod\"?)").
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The known key nearest `key` by edits (letters put in, left out or changed; a change of case
// alone counts as none), or "" when even the nearest needs more than about a third of the key's
// letters changed (a guess that far off would mislead).
[[nodiscard]] std::string_view NearestKey(std::string_view key, std::span<const std::string_view> known);

// ' (did you mean "movePeriod"?)' for the nearest known key, "" when there is none: the end of an
// unknown key's message.
[[nodiscard]] std::string DidYouMean(std::string_view key, std::span<const std::string_view> known);

}  // namespace engine
