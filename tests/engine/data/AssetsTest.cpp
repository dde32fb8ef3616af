// Data assets loaded once and shared, resources by name, and project settings.
#include <gtest/gtest.h>

#include <string>

#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/ProjectSettings.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace datatest;

namespace {

// Assets is reached through static calls, so loaded assets outlive a test. Types and root are set
// before each test, and the cache is emptied after it so that the next one starts with nothing
// loaded.
class DataAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    Assets::SetRoot(FixtureRoot());
  }
  void TearDown() override { Assets::Clear(); }
};

}  // namespace

TEST_F(DataAssets, AnAssetIsLoadedOnceAndShared) {
  EXPECT_EQ(Assets::FindLoaded<TestTuning>(), nullptr) << "FindLoaded never loads";
  auto a = Assets::LoadAs<TestTuning>("data/engines/Main");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->force, 12.5f);
  EXPECT_EQ(a->names, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(a->curve.Evaluate(1), 2.0f);
  EXPECT_EQ(a->AssetPath(), "data/engines/Main");
  EXPECT_EQ(a->TypeName(), "TestTuning");

  // The comparison is of pointers: the second load must hand back the same object, not an equal
  // copy.
  auto b = Assets::LoadAs<TestTuning>("data/engines/Main");
  EXPECT_EQ(a, b);
  // TestTuning counts its OnLoaded calls, so 1 after two LoadAs calls shows that the second was
  // answered without loading again.
  EXPECT_EQ(a->loadedCalls, 1) << "OnLoaded runs once, after the fields were read";
  EXPECT_EQ(Assets::FindLoaded<TestTuning>(), a);
  EXPECT_EQ(Assets::FindLoaded<OtherAsset>(), nullptr);
  EXPECT_EQ(Assets::Loaded().size(), 1u);
  EXPECT_EQ(Assets::LoadAs<OtherAsset>("data/engines/Main"), nullptr) << "a different type is not a match";

  Assets::Clear();
  EXPECT_TRUE(Assets::Loaded().empty());
  auto c = Assets::LoadAs<TestTuning>("data/engines/Main");
  // The old object is still held by a, so the new one cannot be given its address, and unequal
  // pointers do mean a new object.
  EXPECT_NE(c, a) << "after Clear the file is read again";
  EXPECT_EQ(a->force, 12.5f) << "a holder keeps its copy alive";
}

