// A damaged save file: one warning line naming the file and what was wrong, the default record,
// and the damaged bytes kept as GameSave.json.damaged before the game writes over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/JsonIO.h"
#include "engine/platform/Log.h"
#include "game/save/GameSave.h"
#include "tests/game/save/SaveTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Several cases are made from this one text: cut in half for "truncated", re-encoded for "UTF-16",
// and prefixed for the byte-order-mark test. It gives no savedRotation or allowContinuousShoot, so
// those two keep a new record's values. GoodRecord() must be changed together with it.
constexpr const char* kGood =
    R"({"savedPosition": {"x": 1, "y": 2, "z": 3}, "savedPlayerCharacterId": "Double01", "tokenNumber": 9,
        "chapter": 2, "occuredEvents": ["a", "b"]})";

// What kGood reads as. Fields not assigned here stay as GameSaveData constructs them, which is
// also how Load fills keys that a readable file lacks.
GameSaveData GoodRecord() {
  GameSaveData d;
  d.savedPosition = {1, 2, 3};
  d.savedPlayerCharacterId = "Double01";
  d.tokenNumber = 9;
  d.chapter = 2;
  d.occuredEvents = {"a", "b"};
  return d;
}

// Little-endian UTF-16 with its byte-order mark: "{" becomes 7B 00. Pairing each char with a zero
// byte is right for ASCII input only.
std::string Utf16(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    // Appended as a single char; appending the literal "\0" would add nothing, since a C string
    // ends at its first zero byte.
    out += '\0';
  }
  return out;
}

class DamagedSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureDesignerAsset(save, file); }
  PlatformTempDir dir;
  // Initialised from dir, so it must stay declared after it.
  std::string file = dir / "GameSave.json";
  GameSave save;
};

}  // namespace

TEST_F(DamagedSaveTest, ReportedOnceAndKeptBesideTheFile) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // in the warning line
  };
  const std::string good = kGood;
  // Each entry should be wrong in one way only. The brackets of "too deep" balance, so just the
  // nesting is at fault, and "too large" is a well-formed object padded with spaces to 14 bytes
  // more than kMaxJsonBytes.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"white space only", "  \n", "empty"},
      {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
      {"not JSON", "GameSave v2\n", "not valid JSON"},
      {"not an object", "[1, 2, 3]", "expected an object"},
      {"too deep", "{\"occuredEvents\": " + std::string(100, '[') + std::string(100, ']') + "}",
       "nested deeper"},
      {"too large", "{\"chapter\": 1" + std::string(engine::kMaxJsonBytes, ' ') + "}", "larger than"},
      {"UTF-16", Utf16(kGood), "UTF-16"},
  };
  // The cases share one folder and one asset, so each round must replace the .damaged copy of the
  // round before; the listing after the loop relies on that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.bytes);
    LogCapture log;
    save.Load();
    EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
    // ASSERT rather than EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    const engine::LogEntry& line = log.Entries()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find(file), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("kept as " + file + ".damaged"), std::string::npos) << line.text;

    // The game writes over the file; the damaged bytes stay beside it.
    save.CurrentValue() = Progress();
    ASSERT_TRUE(save.Save());
    EXPECT_EQ(ReadBytes(file + ".damaged"), c.bytes);
    // A second asset has no record in memory, so what it holds after Load comes from the disk and
    // proves that Save replaced the damaged bytes.
    GameSave next;
    ConfigureDesignerAsset(next, file);
    next.Load();
    EXPECT_EQ(*next.CurrentValue(), Progress());
  }
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"GameSave.json", "GameSave.json.damaged"}))
      << "one copy, the newest";
}

TEST_F(DamagedSaveTest, TheCopyIsNeverWrittenThroughALink) {
  const std::string elsewhere = dir / "elsewhere.txt";
  WriteBytes(elsewhere, "not the game's");
  // The link sits at the very name the copy would take, so a write that followed it would
  // overwrite elsewhere.txt.
  std::filesystem::create_symlink(elsewhere, file + ".damaged");
  WriteBytes(file, "GameSave v2\n");
  LogCapture log;
  save.Load();
  EXPECT_TRUE(log.Contains(LogLevel::Error, file + ".damaged")) << "the failed copy is an error line";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "symbolic link"));
  EXPECT_EQ(ReadBytes(elsewhere), "not the game's");
  EXPECT_TRUE(std::filesystem::is_symlink(file + ".damaged"));
}

