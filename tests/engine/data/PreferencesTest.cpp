// The integer preference store and its file.
#include "engine/data/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "tests/support/PlatformTempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Preferences;

namespace {

// The tests drive the process-wide Preferences store and compare what it answers with the bytes of
// its JSON file. Reload only forgets what is in memory; the file is read at the next access, so
// the paths and the file must be in place by then. Changes are saved at once unless persistent
// data is switched to memory only. One fixture keeps everything in a single folder. The other
// splits data and config folders to test how a file is moved from the first to the second.
constexpr const char* kKey = "_ConfirmedPrivacyPolicy_";

class PlatformPreferences : public ::testing::Test {
 protected:
  // The path has to be set first: Reload then drops values left by an earlier test, and the next
  // access reads from the new folder.
  void SetUp() override {
    engine::Paths::SetPersistentDataPath(dir.Path());
    Preferences::Reload();
  }
  std::string FilePath() const { return dir / "preferences.json"; }
  // Goes around the store to plant any bytes. Binary mode keeps them unchanged, and the stream
  // closes on return, so the file is complete for the next read.
  void WriteFile(const std::string& text) const {
    std::ofstream out(FilePath(), std::ios::binary);
    out << text;
  }
  PlatformTempDir dir;
};

}  // namespace

TEST_F(PlatformPreferences, ValuesPersistAcrossReload) {
  EXPECT_FALSE(Preferences::HasKey(kKey));
  EXPECT_EQ(Preferences::GetInt(kKey, 7), 7);
  EXPECT_FALSE(engine::Files::Exists(FilePath()));  // reading alone writes nothing

  Preferences::SetInt(kKey, -1);
  // The largest 32-bit int, which must survive the file without loss.
  Preferences::SetInt("volume", 2147483647);
  Preferences::SetInt("gone", 5);
  Preferences::DeleteKey("gone");
  Preferences::DeleteKey("never there");
  // Without this the checks below would be answered from memory and say nothing about the file.
  Preferences::Reload();

  EXPECT_TRUE(Preferences::HasKey(kKey));
  EXPECT_EQ(Preferences::GetInt(kKey), -1);
  EXPECT_EQ(Preferences::GetInt("volume"), 2147483647);
  EXPECT_FALSE(Preferences::HasKey("gone"));

  const auto text = engine::Files::ReadAll(FilePath());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"_ConfirmedPrivacyPolicy_\": -1"), std::string::npos) << *text;
  // A listing of the whole folder also shows that saving leaves no temporary file behind.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"preferences.json"});
}

TEST_F(PlatformPreferences, ChangesWhileInMemoryAreNeverWrittenAndReloadForgetsThem) {
  Preferences::SetInt("volume", 3);
  const auto before = engine::Files::ReadAll(FilePath());
  ASSERT_TRUE(before);

  // While this is on, setting and deleting work on the values in memory only.
  engine::Paths::SetPersistentDataInMemory(true);
  Preferences::SetInt("volume", 9);
  Preferences::SetInt(kKey, 1);
  Preferences::DeleteKey("volume");
  EXPECT_EQ(Preferences::GetInt(kKey), 1) << "the change is kept in memory";
  engine::Paths::SetPersistentDataInMemory(false);
  // Compared after the switch is off again, so this also shows that turning it off does not flush
  // the held changes.
  EXPECT_EQ(engine::Files::ReadAll(FilePath()), before);

  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("volume"), 3);
  EXPECT_FALSE(Preferences::HasKey(kKey));
}

