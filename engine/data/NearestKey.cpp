/*
 * Picks the known key with the fewest case-blind edits from a mistyped one, within a limit that
 * grows with the key's length, and words it as the tail of an error message. The view NearestKey
 * returns points into the characters behind `known`, not a copy.
 */
#include "engine/data/NearestKey.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <vector>

namespace engine {

namespace {

bool SameLetter(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Levenshtein distance over two rows.
size_t Edits(std::string_view a, std::string_view b) {
  std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
  std::iota(previous.begin(), previous.end(), size_t{0});
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = previous[j - 1] + (SameLetter(a[i - 1], b[j - 1]) ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, change});
    }
    // The finished row becomes `previous`, so the result is read there, also when `a` is empty.
    std::swap(previous, current);
  }
  return previous[b.size()];
}

}  // namespace

std::string_view NearestKey(std::string_view key, std::span<const std::string_view> known) {
  // A third rounded up: 4 letters allow 2 edits, 10 allow 4, an empty key 1.
  const size_t allowed = std::max<size_t>(1, (key.size() + 2) / 3);
  std::string_view nearest;
  size_t best = allowed + 1;
  for (std::string_view candidate : known) {
    if (candidate.empty() || candidate == key) continue;
    const size_t edits = Edits(key, candidate);
    // Strictly less, so the earliest candidate wins a tie.
    if (edits < best) {
      best = edits;
      nearest = candidate;
    }
  }
  return nearest;
}

std::string DidYouMean(std::string_view key, std::span<const std::string_view> known) {
  const std::string_view nearest = NearestKey(key, known);
  if (nearest.empty()) return "";
  std::string hint = " (did you mean \"";
  hint += nearest;
  hint += "\"?)";
  return hint;
}

}  // namespace engine
