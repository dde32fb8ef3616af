// One-time events: the registry of occurred IDs, event objects applying a saved list at level
// start, and unique IDs kept stable while the game plays but renewed for copies while authoring.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/data/JsonIO.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "game/save/GameSaveData.h"
#include "game/save/SaveEventObject.h"
#include "game/save/SaveEventsManager.h"
#include "game/save/UniqueIDComponent.h"
#include "tests/support/GameWorld.h"

namespace {

using Ids = std::vector<std::string>;

// Objects built from scene text, each event object recording its LoadOccurred calls.
class SaveEventsTest : public ::testing::Test {
 protected:
  // Wraps the object texts in a scene, creates and wakes the objects, then attaches a recorder to
  // each event object found in the world. Call InitializeEventsInScene after this, or the calls go
  // unrecorded. A second call while earlier objects still live would attach a second recorder to
  // them and list their names twice.
  std::vector<engine::GameObject*> Build(const std::string& objects) {
    std::vector<engine::GameObject*> created;
    std::string error;
    EXPECT_TRUE(engine::SceneLoader::BuildSceneFromText(R"({"version": 1, "objects": [)" + objects + "]}",
                                                        "events.json", created, error))
        << error;
    game.World().WakeObjects(created);
    for (SaveEventObject* e : game.World().FindObjectsOfType<SaveEventObject>(true)) {
      const std::string name = e->GetGameObject().Name();
      // The name is captured by value because the loop variable is gone by the time the event
      // fires.
      e->onLoadOccurred.AddListener([this, name] { loaded.push_back(name); });
    }
    return created;
  }
  // The extra text is pasted straight after the name, so it must begin with a comma, as in ,
  // "active": false. Nothing is escaped, so names and IDs must not contain quotes or backslashes.
  static std::string EventObject(const std::string& name, const std::string& id,
                                 const std::string& extra = "") {
    return R"({"name": ")" + name + R"(")" + extra + R"(, "components": [{"type": "SaveEventObject"},
              {"type": "UniqueIDComponent", "id": ")" +
           id + R"("}]})";
  }
  // The registry lives behind Instance() and not in the fixture. LoadDataFromSave replaces its
  // whole list, which is how the tests below put it into a known state.
  static SaveEventsManager& Registry() { return SaveEventsManager::Instance(); }

  GameWorld game;
  Ids loaded;
};

TEST_F(SaveEventsTest, TheRegistryKeepsEachIdOnceInFirstOrderAndHandsOutCopies) {
  EXPECT_TRUE(Registry().GetSaveData().empty());
  Registry().SetEventOccured("b");
  Registry().SetEventOccured("a");
  Registry().SetEventOccured("b");
  // An empty ID is ignored, so b, a, b and "" leave just b and a, in the order they first came.
  Registry().SetEventOccured("");
  const Ids saved = Registry().GetSaveData();
  EXPECT_EQ(saved, (Ids{"b", "a"}));
  Registry().SetEventOccured("c");
  EXPECT_EQ(saved, (Ids{"b", "a"})) << "the copy does not follow the registry";
  EXPECT_TRUE(Registry().CheckEventOccured("c"));
  EXPECT_FALSE(Registry().CheckEventOccured("C"));

  Registry().LoadDataFromSave({});
  EXPECT_TRUE(Registry().GetSaveData().empty());
}

TEST_F(SaveEventsTest, ASavedListWithNullEmptyAndRepeatedEntriesAppliesEachIdOnce) {
  // As an edited or damaged save file has it.
  GameSaveData record;
  std::string error;
  // The read succeeds although the list holds a null and a number. The assertions below check
  // reading and LoadDataFromSave together, which between them reduce the seven entries to B and A.
  ASSERT_TRUE(engine::ReadJson(R"({"occuredEvents": ["B", null, "", "A", "B", 7, "A"]})", record,
                               {false, "GameSave.json", ""}, error))
      << error;
  // Built in the opposite order to the saved list, so the order of the calls shows that the list
  // is followed and not the scene.
  Build(EventObject("TokenA", "A") + "," + EventObject("TokenB", "B"));
  Registry().LoadDataFromSave(record.occuredEvents);
  EXPECT_EQ(Registry().GetSaveData(), (Ids{"B", "A"}));
  Registry().InitializeEventsInScene("MainLevel01");
  EXPECT_EQ(loaded, (Ids{"TokenB", "TokenA"})) << "list order, once each";
}

TEST_F(SaveEventsTest, OnlyActiveObjectsWhoseIdIsListedLoadAsOccurredAndUnmatchedIdsStay) {
  Build(EventObject("B", "id-b") + "," + EventObject("C", "id-c") + "," +
        EventObject("Hidden", "id-h", R"(, "active": false)") + "," +
        R"({"name": "Named", "components": [{"type": "SaveEventObject", "overrideEventID": "door"},
            {"type": "UniqueIDComponent", "id": "id-n"}]})");
  // id-h belongs to an inactive object and id-a to none, so neither loads anything. Named matches
  // through its override "door" and must load once, although its unique ID id-n is listed as well.
  Registry().LoadDataFromSave(Ids{"id-a", "id-b", "id-h", "door", "id-n"});
  Registry().InitializeEventsInScene("ignored");
  EXPECT_EQ(loaded, (Ids{"B", "Named"}));
  // IDs without a matching object must survive, or events recorded in one level would vanish from
  // the save when another level starts.
  EXPECT_EQ(Registry().GetSaveData(), (Ids{"id-a", "id-b", "id-h", "door", "id-n"}));
}