TEST_F(PlatformPreferences, SetIntsSavesTogetherAndWritesNothingWhenNothingChanged) {
  Preferences::SetInts({{"MusicVolume", 40}, {"EffectsVolume", 60}});
  // Bytes put there behind the store's back show whether the next call rewrites the file.
  const std::string marker = "{\"marker\": 1}";
  WriteFile(marker);
  // The comparison is with the values in memory, so the marker in the file is neither noticed nor
  // overwritten.
  Preferences::SetInts({{"MusicVolume", 40}, {"EffectsVolume", 60}});
  EXPECT_EQ(engine::Files::ReadAll(FilePath()), marker) << "the same values: no write";

  // One of the two values differs, which is enough to save. The file is built from memory, so the
  // planted marker goes.
  Preferences::SetInts({{"MusicVolume", 40}, {"EffectsVolume", 65}});
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("MusicVolume"), 40);
  EXPECT_EQ(Preferences::GetInt("EffectsVolume"), 65);
  EXPECT_FALSE(Preferences::HasKey("marker")) << "one changed value rewrites the whole store";
  EXPECT_EQ(dir.List(), std::vector<std::string>{"preferences.json"});
}

// A reader that keeps a value while the version stands must see every change that reaches GetInt.
TEST_F(PlatformPreferences, TheVersionMovesWithEveryChangeOfAValueAndOnlyThen) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  struct Step {
    const char* what;
    void (*change)();
    bool moves;
  };
  // The steps run in order on one store, so each depends on those before. After the second, a is
  // 3, which leaves the new key c as the only change in the third. The later steps delete b and
  // then c, the one key with that prefix. A reload counts as a change because the file may hold
  // other values.
  const Step steps[] = {
      {"the same value", [] { Preferences::SetInt("a", 1); }, false},
      {"a new value", [] { Preferences::SetInt("a", 3); }, true},
      {"a new key",
       [] {
         Preferences::SetInts({{"a", 3}, {"c", 0}});
       },
       true},
      {"a missing key deleted", [] { Preferences::DeleteKey("never there"); }, false},
      {"a key deleted", [] { Preferences::DeleteKey("b"); }, true},
      {"no key with the prefix", [] { Preferences::DeleteKeysStartingWith("z"); }, false},
      {"keys with the prefix", [] { Preferences::DeleteKeysStartingWith("c"); }, true},
      {"a reload", [] { Preferences::Reload(); }, true},
  };
  for (const Step& step : steps) {
    const uint64_t before = Preferences::Version();
    step.change();
    // Only a difference is asked for, so the test does not fix by how much the version moves.
    EXPECT_EQ(Preferences::Version() != before, step.moves) << step.what;
  }
}

TEST_F(PlatformPreferences, UnreadableFileGivesAnEmptyStoreAndAWarning) {
  struct Case {
    const char* name;
    // A std::string, because two cases contain NUL bytes; those are built with an explicit length,
    // as a C string would stop at the first one.
    std::string text;
  };
  // Some of these begin as valid JSON with a plain "a" and fail only later or by size. The check
  // on "a" below shows that no part of a refused file is kept. The padded one is well formed and
  // is turned down for its two megabytes of spaces alone.
  const Case cases[] = {
      {"broken JSON", "{\"_ConfirmedPrivacyPolicy_\": 1"},
      {"trailing garbage", "{\"a\": 1} x"},
      {"an array", "[1, 2]"},
      {"a number", "42"},
      {"empty", ""},
      {"binary", std::string("\0\xff\xfe", 3)},
      {"deep nesting", "{\"a\": " + std::string(200000, '[')},
      {"too large", "{\"a\": 1" + std::string(2u * 1024u * 1024u, ' ') + "}"},
      {"only white space", " \n\t "},
      {"UTF-16", std::string("\xff\xfe{\0\"\0a\0\"\0:\0 \0\x31\0}\0", 18)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    Preferences::Reload();
    // Capturing starts after Reload and still sees the warning, because the file is read by the
    // first HasKey.
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey(kKey));
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Two lookups but one warning: after a failed read the store counts as loaded and empty, and
    // does not try again.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, FilePath())) << "the line names the file";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as " + FilePath() + ".damaged"));

    // The store still works and its next write replaces the bad file with a good one; the bad
    // bytes stay beside it.
    Preferences::SetInt(kKey, 1);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt(kKey), 1);
    // The copy must match byte for byte, and each round overwrites the one from the round before.
    EXPECT_EQ(engine::Files::ReadAll(FilePath() + ".damaged"), c.text);
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"preferences.json", "preferences.json.damaged"}))
      << "one copy, the newest";
}

