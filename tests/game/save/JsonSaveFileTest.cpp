// The JSON save file: what Load makes of each kind of file, the written layout, float exactness,
// non-finite floats, the default record and the file's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "game/save/GameSave.h"
#include "game/save/SaveTypes.h"
#include "tests/game/save/SaveTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Runs each test against a real file in its own temporary folder. The asset under test writes
// through Save, and LoadAfresh reads the same path with a second asset, so a value that lived only
// in the first asset's memory can't pass for one that was stored.
class JsonSaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureDesignerAsset(save, file); }

  // A second asset on the same file, as the next run of the game would see it.
  GameSaveData LoadAfresh() {
    // The fresh asset has the designer's default too, so a missing or unusable file comes back as
    // DesignerDefault(). The blank record in value_or covers only a Load that leaves no record at
    // all.
    GameSave next;
    ConfigureDesignerAsset(next, file);
    next.Load();
    return next.CurrentValue().value_or(GameSaveData{});
  }

  // Must stay declared before file, which is built from it.
  PlatformTempDir dir;
  std::string file = dir / "GameSave.json";
  GameSave save;
};

// Builds an expected record from a new one plus a few changes. The parameter is a plain function
// pointer, so only lambdas without captures can be passed.
GameSaveData With(void (*change)(GameSaveData&)) {
  GameSaveData d;
  change(d);
  return d;
}

TEST_F(JsonSaveFileTest, LoadMakesOfEachFileWhatTheGameExpects) {
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    GameSaveData expected;
    // What CheckValidSave must answer before Load has run. It also selects, further down, which
    // log output is expected.
    bool valid;
  };
  GameSaveData progress = Progress();
  const std::string progressPretty = engine::WriteJson(progress, {.pretty = true, .vectorsAsObjects = true});
  // Two kinds of fallback are told apart here. A file that can't be used as a whole gives
  // DesignerDefault(), while a readable object that lacks keys gives a new GameSaveData with the
  // present keys laid over it, so {"chapter": 2} alone would not bring in any designer value.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, DesignerDefault(), false},
      {"empty file", "", DesignerDefault(), false},
      {"broken JSON", R"({"tokenNumber": 3, "chapter": )", DesignerDefault(), false},
      {"JSON that is not an object", "[1, 2, 3]", DesignerDefault(), false},
      {"missing keys take a new record's values",
       R"({"tokenNumber": 7, "savedPosition": {"x": 1, "y": 2, "z": 4}})", With([](GameSaveData& d) {
         d.tokenNumber = 7;
         d.savedPosition = {1, 2, 4};
       }),
       true},
      {"legacy character key", R"({"savedPlayerCharacterTypeId": "Double01"})",
       With([](GameSaveData& d) { d.savedPlayerCharacterId = "Double01"; }), true},
      {"current key wins over the legacy one",
       R"({"savedPlayerCharacterTypeId": "Double01", "savedPlayerCharacterId": "Single01"})",
       With([](GameSaveData& d) { d.savedPlayerCharacterId = "Single01"; }), true},
      {"pretty layout", progressPretty, Progress(), true},
      {"compact layout",
       R"({"savedPosition":{"x":120.25,"y":-3.5,"z":0.75},"savedRotation":{"x":0,"y":0,"z":-0.258819,"w":0.9659258},)"
       R"("savedPlayerCharacterId":"Double01","tokenNumber":17,"chapter":3,"allowContinuousShoot":false,)"
       R"("occuredEvents":["5f0c2a3e-0000-4000-8000-000000000001","5f0c2a3e-0000-4000-8000-000000000002"]})",
       Progress(), true},
      {"unknown keys are ignored",
       R"({"version": 4, "chapter": 2, "extra": {"nested": [1, 2]}, "occuredEvents": ["a"], "zzz": null})",
       With([](GameSaveData& d) {
         d.chapter = 2;
         d.occuredEvents = {"a"};
       }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the round before, without which "missing file" would depend on its place
    // in the table. Removing a path that doesn't exist is not an error.
    std::filesystem::remove(file);
    if (c.content) WriteBytes(file, *c.content);

    LogCapture log;
    // Asked before Load, and the log is checked in between, so the entries counted below can come
    // from Load alone.
    EXPECT_EQ(save.CheckValidSave(), c.valid);
    EXPECT_TRUE(log.Entries().empty()) << "CheckValidSave never logs";
    save.Load();
    ASSERT_TRUE(save.CurrentValue().has_value());
    EXPECT_EQ(*save.CurrentValue(), c.expected);

    // Three outcomes are kept apart: no file is normal and gives one Info line, an unusable file
    // gives one Warning, and a readable one gives silence.
    if (!c.content) {
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
      EXPECT_EQ(log.Entries()[0].text, "Save File Not Exist." + file + ", use default value");
    } else if (!c.valid) {
      // Tested in full by DamagedSaveTest; here only that the fallback is not silent.
      ASSERT_EQ(log.Entries().size(), 1u);
      EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
      EXPECT_NE(log.Entries()[0].text.find(file), std::string::npos);
    } else {
      EXPECT_TRUE(log.Entries().empty()) << "a whole record loads without a message";
    }
  }
}