TEST_F(DamagedSaveTest, AValueOfTheWrongTypeKeepsItsDefaultAndIsNamed) {
  const std::string bytes = R"({"savedPlayerCharacterId": "Double01", "tokenNumber": "nine", "chapter": 2,
                                "savedPosition": {"x": true, "y": 2}})";
  WriteBytes(file, bytes);
  LogCapture log;
  save.Load();
  // Starts from a new record, not DesignerDefault(): the designer's default stands in for a file
  // that can't be used at all, while single bad values fall back to GameSaveData's own. The
  // readable y of 2 is dropped along with the bad x.
  GameSaveData expected;
  expected.savedPlayerCharacterId = "Double01";
  expected.chapter = 2;
  EXPECT_EQ(*save.CurrentValue(), expected)
      << "the other keys are read; a vector with a bad member is one value";
  ASSERT_EQ(log.Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Damaged save file " + file + ": tokenNumber"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Warning, "Damaged save file " + file + ": savedPosition: x: expected a number"));
  EXPECT_EQ(ReadBytes(file + ".damaged"), bytes);
}

TEST_F(DamagedSaveTest, AValueThatCannotBeProgressKeepsItsDefaultAndIsNamed) {
  struct Case {
    const char* name;
    const char* replaces;  // the key of the good record that the case gives instead
    const char* members;
    const char* warning;  // after "Damaged save file <path>: "
    GameSaveData expected;
  };
  // Each expected record is the good one with just the refused field put back to a new record's
  // value, so a refusal that spilled over to other fields would show.
  GameSaveData noTokens = GoodRecord(), firstChapter = GoodRecord(), noPosition = GoodRecord();
  noTokens.tokenNumber = 0;
  firstChapter.chapter = 0;
  noPosition.savedPosition = {};
  GameSaveData lastOfTwo = GoodRecord();
  lastOfTwo.tokenNumber = 4;
  // 3e38 still fits in a float, whose largest value is about 3.4e38, so the coordinate limit
  // refuses it and not an overflow. In the last case chapter comes twice because the good members
  // already supply it; both are 2, so tokenNumber, 9 then 4, is what shows that the last value
  // wins.
  const Case cases[] = {
      {"negative tokens", "tokenNumber", R"("tokenNumber": -3)",
       "tokenNumber: -3 is negative; that value keeps its default", noTokens},
      {"chapter far ahead", "chapter", R"("chapter": 99)", "chapter: 99 is outside 0..31", firstChapter},
      {"chapter before the first", "chapter", R"("chapter": -1)", "chapter: -1 is outside 0..31",
       firstChapter},
      {"position out of the level", "savedPosition", R"("savedPosition": {"x": 3e38, "y": 2, "z": 3})",
       "savedPosition: a coordinate lies beyond 1e8 units", noPosition},
      {"repeated keys, in one line", "tokenNumber", R"("tokenNumber": 9, "tokenNumber": 4, "chapter": 2)",
       "chapter, tokenNumber: given more than once; the last value is read", lastOfTwo},
  };
  const std::pair<const char*, const char*> good[] = {{"savedPlayerCharacterId", R"("Double01")"},
                                                      {"savedPosition", R"({"x": 1, "y": 2, "z": 3})"},
                                                      {"tokenNumber", "9"},
                                                      {"chapter", "2"},
                                                      {"occuredEvents", R"(["a", "b"])"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "{";
    // Writes the good members except the replaced one, each followed by a comma, so the case's own
    // members must come last to close the object. For "negative tokens" the text ends in
    // "tokenNumber": -3}.
    for (const auto& [key, value] : good)
      if (std::string_view(key) != c.replaces) bytes += "\"" + std::string(key) + "\": " + value + ", ";
    bytes += std::string(c.members) + "}";
    WriteBytes(file, bytes);
    LogCapture log;
    save.Load();
    EXPECT_EQ(*save.CurrentValue(), c.expected);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("Damaged save file " + file + ": " + c.warning), std::string::npos)
        << log.Entries()[0].text;
    // The copy is kept even though the rest of the record was read, since the next Save would drop
    // the refused value for good.
    EXPECT_EQ(ReadBytes(file + ".damaged"), bytes);
  }
}

TEST_F(DamagedSaveTest, AUtf8ByteOrderMarkIsAccepted) {
  WriteBytes(file, std::string("\xEF\xBB\xBF") + kGood);
  LogCapture log;
  // The mark must be accepted by both CheckValidSave and Load, or the two would disagree about the
  // same file.
  EXPECT_TRUE(save.CheckValidSave());
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), GoodRecord());
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"GameSave.json"}));
}

TEST_F(DamagedSaveTest, ASavePathThatIsAFolderSaysSo) {
  std::filesystem::create_directory(file);
  LogCapture log;
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "The save file " + file + " is a folder"));
  // A folder must not be reported as a missing file, which is an ordinary first start and not
  // damage.
  EXPECT_FALSE(log.Contains("Save File Not Exist."));
}
