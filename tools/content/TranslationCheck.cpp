/*
 * Gathers the English texts of the JSON data, the text resources and the C++ sources into one set,
 * then compares that set in both directions with the keys of each .po catalogue. The collectors
 * insert into the same std::set, so a text used in ten places counts once and missing texts come
 * out sorted. Collecting and filtering must be finished before the first comparison, since each
 * catalogue is measured against the same set. A gap only adds a report line; a catalogue that
 * cannot be read or parsed adds an error.
 */
#include "tools/content/TranslationCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>

#include "engine/data/JsonIO.h"
#include "engine/data/MessageCatalog.h"
#include "engine/platform/Files.h"

namespace {

namespace fs = std::filesystem;

// Texts without a letter ("+", "100 %") read the same in every language.
bool NeedsTranslation(const std::string& text) {
  // Bytes from 0x80 up belong to UTF-8 characters outside ASCII and count as letters, so "é" needs
  // translating while "100 %" does not. The unsigned char parameter keeps such bytes from reaching
  // isalpha as negative values, which is undefined.
  return std::any_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; });
}

// The data fields whose strings players read: UI texts and story pages ("text"), the HUD's chapter
// names, the spark counter's formats, the stall hints, a death's headline and the endings' titles.
const std::set<std::string> kPlayerTextFields = {"text",         "chapterNames", "countFormat",
                                                 "unkeptFormat", "climbText",    "uprightText",
                                                 "cause",        "goodTitle",    "badTitle"};

void CollectDataTexts(const nlohmann::json& value, std::set<std::string>& texts) {
  if (value.is_object()) {
    // A UIText with "translate": false shows its text as it is.
    const bool shownAsIs = value.contains("translate") && value["translate"] == false;
    for (const auto& [key, member] : value.items()) {
      if (kPlayerTextFields.contains(key) && !shownAsIs) {
        if (member.is_string()) texts.insert(member.get<std::string>());
        if (member.is_array())
          for (const auto& element : member)
            if (element.is_string()) texts.insert(element.get<std::string>());
      }
      // Runs for matched fields as well, so objects nested inside them are searched too.
      // "translate": false covers only the fields of its own object: {"translate": false, "text":
      // "A", "child": {"text": "B"}} yields just B.
      CollectDataTexts(member, texts);
    }
  } else if (value.is_array()) {
    for (const auto& element : value) CollectDataTexts(element, texts);
  }
}

std::string Unescaped(const std::string& literal) {
  std::string out;
  for (size_t i = 0; i < literal.size(); ++i) {
    // A backslash at the very end is copied as it is, so the ++i below cannot step past the
    // string.
    if (literal[i] != '\\' || i + 1 == literal.size()) {
      out.push_back(literal[i]);
      continue;
    }
    const char c = literal[++i];
    out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
  }
  return out;
}

void CollectCodeTexts(const fs::path& folder, std::set<std::string>& texts) {
  // The \b keeps a longer name such as MyTr( from matching, and the group runs to the first quote
  // that no backslash escapes. The raw string needs its own delimiter because the pattern itself
  // contains )".
  static const std::regex kCall(R"re(\b(?:Tr|Translatable)\("((?:[^"\\]|\\.)*)")re");
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& file = it->path();
    if (file.extension() != ".cpp" && file.extension() != ".h") continue;
    std::string error;
    const std::optional<std::string> text = engine::Files::ReadAll(file.string(), error);
    if (!text) continue;
    for (auto m = std::sregex_iterator(text->begin(), text->end(), kCall); m != std::sregex_iterator(); ++m)
      texts.insert(Unescaped((*m)[1].str()));
  }
}

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace

TranslationReport CheckTranslations(const std::string& assetsRoot, const std::string& sourceRoot) {
  TranslationReport report;
  std::set<std::string> texts;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(assetsRoot, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::string error;
    const std::optional<std::string> text =
        engine::Files::ReadAll(it->path().string(), error, engine::kMaxJsonBytes);
    const nlohmann::json value = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    CollectDataTexts(value, texts);  // a file that does not parse is reported by the load above
  }
  // Text files shown whole, by their content as the key (the privacy policy).
  for (const auto& e : fs::directory_iterator(fs::path(assetsRoot) / "resources", ec)) {
    if (e.path().extension() != ".txt") continue;
    std::string error;
    if (const std::optional<std::string> text = engine::Files::ReadAll(e.path().string(), error))
      texts.insert(*text);
  }
  const fs::path game = fs::path(sourceRoot) / "game";
  // The empty test comes first because "" / "game" would be a relative path and pick up a game
  // folder in the working directory.
  if (!sourceRoot.empty() && fs::is_directory(game, ec)) {
    CollectCodeTexts(game, texts);
    // The level editor's panels are read in the player's language too.
    CollectCodeTexts(fs::path(sourceRoot) / "engine" / "editor", texts);
  } else {
    report.lines.push_back("translations: no game sources here; only the data files' texts are checked");
  }
  // Applies to data and code texts alike, so a catalogue that lists "+" has it reported as unused.
  std::erase_if(texts, [](const std::string& t) { return !NeedsTranslation(t); });

  const fs::path locale = fs::path(assetsRoot) / "locale";
  std::vector<fs::path> catalogues;
  for (const auto& e : fs::directory_iterator(locale, ec))
    if (e.path().extension() == ".po") catalogues.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the report the same from run to run.
  std::sort(catalogues.begin(), catalogues.end());
  for (const fs::path& file : catalogues) {
    std::string error;
    engine::MessageCatalog::Entries entries;
    const std::optional<std::string> text = engine::Files::ReadAll(file.string(), error);
    // A catalogue that fails here gets no summary line, and the remaining ones are still checked.
    if (!text || !engine::MessageCatalog::Parse(*text, file.string(), entries, error)) {
      report.errors.push_back(error);
      continue;
    }
    int missing = 0, unused = 0;
    // With texts A, B, C and entries A, B, D, this loop reports C as missing and the next one D as
    // unused: 1 missing, 1 unused of 3 texts.
    for (const std::string& t : texts) {
      if (entries.contains(t)) continue;
      report.lines.push_back(file.string() + ": missing " + Quoted(t));
      ++missing;
    }
    for (const auto& [english, translated] : entries) {
      if (texts.contains(english)) continue;
      report.lines.push_back(file.string() + ": unused " + Quoted(english));
      ++unused;
    }
    report.lines.push_back("translations: " + file.stem().string() + " " + std::to_string(missing) +
                           " missing, " + std::to_string(unused) + " unused of " +
                           std::to_string(texts.size()) + " texts");
  }
  return report;
}