TEST_F(JsonSaveFileTest, WritesTheSevenKeysInOrderInBothLayouts) {
  for (const bool pretty : {true, false}) {
    SCOPED_TRACE(pretty ? "pretty" : "compact");
    save.prettyJson = pretty;
    save.CurrentValue() = Progress();
    ASSERT_TRUE(save.Save());

    const std::string text = ReadBytes(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{') << "no byte-order mark";
    // The pretty layout needs more than seven line breaks for its seven keys and braces. The
    // compact one may have a single break, which leaves room for a newline at the end of the file.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    if (pretty)
      EXPECT_GT(lines, 7);
    else
      EXPECT_LE(lines, 1) << text;

    // ordered_json keeps members in the order of the text. Plain nlohmann::json sorts its keys,
    // which would make the order check below meaningless.
    const auto doc = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : doc.items()) keys.push_back(item.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"savedPosition", "savedRotation", "savedPlayerCharacterId",
                                        "tokenNumber", "chapter", "allowContinuousShoot", "occuredEvents"}));
    // Comparing two ordered_json objects also compares member order, so this covers x, y, z as
    // well as the numbers.
    EXPECT_EQ(doc["savedPosition"], nlohmann::ordered_json::parse(R"({"x": 120.25, "y": -3.5, "z": 0.75})"));
    std::vector<std::string> rotationKeys;
    for (const auto& item : doc["savedRotation"].items()) rotationKeys.push_back(item.key());
    EXPECT_EQ(rotationKeys, (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(doc["savedPlayerCharacterId"], "Double01");
    EXPECT_EQ(doc["tokenNumber"], 17);
    EXPECT_EQ(doc["allowContinuousShoot"], false);
    EXPECT_EQ(doc["occuredEvents"].size(), 2u);

    EXPECT_EQ(LoadAfresh(), Progress());
  }
}

TEST_F(JsonSaveFileTest, EmptyCharacterAndEventsAreWrittenAsEmptyStringAndArray) {
  save.CurrentValue() = GameSaveData{};
  ASSERT_TRUE(save.Save());
  const auto doc = nlohmann::json::parse(ReadBytes(file));
  EXPECT_EQ(doc["savedPlayerCharacterId"], "");
  EXPECT_TRUE(doc["occuredEvents"].is_array());
  EXPECT_TRUE(doc["occuredEvents"].empty());
  // The file is readable, yet the record in it doesn't count as progress: HasValidSave judges the
  // content, whereas CheckValidSave judges the file.
  EXPECT_FALSE(LoadAfresh().HasValidSave());
}

TEST_F(JsonSaveFileTest, FloatsReadBackAsTheSame32BitValues) {
  // Picked to expose lost digits or lost range: 0.1 and 1/3 have no exact binary form, 16777215 is
  // 2^24 - 1, nextafter(1, 2) differs from 1 by just 2^-23, and FLT_MIN and denorm_min sit at the
  // small end of the range.
  const std::vector<float> values = {0.1f,
                                     1.0f / 3.0f,
                                     -0.0f,
                                     FLT_MIN,
                                     std::numeric_limits<float>::denorm_min(),
                                     16777215.0f,
                                     123456.789f,
                                     std::nextafter(1.0f, 2.0f),
                                     2.7182817f};
  for (const bool pretty : {true, false}) {
    save.prettyJson = pretty;
    // Shifts nine values through seven fields, so over the nine rounds each value visits each
    // field. At i = 8 the position takes the last value and then, wrapping round, the first two.
    for (size_t i = 0; i < values.size(); ++i) {
      GameSaveData d;
      auto at = [&](size_t k) { return values[(i + k) % values.size()]; };
      d.savedPosition = {at(0), at(1), at(2)};
      d.savedRotation = {at(3), at(4), at(5), at(6)};
      save.CurrentValue() = d;
      ASSERT_TRUE(save.Save());
      const GameSaveData back = LoadAfresh();
      const float written[] = {d.savedPosition.x, d.savedPosition.y, d.savedPosition.z, d.savedRotation.x,
                               d.savedRotation.y, d.savedRotation.z, d.savedRotation.w};
      const float read[] = {back.savedPosition.x, back.savedPosition.y, back.savedPosition.z,
                            back.savedRotation.x, back.savedRotation.y, back.savedRotation.z,
                            back.savedRotation.w};
      // Bits are compared because == would accept 0.0 for -0.0. The bound of 7 is the three
      // position and four rotation members, and both arrays must list them in the same order.
      for (size_t k = 0; k < 7; ++k)
        EXPECT_EQ(std::bit_cast<uint32_t>(read[k]), std::bit_cast<uint32_t>(written[k]))
            << "value " << written[k] << (pretty ? " pretty" : " compact");
    }
  }
}

TEST_F(JsonSaveFileTest, LargestFloatsReadBack) {
  // The position sits exactly on the limit, which shows that kMaxCoordinate itself is still
  // accepted in either sign.
  GameSaveData d;
  // In the rotation: a position that far from the level is refused as damage.
  d.savedPosition = {GameSaveData::kMaxCoordinate, -GameSaveData::kMaxCoordinate, 1.0f};
  d.savedRotation = {FLT_MAX, -FLT_MAX, 0, FLT_MAX};
  save.CurrentValue() = d;
  ASSERT_TRUE(save.Save());
  EXPECT_EQ(LoadAfresh(), d) << ReadBytes(file);
}

TEST_F(JsonSaveFileTest, NonFiniteFloatsAreWrittenAsZeroAndTheFileLoads) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  GameSaveData d = Progress();
  // Finite members stand beside the non-finite ones, so the test can tell replacing a single
  // member from clearing the whole vector.
  d.savedPosition = {nan, inf, 1.5f};
  d.savedRotation = {-inf, 0.25f, nan, 1.0f};
  save.CurrentValue() = d;

  ASSERT_TRUE(save.Save());
  EXPECT_TRUE(std::isnan(save.CurrentValue()->savedPosition.x)) << "the record in memory is not changed";

  // Standard JSON with numbers only, which any reader accepts.
  const auto doc = nlohmann::json::parse(ReadBytes(file));
  // JSON has no NaN or infinity, and writers often put null in their place. That would still
  // parse, so the type of each member is checked.
  for (const char* key : {"savedPosition", "savedRotation"})
    for (const auto& item : doc[key].items())
      EXPECT_TRUE(item.value().is_number()) << key << "." << item.key();

  GameSaveData expected = Progress();
  // {nan, inf, 1.5} comes back as {0, 0, 1.5}: just the members that can't be written are lost.
  expected.savedPosition = {0, 0, 1.5f};
  expected.savedRotation = {0, 0.25f, 0, 1.0f};
  EXPECT_EQ(LoadAfresh(), expected);
}

