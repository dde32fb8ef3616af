/*
 * Looks up translations of English texts in a catalogue loaded from a .po file. Use picks a
 * language, reads its file, and Parse turns the text into a map from English to translation; both
 * Tr functions then go through Translate, which falls back to the English text. The language, its
 * entries and a generation counter live in one shared State, which Use alone changes. Until Use
 * has been called the map is empty and texts come back in English.
 */
#include "engine/data/MessageCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/data/Assets.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

constexpr size_t kMaxCatalogueBytes = 4u * 1024u * 1024u;

// The catalogue in use. `entries` is empty while the language is "en", because the English texts
// are themselves the keys.
struct State {
  std::string language = "en";
  MessageCatalog::Entries entries;
  uint64_t generation = 0;
};

// A local static is built on the first call, so lookups work however early they happen.
State& Current() {
  static State s;
  return s;
}

std::string CataloguePath(std::string_view language) {
  return Paths::Join(Paths::Join(Assets::Root(), "locale"), std::string(language) + ".po");
}

// The language code of a locale name: "de" from "de_DE.UTF-8@euro"; "en" for C and POSIX.
std::string LanguageOf(std::string_view locale) {
  // Without a separator `end` is npos and substr takes the whole name. "C.UTF-8" is cut to "C",
  // lowered to "c" and mapped to "en"; a name that starts with a separator leaves an empty code,
  // also "en".
  const size_t end = locale.find_first_of("_.@");
  std::string code(locale.substr(0, end));
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code == "c" || code == "posix" || code.empty() ? "en" : code;
}

// English needs no file, so it counts as present.
bool HasCatalogue(std::string_view language) {
  return language == "en" || Files::Exists(CataloguePath(language));
}

// One quoted .po string ("..." with escapes) at the start of `s`; nothing when it is not one.
std::optional<std::string> Quoted(std::string_view s, std::string& why) {
  // The size test keeps a single quote character from counting as both the opening and the closing
  // one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    why = "expected a quoted string";
    return std::nullopt;
  }
  std::string out;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      why = "a quote inside a string must be written \\\"";
      return std::nullopt;
    }
    if (c == '\\') {
      // A backslash just before the closing quote would escape that quote and leave the string
      // open, so it is refused before the next character is read.
      if (i + 2 >= s.size()) {
        why = "a string ends in a lone backslash";
        return std::nullopt;
      }
      switch (s[++i]) {
        case 'n':
          c = '\n';
          break;
        case 't':
          c = '\t';
          break;
        case '"':
          c = '"';
          break;
        case '\\':
          c = '\\';
          break;
        default:
          why = "unknown escape \\";
          why += s[i];
          return std::nullopt;
      }
    }
    out.push_back(c);
  }
  return out;
}

// The carriage return is included so that files with Windows line ends read the same.
std::string_view Trimmed(std::string_view s) {
  const size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(" \t\r") - begin + 1);
}

}  // namespace

// Works line by line, gathering one entry in `id` and `str`; `finish` stores it once the next
// entry begins or the text ends. `out` is not cleared, and on failure it keeps the entries stored
// before the bad line, so pass a fresh map.
bool MessageCatalog::Parse(std::string_view text, std::string_view fileName, Entries& out,
                           std::string& error) {
  enum class Field { None, Context, Id, Str };
  Field field = Field::None;
  std::string id, str;
  bool fuzzy = false, hasId = false, hasStr = false;
  int line = 0;
  auto fail = [&](const std::string& why) {
    error = std::string(fileName) + ":" + std::to_string(line) + ": " + why;
    return false;
  };
  auto finish = [&] {
    // The header is dropped here because its msgid is empty. A msgid that occurs again replaces
    // the earlier translation.
    if (hasId && hasStr && !id.empty() && !str.empty() && !fuzzy) out.insert_or_assign(id, str);
    id.clear();
    str.clear();
    fuzzy = hasId = hasStr = false;
    field = Field::None;
  };
  size_t start = 0;
  // At the last line find gives npos, `end` becomes the text size and `start` moves one past it,
  // which ends the loop; a final newline is therefore not required.
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view raw = Trimmed(text.substr(start, end - start));
    start = end + 1;
    ++line;
    if (raw.empty()) continue;
    if (raw.starts_with("#,")) {
      // Flags stand before the entry they describe, so the previous entry is stored first;
      // otherwise its translation would be dropped as fuzzy.
      if (hasStr) finish();
      fuzzy = fuzzy || raw.find("fuzzy") != std::string_view::npos;
      continue;
    }
    if (raw.front() == '#') continue;
    std::string why;
    if (raw.front() == '"') {
      const std::optional<std::string> more = Quoted(raw, why);
      if (!more) return fail(why);
      // Continuation strings are appended to whichever part came last. Those after a msgctxt are
      // checked for syntax but not kept.
      if (field == Field::Id)
        id += *more;
      else if (field == Field::Str)
        str += *more;
      else if (field == Field::None)
        return fail("a string outside any msgid or msgstr");
      continue;
    }
    const size_t space = raw.find_first_of(" \t");
    const std::string_view keyword = raw.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? "" : Trimmed(raw.substr(space));
    const std::optional<std::string> value = Quoted(rest, why);
    if (!value) return fail(why + " after " + std::string(keyword));
    if (keyword == "msgctxt") {
      // The context is not part of the key, so the same msgid under two contexts shares one entry,
      // the later one.
      if (hasStr) finish();
      field = Field::Context;
    } else if (keyword == "msgid") {
      if (hasStr) finish();
      if (hasId) return fail("msgid without a msgstr before it");
      hasId = true;
      id = *value;
      field = Field::Id;
    } else if (keyword == "msgstr") {
      if (!hasId || hasStr) return fail("msgstr without its msgid");
      hasStr = true;
      str = *value;
      field = Field::Str;
    } else if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) {
      return fail("plural entries are not used here");
    } else {
      return fail("unknown keyword \"" + std::string(keyword) + "\"");
    }
  }
  // No further line follows to complete the last entry, so it is checked and stored here.
  if (hasId && !hasStr) return fail("the last msgid has no msgstr");
  finish();
  return true;
}

