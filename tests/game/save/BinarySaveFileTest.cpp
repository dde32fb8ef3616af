// The binary save variant: round trip, silent default for a missing file, the error line for a
// file that holds no record of the type, and hostile files that must not crash the reader.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/save/GameSaveData.h"
#include "game/save/SaveFileSOBinary.h"
#include "tests/game/save/SaveTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class BinarySave final : public SaveFileSOBinary<GameSaveData> {};

// Another record type, whose files a BinarySave must refuse.
struct Settings {
  int32_t tokenNumber = 0;
  void Reflect(engine::FieldVisitor& v) { v("tokenNumber", tokenNumber); }
};
class SettingsSave final : public SaveFileSOBinary<Settings> {};

class BinarySaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Configure(save); }
  void Configure(BinarySave& s) {
    std::string error;
    ASSERT_TRUE(engine::ReadJson(kDesignerAsset, s, {.strict = false}, error)) << error;
    s.pathType = SaveFilePathType::Absolute;
    s.filePath = file;
  }
  GameSaveData LoadAfresh() {
    BinarySave next;
    Configure(next);
    next.Load();
    return next.CurrentValue().value_or(GameSaveData{});
  }

  PlatformTempDir dir;
  std::string file = dir / "save.bin";
  BinarySave save;
};

TEST_F(BinarySaveFileTest, RoundTripKeepsEveryFieldAndFloatBits) {
  GameSaveData d = Progress();
  d.savedPosition = {0.1f, std::numeric_limits<float>::denorm_min(), -0.0f};
  d.allowContinuousShoot = true;
  save.CurrentValue() = d;
  ASSERT_TRUE(save.Save());
  EXPECT_TRUE(save.CheckValidSave());

  LogCapture log;
  const GameSaveData back = LoadAfresh();
  EXPECT_EQ(back, d);
  EXPECT_EQ(std::bit_cast<uint32_t>(back.savedPosition.z), std::bit_cast<uint32_t>(-0.0f));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BinarySaveFileTest, MissingFileGivesTheDefaultSilently) {
  LogCapture log;
  EXPECT_FALSE(save.CheckValidSave());
  save.Load();
  EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BinarySaveFileTest, FileWithoutARecordOfTheTypeGivesTheDefaultAndTheErrorLine) {
  // Bytes of a real save, to cut and damage.
  save.CurrentValue() = Progress();
  ASSERT_TRUE(save.Save());
  const std::string good = ReadBytes(file);
  SettingsSave other;
  other.pathType = SaveFilePathType::Absolute;
  other.filePath = dir / "other.bin";
  other.ResetToDefault();
  ASSERT_TRUE(other.Save());

  std::string flipped = good;
  flipped[7] = '\x00';  // the first byte after the header no longer starts a map
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty file", ""},
      {"JSON text", R"({"tokenNumber": 3})"},
      {"header only", good.substr(0, 7)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"damaged body", flipped},
      {"another record type", ReadBytes(dir / "other.bin")},
      // Nested far beyond any record: must be refused, not recursed into.
      {"deep nesting", good.substr(0, 7) + std::string(200000, '\x81')},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteBytes(file, bytes);
    LogCapture log;
    EXPECT_FALSE(save.CheckValidSave());
    EXPECT_TRUE(log.Entries().empty()) << "CheckValidSave never logs";
    save.Load();
    EXPECT_EQ(*save.CurrentValue(), DesignerDefault());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].text, "Can not deserialize the saved data");
  }
}

TEST_F(BinarySaveFileTest, BytesAfterTheRecordAreIgnoredAndASaveReplacesThemWhole) {
  GameSaveData big = Progress();
  for (int i = 0; i < 50; ++i) big.occuredEvents.push_back("event-" + std::to_string(i));
  save.CurrentValue() = big;
  ASSERT_TRUE(save.Save());
  WriteBytes(file, ReadBytes(file) + "trailing bytes of something else");
  EXPECT_TRUE(save.CheckValidSave());
  EXPECT_EQ(LoadAfresh(), big);

  // A shorter record leaves nothing of the longer one behind.
  save.CurrentValue() = GameSaveData{};
  ASSERT_TRUE(save.Save());
  const std::string shortFile = ReadBytes(file);
  BinarySave fresh;
  Configure(fresh);
  fresh.filePath = dir / "fresh.bin";
  fresh.CurrentValue() = GameSaveData{};
  ASSERT_TRUE(fresh.Save());
  EXPECT_EQ(shortFile, ReadBytes(dir / "fresh.bin"));
  EXPECT_EQ(LoadAfresh(), GameSaveData{});
}

}  // namespace