TEST_F(JsonSaveFileTest, ChangingTheLoadedRecordNeverReachesTheDefault) {
  EXPECT_FALSE(save.CurrentValue().has_value()) << "empty until the first Load or ResetToDefault";
  save.Load();  // no file: a copy of the default
  ASSERT_EQ(*save.CurrentValue(), DesignerDefault());

  // The edits touch a number, the event list and a string, so a default that shared any of these
  // with the current record would come back changed after the reset.
  save.CurrentValue()->tokenNumber = 99;
  save.CurrentValue()->occuredEvents.push_back("changed");
  save.CurrentValue()->savedPlayerCharacterId.clear();
  save.ResetToDefault();
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());

  // Repeats the check through Load, which with no file present also ends in the default.
  save.CurrentValue()->chapter = 8;
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
  EXPECT_FALSE(engine::Files::Exists(file)) << "neither Load nor ResetToDefault writes";
}

TEST_F(JsonSaveFileTest, SavingBeforeAnyRecordExistsWritesNothing) {
  LogCapture log;
  // An asset without a record differs from one holding a blank GameSaveData: the blank one is
  // written, whereas here Save returns false and creates no file.
  EXPECT_FALSE(save.Save());
  EXPECT_TRUE(log.Contains(LogLevel::Error, file));
  EXPECT_FALSE(engine::Files::Exists(file));
}