// With LANGUAGE="fr:de" and only de.po present the result is "de". The other variables are taken
// without looking for a catalogue; Use warns if there is none. An empty variable counts as unset.
std::string MessageCatalog::EnvironmentLanguage() {
  if (const char* list = std::getenv("LANGUAGE"); list && list[0] != '\0') {
    std::string_view rest(list);
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      const std::string code = LanguageOf(rest.substr(0, colon));
      if (HasCatalogue(code)) return code;
      rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && value[0] != '\0') return LanguageOf(value);
  return "en";
}

std::vector<std::string> MessageCatalog::Languages() {
  std::vector<std::string> codes{"en"};
  std::error_code ec;
  // With the error code overload a missing folder gives an empty iteration instead of an
  // exception, leaving just "en". Directory order is unspecified, hence the sort.
  for (const auto& e : std::filesystem::directory_iterator(Paths::Join(Assets::Root(), "locale"), ec))
    if (e.path().extension() == ".po") codes.push_back(e.path().stem().string());
  std::sort(codes.begin(), codes.end());
  return codes;
}

// `code` is copied before the state changes, so passing the result of Language() works. The state
// is then reset to English, so each early return leaves it consistent, and the generation grows
// even when loading fails.
void MessageCatalog::Use(std::string_view language) {
  State& s = Current();
  const std::string code = language.empty() ? EnvironmentLanguage() : std::string(language);
  ++s.generation;
  s.entries.clear();
  s.language = "en";
  if (code == "en") return;
  const std::string path = CataloguePath(code);
  std::string error;
  const std::optional<std::string> text = Files::ReadAll(path, error, kMaxCatalogueBytes);
  // Parsed into a local map so that a file failing halfway does not leave some texts translated.
  Entries entries;
  if (!text || !Parse(*text, path, entries, error)) {
    Log::Warning("No texts for language \"" + code + "\" (" + error + "); the game speaks English");
    return;
  }
  s.entries = std::move(entries);
  s.language = code;
}

const std::string& MessageCatalog::Language() { return Current().language; }

uint64_t MessageCatalog::Generation() { return Current().generation; }

// The result refers either to the argument or to the loaded map. It must not be kept beyond the
// argument's life or the next Use, which clears the map; Tr returns a copy instead.
const std::string& MessageCatalog::Translate(const std::string& english) {
  const Entries& entries = Current().entries;
  const auto it = entries.find(english);
  return it == entries.end() ? english : it->second;
}

std::string Tr(std::string_view english) { return MessageCatalog::Translate(std::string(english)); }

std::string Tr(std::string_view english, std::initializer_list<std::string_view> args) {
  std::string out = Tr(english);
  int n = 1;
  for (std::string_view arg : args) {
    std::string mark = "{";
    mark += std::to_string(n++);
    mark += '}';
    // Each occurrence of the mark is replaced, and the search resumes after the inserted text, so
    // an argument containing its own mark cannot loop forever. The closing brace keeps "{1}" from
    // matching inside "{10}".
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + arg.size()))
      out.replace(at, mark.size(), arg);
  }
  return out;
}

}  // namespace engine