TEST_F(SaveEventsTest, TwoObjectsWithOneEventIdWarnAndOnlyTheLastStoredLoads) {
  // Opened before Build so that a warning raised while the objects wake is caught too.
  engine::LogCapture log;
  Build(R"({"name": "First", "components": [{"type": "SaveEventObject", "overrideEventID": "same"}]},
           {"name": "Second", "components": [{"type": "SaveEventObject", "overrideEventID": "same"}]})");
  Registry().LoadDataFromSave(Ids{"same"});
  Registry().InitializeEventsInScene("");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "even ID: samealready exist!"));
  EXPECT_EQ(loaded, (Ids{"Second"}));
}

TEST_F(SaveEventsTest, AnEventObjectRecordsItsOwnIdAndOneWithoutAnIdSaysSo) {
  // Bare has neither an override nor a UniqueIDComponent, so there is nothing to record and the
  // failure must be logged instead of an empty ID being stored.
  auto created = Build(EventObject("Token", "id-t") +
                       R"(, {"name": "Bare", "components": [{"type": "SaveEventObject"}]})");
  engine::LogCapture log;
  created[0]->GetComponent<SaveEventObject>()->SetEventOccured();
  created[1]->GetComponent<SaveEventObject>()->SetEventOccured();
  EXPECT_EQ(Registry().GetSaveData(), (Ids{"id-t"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveEventObject on \"Bare\" has no event ID"));
}

// Checks the form only: lower-case hex digits grouped 8-4-4-4-12. regex_match needs the whole text
// to fit, so extra characters at either end fail.
bool IsGuidText(const std::string& id) {
  return std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
}

TEST_F(SaveEventsTest, WhileAuthoringACopiedObjectGetsANewIdAndTheOriginalKeepsItsOwn) {
  // Must be set before Build, since the clash is settled while the objects are being built and
  // woken.
  UniqueIDComponent::SetRegeneratesClashingIDs(true);
  // Order matters: the first object to claim the ID counts as the original, and the later one is
  // treated as the copy.
  auto created = Build(EventObject("Token", "5f0c0000-0000-4000-8000-000000000001") + "," +
                       EventObject("Token (copy)", "5f0c0000-0000-4000-8000-000000000001") + "," +
                       R"({"name": "New", "components": [{"type": "UniqueIDComponent"}]})");
  const std::string original = created[0]->GetComponent<UniqueIDComponent>()->ID();
  const std::string copy = created[1]->GetComponent<UniqueIDComponent>()->ID();
  const std::string fresh = created[2]->GetComponent<UniqueIDComponent>()->ID();
  EXPECT_EQ(original, "5f0c0000-0000-4000-8000-000000000001");
  EXPECT_TRUE(IsGuidText(copy)) << copy;
  EXPECT_NE(copy, original);
  EXPECT_TRUE(IsGuidText(fresh)) << fresh;
  // The lookup must follow the renewal, so the new ID leads to the copy.
  EXPECT_EQ(UniqueIDComponent::Find(copy), created[1]->GetComponent<UniqueIDComponent>());
}

TEST_F(SaveEventsTest, AnIdWhoseHolderWasDestroyedIsKeptByTheNextObjectThatReadsIt) {
  // A level reload: the old level's object is gone when the new one reads the same ID.
  for (bool authoring : {false, true}) {
    UniqueIDComponent::SetRegeneratesClashingIDs(authoring);
    engine::LogCapture log;
    auto first = Build(EventObject("Token", "kept"));
    // Destroying the holder must free its ID before the next Build. If the entry lingered,
    // authoring mode would hand out a new ID and play mode would log a clash.
    game.World().DestroyImmediate(*first[0]);
    auto second = Build(EventObject("Token", "kept"));
    EXPECT_EQ(second[0]->GetComponent<UniqueIDComponent>()->ID(), "kept");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    // Frees the ID again, so that the second round doesn't start with a clash left by the first.
    game.World().DestroyImmediate(*second[0]);
  }
}

TEST_F(SaveEventsTest, WhileTheGamePlaysAClashIsAWarningNamingBothAndNoIdChanges) {
  ASSERT_FALSE(engine::Application::IsEditor());
  engine::LogCapture log;
  // The pair sits under a parent so that the warning can be checked for full paths, "Level/Copy",
  // and not just for object names.
  auto created = Build(R"({"name": "Level", "children": [)" + EventObject("Token", "dup") + "," +
                       EventObject("Copy", "dup") + "]}," +
                       R"({"name": "Unstamped", "components": [{"type": "UniqueIDComponent"}]})");
  EXPECT_EQ(game.World().FindByPath("Level/Token")->GetComponent<UniqueIDComponent>()->ID(), "dup");
  EXPECT_EQ(game.World().FindByPath("Level/Copy")->GetComponent<UniqueIDComponent>()->ID(), "dup");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning,
                   "UniqueIDComponent: \"Level/Copy\" has the ID dup that \"Level/Token\" already holds"));
  // An object stored without an ID still gets one, for this run, and says it will not last.
  EXPECT_TRUE(IsGuidText(game.World().FindByPath("Unstamped")->GetComponent<UniqueIDComponent>()->ID()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Unstamped\" has no ID"));
}

TEST_F(SaveEventsTest, TheEditorRenewsClashingIds) {
  // Editor mode alone must switch renewal on, without SetRegeneratesClashingIDs. The setting is
  // static, so it is put back right after Build; the test above requires it to be off.
  engine::Application::SetEditor(true);
  auto created = Build(EventObject("A", "dup") + "," + EventObject("B", "dup"));
  engine::Application::SetEditor(false);
  EXPECT_NE(created[1]->GetComponent<UniqueIDComponent>()->ID(), "dup");
}

}  // namespace