TEST_F(JsonSaveFileTest, LeftoverTemporaryFileIsNeverTakenForTheSave) {
  // What an interrupted write leaves beside the save: a complete, different record.
  const std::string leftover = dir / ".GameSave.json.tmp-Ab12Cd";
  GameSaveData stray = Progress();
  // A count that differs from the 17 of Progress(), so a record read from the leftover can't be
  // mistaken for the real one.
  stray.tokenNumber = 1000;
  WriteBytes(leftover, engine::WriteJson(stray, {.pretty = true, .vectorsAsObjects = true}));

  EXPECT_FALSE(save.CheckValidSave());
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());

  save.CurrentValue() = Progress();
  // The leftover is still there while this save runs, so Save must neither fail because of it nor
  // pick it up.
  ASSERT_TRUE(save.Save());
  EXPECT_EQ(LoadAfresh(), Progress());
  EXPECT_EQ(ReadBytes(leftover), engine::WriteJson(stray, {.pretty = true, .vectorsAsObjects = true}))
      << "someone else's file is left alone";
}

TEST_F(JsonSaveFileTest, WhileProgressIsInMemoryOnlyTheFileKeepsItsBytesAndMissingStaysMissing) {
  save.CurrentValue() = Progress();
  // The switch is static and not part of the asset, so each stretch that turns it on must turn it
  // off again before real file access is checked.
  engine::Paths::SetPersistentDataInMemory(true);
  EXPECT_TRUE(save.Save()) << "the record is kept: in memory";
  EXPECT_FALSE(engine::Files::Exists(file));
  engine::Paths::SetPersistentDataInMemory(false);
  // With the switch off the same call reaches the disk. These bytes are the baseline that the
  // in-memory save of the default must leave alone.
  ASSERT_TRUE(save.Save());
  const std::string players = ReadBytes(file);

  engine::Paths::SetPersistentDataInMemory(true);
  save.ResetToDefault();
  EXPECT_TRUE(save.Save());
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
  engine::Paths::SetPersistentDataInMemory(false);
  EXPECT_EQ(ReadBytes(file), players);
  // The default saved while in memory is gone once the switch is off: Load goes back to the file
  // and finds the earlier progress.
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), Progress());
}

TEST(GameSaveAssetTest, TheGamesAssetStartsAFreshGameFromThePersistentFolder) {
  RegisterSaveTypes();
  engine::Assets::SetRoot(NOZZLE_SOURCE_ASSETS);
  PlatformTempDir dir;
  engine::Paths::SetPersistentDataPath(dir.Path());

  // Loads the asset from the source tree, so editing data/GameSave can fail this test. Unlike the
  // designer asset of the other tests, its default must equal a blank record.
  const auto save = engine::Assets::LoadAs<GameSave>("data/GameSave");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->pathType, SaveFilePathType::UnderPersistentDataPath);
  EXPECT_EQ(save->GetFullFilePath(), dir / "GameSave.json");
  EXPECT_TRUE(save->prettyJson);
  save->ResetToDefault();
  EXPECT_EQ(*save->CurrentValue(), GameSaveData{});
  EXPECT_FALSE(save->CurrentValue()->HasValidSave());
}

