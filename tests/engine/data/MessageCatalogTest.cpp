// The message catalogue: .po files read by the game, the language from the environment or a
// choice, English where an entry is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/data/Assets.h"
#include "engine/data/MessageCatalog.h"
#include "engine/platform/Log.h"
#include "tests/support/PlatformTempDir.h"

using namespace engine;

namespace {

// An assets folder with locale/de.po, the language variables cleared, English again afterwards.
class MessageCatalogTest : public ::testing::Test {
 protected:
  // Runs before each TEST_F of this class. The assets root, the environment and the chosen
  // language belong to the whole process, so what is changed here has to be put back in TearDown
  // or it would leak into other tests.
  void SetUp() override {
    savedRoot_ = Assets::Root();
    std::filesystem::create_directories(dir_ / "locale");
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before anything reads it.
    std::ofstream(dir_ / "locale/de.po") << "msgid \"Close\"\nmsgstr \"Schließen\"\n\n"
                                            "msgid \"{1} moved to {2}.\"\nmsgstr \"{2} hat jetzt {1}.\"\n";
    Assets::SetRoot(dir_.Path());
    for (const char* name : kVariables) {
      // The value is copied into the map before the variable is unset, because the pointer from
      // getenv need not stay valid after that.
      if (const char* v = std::getenv(name)) saved_[name] = v;
      unsetenv(name);
    }
  }
  void TearDown() override {
    // A variable that was not set before is left unset, which is different from being set to an
    // empty string.
    for (const char* name : kVariables) {
      unsetenv(name);
      if (saved_.contains(name)) setenv(name, saved_[name].c_str(), 1);
    }
    MessageCatalog::Use("en");
    Assets::SetRoot(savedRoot_);
  }

  // Listed in gettext's order of precedence: a variable further left wins over those after it.
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  PlatformTempDir dir_;
  std::string savedRoot_;
  std::map<std::string, std::string> saved_;
};

TEST(MessageCatalogParse, ReadsEntriesAndNamesTheLineOfAFault) {
  MessageCatalog::Entries entries;
  std::string error;
  // The parser works on text alone, so this test needs no folder. Neighbouring quoted strings are
  // joined into one, which makes "Two\n" and "lines" a single msgid. The empty msgid is the
  // header. "Back" is stored under its msgid only, without its msgctxt.
  ASSERT_TRUE(MessageCatalog::Parse(R"(# a comment
msgid ""
msgstr "Language: de\n"

msgid "Two\n"
"lines"
msgstr ""
"Zwei\n"
"Zeilen \"hier\""

#, fuzzy
msgid "Guess"
msgstr "Geraten"

msgid "Untranslated"
msgstr ""

msgctxt "menu"
msgid "Back"
msgstr "Zurück"
)",
                                    "de.po", entries, error))
      << error;
  EXPECT_EQ(entries, (MessageCatalog::Entries{{"Two\nlines", "Zwei\nZeilen \"hier\""}, {"Back", "Zurück"}}))
      << "no header, no fuzzy or empty entry";

  struct Bad {
    const char* text;
    const char* error;
  };
  for (const Bad& b : {Bad{"msgid \"a\"\nmsgstr \"b", "x.po:2: expected a quoted string after msgstr"},
                       Bad{"msgstr \"b\"", "x.po:1: msgstr without its msgid"},
                       Bad{"msgid \"a\"\nmsgid_plural \"as\"", "x.po:2: plural entries are not used here"},
                       Bad{"msgid \"a\"\nmsgstr \"\\q\"", "x.po:2: unknown escape \\q after msgstr"},
                       Bad{"msgid \"a\"\nmsgstr \"b\"\n\"c\"d\"", "x.po:3: a quote inside a string"},
                       Bad{"msgid \"a\"\nmsgid \"b\"", "x.po:2: msgid without a msgstr before it"},
                       Bad{"msgid \"a\"", "x.po:1: the last msgid has no msgstr"},
                       Bad{"msgfoo \"a\"", "x.po:1: unknown keyword \"msgfoo\""}}) {
    SCOPED_TRACE(b.text);
    MessageCatalog::Entries ignored;
    EXPECT_FALSE(MessageCatalog::Parse(b.text, "x.po", ignored, error));
    // Only the start is compared, so a message may go on with more detail.
    EXPECT_TRUE(error.starts_with(b.error)) << error;
  }
}

TEST_F(MessageCatalogTest, TheEnvironmentPicksTheLanguageInGettextsOrder) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* language;
  };
  // Region, encoding and modifier are dropped, so de_DE.UTF-8 and de_AT@euro both give de. C and
  // POSIX mean English. LANGUAGE is a list tried from the left, and when none of its entries has a
  // catalogue the search goes on: fr there and de_CH in LANG still give de.
  const Case cases[] = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "C"}}, "en"},
      {{{"LANG", "en_GB.UTF-8"}, {"LC_ALL", "de_AT@euro"}}, "de"},
      {{{"LANGUAGE", "fr:de"}, {"LC_ALL", "en_US"}}, "de"},  // fr has no catalogue
      {{{"LANGUAGE", "fr"}, {"LANG", "de_CH"}}, "de"},
      {{{"LANG", "POSIX"}}, "en"},
  };
  for (const Case& c : cases) {
    // Clearing all four first keeps a variable of the previous case from deciding this one.
    for (const char* name : kVariables) unsetenv(name);
    for (const auto& [name, value] : c.env) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(MessageCatalog::EnvironmentLanguage(), c.language) << testing::PrintToString(c.env);
  }
  // The folder holds only de.po; English is listed too, since it needs no file.
  EXPECT_EQ(MessageCatalog::Languages(), (std::vector<std::string>{"de", "en"}));
}

TEST_F(MessageCatalogTest, TextsAreTranslatedWhereAnEntryIsAndEnglishElsewhere) {
  setenv("LANG", "de_DE.UTF-8", 1);
  const uint64_t before = MessageCatalog::Generation();
  // An empty name takes the language from the environment, here from LANG. The generation number
  // has to grow with the switch, so a holder of translated text can tell that it is out of date.
  MessageCatalog::Use("");
  EXPECT_EQ(MessageCatalog::Language(), "de");
  EXPECT_GT(MessageCatalog::Generation(), before);
  EXPECT_EQ(Tr("Close"), "Schließen");
  EXPECT_EQ(Tr("Open"), "Open") << "no entry: English";
  // The numbers tie arguments to places, so a translation may reorder them: Space is {1} and Pause
  // is {2}, and the German text starts with {2}.
  EXPECT_EQ(Tr("{1} moved to {2}.", {"Space", "Pause"}), "Pause hat jetzt Space.");
  // An argument may be used more than once, and inserted text is not searched again: the second
  // argument is itself {1} and stays as it is.
  EXPECT_EQ(Tr("{1} and {1} again, {2}", {"x", "{1}"}), "x and x again, {1}") << "untranslated, args kept";

  MessageCatalog::Use("en");
  EXPECT_EQ(Tr("Close"), "Close");

  LogCapture log;
  MessageCatalog::Use("fr");
  EXPECT_EQ(MessageCatalog::Language(), "en");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No texts for language \"fr\""));
  // This replaces the good catalogue with one whose second line lacks its closing quote. The
  // language was used before, so the test also needs Use to read the file again.
  std::ofstream(dir_ / "locale/de.po") << "msgid \"Close\"\nmsgstr \"Schließen\n";
  MessageCatalog::Use("de");
  EXPECT_EQ(Tr("Close"), "Close") << "a damaged catalogue leaves the game in English";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "de.po:2: expected a quoted string"));
}

}  // namespace
