#pragma once
// The message catalogue: every text a player reads is looked up here by its English text, in the
// gettext .po file of the chosen language under <assets>/locale/ ("de.po"). The files are read by
// the game itself, so no locale database of the system is needed. An English text with no entry
// (or an empty or fuzzy one) is shown as it is.
//
//   label->SetText(Tr("Settings"));
//   message = Tr("Press a key for {1} (Escape cancels)", {label});
//
// UIText translates its text when drawing, so texts written in data (templates, story pages) need
// no call. Everything here runs on the main thread.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MessageCatalog final {
 public:
  MessageCatalog() = delete;

  using Entries = std::map<std::string, std::string, std::less<>>;

  // Reads .po text: msgid/msgstr pairs with their continuation lines and C escapes (\n \t \" \\).
  // Comments, the header (empty msgid), msgctxt, fuzzy entries and empty translations are
  // skipped. Plural entries are not used by the game and are refused. False with
  // "<fileName>:<line>: <reason>" in `error` on the first line that cannot be read.
  [[nodiscard]] static bool Parse(std::string_view text, std::string_view fileName, Entries& out,
                                  std::string& error);

  // The language the environment asks for: the first of LANGUAGE (a colon list; its first entry
  // with a catalogue wins), LC_ALL, LC_MESSAGES and LANG that is set, as a language code ("de"
  // from "de_DE.UTF-8"); "en" for "C", "POSIX" or nothing set.
  [[nodiscard]] static std::string EnvironmentLanguage();
  // The languages with a catalogue in the assets folder, and "en", sorted.
  [[nodiscard]] static std::vector<std::string> Languages();

  // Switches to `language` ("" for EnvironmentLanguage()): its catalogue is loaded, or none for
  // "en". A missing or bad catalogue is a warning, and the texts stay English.
  static void Use(std::string_view language);
  [[nodiscard]] static const std::string& Language();
  // Grows with every switch, so a cached rendering knows when to look again.
  [[nodiscard]] static uint64_t Generation();

  // The translation of `english`, or `english` itself.
  [[nodiscard]] static const std::string& Translate(const std::string& english);
};

// Marks an English text that is translated where it is shown (a default format kept in a field,
// say), so `nozzle-content check` finds it; returns it as it is.
[[nodiscard]] constexpr const char* Translatable(const char* english) { return english; }

// The translation of an English text; "{1}", "{2}"... in it are replaced by `args` in order, after
// translating, so a language can put them where its grammar wants them.
[[nodiscard]] std::string Tr(std::string_view english);
[[nodiscard]] std::string Tr(std::string_view english, std::initializer_list<std::string_view> args);

}  // namespace engine