TEST(SaveFilePathTest, RootAndFullPathFollowThePathType) {
  PlatformTempDir dir;
  engine::Paths::SetPersistentDataPath(dir / "persistent");
  engine::Paths::SetDataPath(dir.Path());
  engine::Paths::SetTemporaryCachePath(dir / "cache");

  struct Case {
    int32_t pathType;
    std::string filePath;
    std::string root;
    std::string full;
  };
  // The full path is the root joined with filePath, except that an absolute filePath replaces the
  // root, as the "/elsewhere" row shows. Only the strings are compared, so the folders needn't
  // exist.
  const std::vector<Case> cases = {
      {0, "GameSave.json", dir / "persistent", dir / "persistent/GameSave.json"},
      {0, "saves/slot1.json", dir / "persistent", dir / "persistent/saves/slot1.json"},
      {0, "/elsewhere/GameSave.json", dir / "persistent", "/elsewhere/GameSave.json"},
      {1, "GameSave.json", dir.Path(), dir / "GameSave.json"},
      {2, "GameSave.json", dir / "cache", dir / "cache/GameSave.json"},
      {3, "/abs/GameSave.json", "", "/abs/GameSave.json"},
      {3, "relative.json", "", "relative.json"},
      {7, "GameSave.json", "", "GameSave.json"},  // not a path type: no root
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pathType) + " " + c.filePath);
    GameSave save;
    // The cast lets the table hold 7, which names no path type, and shows that such a value gives
    // an empty root and leaves filePath as it is.
    save.pathType = static_cast<SaveFilePathType>(c.pathType);
    save.filePath = c.filePath;
    EXPECT_EQ(save.GetRootPath(), c.root);
    EXPECT_EQ(save.GetFullFilePath(), c.full);
  }
}

TEST(SaveFilePathTest, APersistentSaveLandsInThePersistentFolder) {
  PlatformTempDir dir;
  engine::Paths::SetPersistentDataPath(dir.Path());
  GameSave save;
  ConfigureDesignerAsset(save, "GameSave.json");
  // Set after ConfigureDesignerAsset so that the setup can't override it. The bare file name then
  // resolves inside the persistent folder.
  save.pathType = SaveFilePathType::UnderPersistentDataPath;
  save.CurrentValue() = Progress();
  ASSERT_TRUE(save.Save());
  EXPECT_EQ(dir.List(), std::vector<std::string>{"GameSave.json"});
}

}  // namespace

TEST_F(JsonSaveFileTest, SaveThroughASymbolicLinkReplacesTheLinkedFileAndKeepsTheLink) {
  // A player who keeps the real save elsewhere (a synced folder) and links it in.
  std::filesystem::create_directories(dir / "synced");
  const std::string real = dir / "synced/GameSave.json";
  GameSaveData old = DesignerDefault();
  WriteBytes(real, engine::WriteJson(old, {.pretty = true, .vectorsAsObjects = true}));
  // A writer that renames a finished temporary file over the target would put a plain file where
  // the link is and leave the linked one stale, so Save has to work on the file the link points
  // to.
  std::filesystem::create_symlink(real, file);

  save.Load();
  save.CurrentValue() = Progress();
  ASSERT_TRUE(save.Save());
  EXPECT_TRUE(std::filesystem::is_symlink(file)) << "the link must not be replaced by a plain file";
  EXPECT_EQ(std::filesystem::read_symlink(file).string(), real);
  EXPECT_EQ(LoadAfresh(), Progress());
  // Looks in the folder of the real file, where a temporary file used for replacing it could be
  // left behind.
  EXPECT_EQ(dir.List("synced"), (std::vector<std::string>{"GameSave.json"})) << "no temporary left";
}