TEST_F(PlatformPreferences, AUtf8ByteOrderMarkIsAccepted) {
  WriteFile("\xEF\xBB\xBF{\"_ConfirmedPrivacyPolicy_\": 1}");
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  // The mark is no fault, so there is neither a warning nor a copy set aside.
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_FALSE(engine::Files::Exists(FilePath() + ".damaged"));
}

TEST_F(PlatformPreferences, ValuesThatAreNotIntegersAreSkippedByKey) {
  // The bounds of a 32-bit int decide: -2147483648 is the lowest that fits and is kept, while
  // 4294967296 is 2^32 and is skipped. The "good" inside "nested" must not replace the outer one.
  WriteFile(R"({"good": 3, "float": 1.5, "text": "1", "big": 4294967296, "nested": {"good": 9, "x": [[[1]]]},
                "flag": true, "none": null, "low": -2147483648, "last": 4})");
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("good"), 3);
  EXPECT_EQ(Preferences::GetInt("low"), -2147483648);
  EXPECT_EQ(Preferences::GetInt("last"), 4);
  for (const char* key : {"float", "text", "big", "nested", "flag", "none", "x"}) {
    EXPECT_FALSE(Preferences::HasKey(key)) << key;
  }
  // One warning for each of float, text, big, nested, flag and none. The x lies inside "nested"
  // and gets none of its own.
  EXPECT_EQ(log.Count(LogLevel::Warning), 6u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"nested\""));
  EXPECT_TRUE(engine::Files::Exists(FilePath() + ".damaged")) << "the next write would drop those values";
}

TEST_F(PlatformPreferences, FailedWriteIsAnErrorAndKeepsTheValueInMemory) {
  // The persistent folder is a regular file, so the write cannot happen.
  const std::string blocked = dir / "blocked";
  { std::ofstream(blocked) << "file"; }
  // The store will look for preferences.json beneath this path, and nothing can be created beneath
  // a regular file.
  engine::Paths::SetPersistentDataPath(blocked);
  Preferences::Reload();
  LogCapture log;
  Preferences::SetInt(kKey, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot save preferences"));
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
}

namespace {

// The layout of a player's machine: saves in the data folder, settings in the config folder.
class PreferencesMove : public ::testing::Test {
 protected:
  // Both folders exist but hold no preferences yet. After the Reload nothing is loaded, so each
  // test can plant its files first, and its first access to the store decides about the move.
  void SetUp() override {
    engine::Paths::SetPersistentDataPath(dir / "data");
    engine::Paths::SetConfigPath(dir / "config");
    ASSERT_TRUE(engine::Files::CreateDirectories(dir / "data"));
    ASSERT_TRUE(engine::Files::CreateDirectories(dir / "config"));
    Preferences::Reload();
  }
  // With an empty config path the store falls back to the data folder, which the other fixture
  // relies on.
  void TearDown() override { engine::Paths::SetConfigPath(""); }
  [[nodiscard]] std::string OldFile() const { return dir / "data/preferences.json"; }
  [[nodiscard]] std::string NewFile() const { return dir / "config/preferences.json"; }
  static constexpr const char* kOld = "{\n  \"volume\": 7,\n  \"_ConfirmedPrivacyPolicy_\": 1\n}\n";
  PlatformTempDir dir;
};

}  // namespace

TEST_F(PreferencesMove, AFileInTheOldPlaceIsMovedOnceWithEveryValue) {
  ASSERT_TRUE(engine::Files::WriteAll(OldFile(), kOld).ok);
  // This first read is what triggers the move, so the two file checks have to come after it.
  EXPECT_EQ(Preferences::GetInt("volume"), 7);
  EXPECT_EQ(Preferences::GetInt(kKey), 1);
  EXPECT_FALSE(engine::Files::Exists(OldFile()));
  EXPECT_EQ(engine::Files::ReadAll(NewFile()), kOld) << "moved as it was, not rewritten";
  // Later saves go to the new place only, and must not bring the old file back.
  Preferences::SetInt("volume", 3);
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("volume"), 3);
  EXPECT_FALSE(engine::Files::Exists(OldFile()));
}

