#pragma once
// The translation part of `check`: every text a player reads (the "text" fields of the data
// files and the Tr("...") texts of the game's code and of the level editor's) against each
// catalogue in <assets>/locale/.
#include <string>
#include <vector>

struct TranslationReport {
  std::vector<std::string> lines;   // one per missing or unused entry, then one summary per language
  std::vector<std::string> errors;  // catalogues that cannot be read
};

// `sourceRoot` is the checkout holding game/ and engine/editor/ ("" or a missing game/: data texts
// only, said so).
[[nodiscard]] TranslationReport CheckTranslations(const std::string& assetsRoot,
                                                  const std::string& sourceRoot);