TEST_F(DataAssets, BadAssetsLogOneLineNamingFileAndKey) {
  struct Case {
    const char* path;
    const char* message;
  };
  // SelfRef names itself as its own next asset, so its load has to end in an error instead of
  // going round for ever. The last two rows are refused for the form of the path: one climbs with
  // "..", the other is absolute.
  const Case cases[] = {
      {"data/bad/UnknownType", "data/bad/UnknownType.json: type: unknown type \"NoSuchAsset\""},
      {"data/bad/UnknownKey", "data/bad/UnknownKey.json: forse: unknown key"},
      {"data/bad/NoType", "data/bad/NoType.json: type: missing"},
      {"data/bad/Component", "data/bad/Component.json: type: \"Probe\" is not a data asset type"},
      {"data/bad/SelfRef", "data/bad/SelfRef.json: next: asset \"data/bad/SelfRef\" could not be loaded"},
      {"resources/Spawner",
       "resources/Spawner.json: type: missing (this file is a template, not a data asset)"},
      {"data/bad/Missing", "data/bad/Missing.json: No such file"},
      {"../data/engines/Main", "not an asset path"},
      {"/etc/passwd", "not an asset path"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count below covers this path alone.
    LogCapture log;
    EXPECT_EQ(Assets::Load(c.path), nullptr) << c.path;
    // This has to be an ASSERT, because the next line reads Entries()[0] and needs at least one
    // entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.path;
    EXPECT_NE(log.Entries()[0].text.find(c.message), std::string::npos) << log.Entries()[0].text;
  }
  EXPECT_TRUE(Assets::Loaded().empty()) << "nothing half-read is kept";
}

TEST_F(DataAssets, ResourcesAreFoundByName) {
  EXPECT_TRUE(Assets::ResourceExists("TestTuning"));
  EXPECT_FALSE(Assets::ResourceExists("Nothing"));
  // Seen from the resources folder this path leads to the asset that the first test loads, so
  // false here means that the climb is refused, not that the file is absent.
  EXPECT_FALSE(Assets::ResourceExists("../data/engines/Main"));
  // LoadResource takes no type, so the caller casts; a resource of another type would give null
  // and stop at the ASSERT.
  auto r = std::dynamic_pointer_cast<TestTuning>(Assets::LoadResource("TestTuning"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->force, 3.0f);
  EXPECT_EQ(Assets::LoadResource("TestTuning"), r);

  LogCapture log;
  EXPECT_EQ(Assets::LoadResource("Nothing"), nullptr);
  EXPECT_TRUE(log.Entries().empty()) << "a missing resource is not an error";
}

TEST_F(DataAssets, ProjectSettingsAreReadWithTheirSections) {
  const auto s = ProjectSettings::Load(FixtureRoot() + "/project.json");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->firstScene, "Level");
  EXPECT_EQ(s->fixedTimestep, 0.01f);
  EXPECT_EQ(s->maximumDeltaTime, 0.25f) << "absent: the default";
  EXPECT_EQ(s->gravity, (Vec2{0, -20}));
  EXPECT_EQ(s->tags, (std::vector<std::string>{"Untagged", "Player", "Token"}));
  EXPECT_EQ(s->LayerIndex("Water"), 4);
  EXPECT_EQ(s->LayerIndex("Default"), 0);
  EXPECT_EQ(s->LayerIndex(""), -1) << "an unnamed layer is not a name";
  EXPECT_EQ(s->LayerIndex("Lava"), -1);
  // A section is kept as compact JSON text instead of being spread over fields of ProjectSettings.
  EXPECT_EQ(s->inputJson, R"({"buttons":{"Fire":["Space"]}})");
  EXPECT_EQ(s->uiJson, R"({"referenceResolution":[1920,1080]})");
  EXPECT_EQ(s->audioJson, "");

  EXPECT_EQ(ProjectSettings::Current().LayerIndex("Default"), 0) << "the defaults name layer 0";
  EXPECT_EQ(ProjectSettings::Current().LayerIndex("Water"), -1);
  // Load only returns the settings. Current goes on answering with the defaults until SetCurrent,
  // which is why Water is -1 before this line and 4 after it.
  ProjectSettings::SetCurrent(*s);
  EXPECT_EQ(ProjectSettings::Current().LayerIndex("Water"), 4);
  EXPECT_EQ(ProjectSettings::Current().fixedTimestep, 0.01f);
}

TEST_F(DataAssets, BadProjectFilesAreRefusedWithTheirKey) {
  struct Case {
    const char* name;
    const char* message;
  };
  // Each message starts with the file name and then the key at fault. For WrongType the path goes
  // one step deeper: [1] is the second number of gravity, counted from zero.
  const Case cases[] = {
      {"UnknownKey", "UnknownKey.json: firstscene: unknown key"},
      {"ZeroStep", "ZeroStep.json: fixedTimestep: must be at least 0.0001 seconds"},
      {"TooManyLayers", "TooManyLayers.json: layers: at most 32 layer names"},
      {"SectionNotObject", "SectionNotObject.json: input: expected an object, got a number"},
      {"MissingVersion", "MissingVersion.json: version: missing"},
      {"WrongType", "WrongType.json: gravity: [1]: expected a number, got a string"},
      {"Absent", "Absent.json: No such file"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_FALSE(ProjectSettings::Load(FixtureRoot() + "/project/" + c.name + ".json")) << c.name;
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.name;
    EXPECT_NE(log.Entries()[0].text.find(c.message), std::string::npos) << log.Entries()[0].text;
  }
}