TEST_F(PreferencesMove, AProcessKilledBetweenTheStepsLosesNothingAndTheNextStartFinishes) {
  ASSERT_TRUE(engine::Files::WriteAll(OldFile(), kOld).ok);
  // The kill happens in a child process because SIGKILL cannot be caught and would end the whole
  // test run. The child works on the same folder, so the parent can inspect what it left.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    (void)Preferences::MoveFile(OldFile(), NewFile(), [] { raise(SIGKILL); });
    // _exit ends the child without running exit handlers or flushing buffers copied from the
    // parent, and keeps it from going on with the rest of the tests.
    _exit(0);  // not reached when the kill works
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes sure the child really died from the kill between the steps. A normal exit would mean the
  // callback did not stop the move, and the checks below would prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the move went through unhindered";
  // Both files are whole at this point, so the copy is finished before the original is removed,
  // and a crash between the two cannot lose the values.
  EXPECT_EQ(engine::Files::ReadAll(OldFile()), kOld);
  EXPECT_EQ(engine::Files::ReadAll(NewFile()), kOld);

  // The first access in this process finds two identical files and finishes the job by removing
  // the old one.
  EXPECT_EQ(Preferences::GetInt("volume"), 7);
  EXPECT_FALSE(engine::Files::Exists(OldFile()));
  EXPECT_EQ(engine::Files::ReadAll(NewFile()), kOld);
}

TEST_F(PreferencesMove, AnOldFileThatDiffersFromTheNewOneIsLeftAlone) {
  ASSERT_TRUE(engine::Files::WriteAll(OldFile(), kOld).ok);
  ASSERT_TRUE(engine::Files::WriteAll(NewFile(), "{\"volume\": 2}\n").ok);
  LogCapture log;
  // With different contents neither file can be dropped without losing values. The new place wins,
  // and the old file stays with a warning, unlike the identical pair in the test above.
  EXPECT_EQ(Preferences::GetInt("volume"), 2);
  EXPECT_EQ(engine::Files::ReadAll(OldFile()), kOld);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "an older file stays in"));
}

TEST_F(PreferencesMove, AChosenDataFolderKeepsThePreferencesToo) {
  engine::Paths::SetConfigPath("");
  // This folder has not been created, so saving has to create it. No Reload is needed after the
  // change of paths, because nothing has been loaded since SetUp.
  engine::Paths::SetPersistentDataPath(dir / "run");
  Preferences::SetInt("volume", 4);
  EXPECT_TRUE(engine::Files::Exists(dir / "run/preferences.json"));
}

TEST_F(PreferencesMove, ARunThatWritesNothingReadsTheOldFileWhereItIsAndLeavesTheMove) {
  ASSERT_TRUE(engine::Files::WriteAll(OldFile(), kOld).ok);
  engine::Paths::SetPersistentDataInMemory(true);
  // A run that must not write cannot move the file either, so the value is read directly from the
  // old place.
  EXPECT_EQ(Preferences::GetInt("volume"), 7);
  Preferences::SetInt("volume", 1);
  engine::Paths::SetPersistentDataInMemory(false);
  EXPECT_EQ(engine::Files::ReadAll(OldFile()), kOld);
  EXPECT_FALSE(engine::Files::Exists(NewFile()));
  // Drops the value 1 that was held in memory. Writing is allowed again, so the next access makes
  // the postponed move and finds the 7 from the file.
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("volume"), 7);
  EXPECT_FALSE(engine::Files::Exists(OldFile()));
}
