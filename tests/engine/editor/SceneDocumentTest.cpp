// The editor's document: what the loader refuses is never taken, undo goes back byte for byte,
// copies get names and IDs of their own, and a save neither rewrites an unchanged file nor
// overwrites one changed on disk without being asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/editor/SceneDocument.h"
#include "engine/platform/Files.h"
#include "tests/support/PlatformTempDir.h"

namespace {

using namespace engine;

// Drives SceneDocument on a temporary copy of the editor fixtures. The two small components give
// the loader typed fields to accept or refuse: DocProbe has plain values to edit, DocId the ID
// that a copy must not share. The tests address values by JSON pointers such as
// /objects/0/position, then compare the document's text, its undo state and the file on disk with
// the bytes read during setup.
class DocProbe final : public Component {
 public:
  float size = 1;
  bool on = false;
  void Reflect(FieldVisitor& v) override {
    v("size", size);
    v("on", on);
  }
};

// SetUp names this type and its field to the document as the place of the unique ID, so Duplicate
// fills in a fresh one instead of copying the old.
class DocId final : public Component {
 public:
  std::string id;
  void Reflect(FieldVisitor& v) override { v("id", id); }
};

class SceneDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Get().Component<DocProbe>("DocProbe");
    TypeRegistry::Get().Component<DocId>("DocId");
    // The tests save over scene files, so they work on a copy; the recursive option brings the
    // scenes and templates folders along.
    std::filesystem::copy(std::string(NOZZLE_TEST_FIXTURES) + "/editor", dir.Path(),
                          std::filesystem::copy_options::recursive);
    Assets::SetRoot(dir.Path());
    // Read straight from the file, so comparing it with doc.Text() proves equal bytes and not
    // merely equivalent JSON.
    original = *Files::ReadAll(dir / "scenes/Doc.json");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a document that
    // did not open.
    ASSERT_TRUE(doc.Open("Doc", "", error)) << error;
    doc.SetUniqueIdComponent("DocId", "id");
  }
  void TearDown() override { Assets::Clear(); }

  // An unreadable file gives an empty string, so a comparison fails instead of dereferencing an
  // empty optional.
  [[nodiscard]] std::string OnDisk() const { return Files::ReadAll(dir / "scenes/Doc.json").value_or(""); }

  // Members are destroyed in reverse order, so the document goes before the world and the
  // temporary directory.
  PlatformTempDir dir;
  World world;
  SceneDocument doc;
  std::string original;
  std::string error;
};

TEST_F(SceneDocumentTest, AValueTheLoaderRefusesIsNotTakenAndItsMessageSaysWhy) {
  struct Case {
    const char* pointer;
    const char* json;
    const char* named;
  };
  // In order: a wrong type, an unknown field, malformed JSON, and an index past the end of the
  // objects.
  for (const Case& c : {Case{"/objects/0/components/0/size", "\"big\"", "size"},
                        Case{"/objects/0/components/0/colour", "1", "colour"},
                        Case{"/objects/0/position", "[1, 2", "not a JSON value"},
                        Case{"/objects/7/position", "[0, 0, 0]", "no such place"}}) {
    // Without this, a message left by the previous case could satisfy the search below.
    error.clear();
    EXPECT_FALSE(doc.SetValue(c.pointer, c.json, error)) << c.pointer;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.pointer << ": " << error;
    EXPECT_EQ(doc.Text(), original);
    EXPECT_FALSE(doc.CanUndo());
  }
}

TEST_F(SceneDocumentTest, UndoGoesBackToTheSameBytesAndRedoForward) {
  ASSERT_TRUE(doc.SetValue("/objects/0/position", "[4, 2, 0]", error)) << error;
  ASSERT_TRUE(doc.SetValue("/objects/0/components/0/on", "false", error)) << error;
  const std::string changed = doc.Text();
  EXPECT_NE(changed.find("[4, 2, 0]"), std::string::npos);
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Text(), original);
  // Two edits made two steps, so a third undo finds nothing and says so by returning false.
  EXPECT_FALSE(doc.Undo());
  ASSERT_TRUE(doc.Redo());
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(doc.Text(), changed);
  // A new change after an undo drops what could have been redone.
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.SetValue("/objects/1/position", "[11, 0, 0]", error)) << error;
  EXPECT_FALSE(doc.CanRedo());
}

TEST_F(SceneDocumentTest, ACopyGetsANameAndAnIdOfItsOwnRightAfterItsOriginal) {
  std::vector<std::string> copies;
  ASSERT_TRUE(doc.Duplicate({"/objects/0"}, copies, error)) << error;
  ASSERT_EQ(copies, std::vector<std::string>{"/objects/1"});
  EXPECT_EQ(doc.Value("/objects/1/name"), "\"Box (2)\"");
  EXPECT_EQ(doc.Value("/objects/1/position"), doc.Value("/objects/0/position"));
  const std::string id = doc.Value("/objects/1/components/1/id");
  EXPECT_NE(id, "\"first\"");
  EXPECT_EQ(id.size(), 38u) << "a GUID in quotes: " << id;
  EXPECT_EQ(doc.Value("/objects/2/name"), "\"Other\"");
  // A second copy of the original takes the next free name.
  ASSERT_TRUE(doc.Duplicate({"/objects/0"}, copies, error)) << error;
  // The new copy again goes right after the original, which pushes "Box (2)" on to /objects/2 and
  // Other to /objects/3.
  EXPECT_EQ(doc.Value("/objects/1/name"), "\"Box (3)\"");
  // Several at once, in any order: each copy's pointer names the copy (Box, its two copies, Other).
  ASSERT_TRUE(doc.Duplicate({"/objects/3", "/objects/0"}, copies, error)) << error;
  ASSERT_EQ(copies.size(), 2u);
  // The copies are listed in document order, not in the order asked for. The objects are now Box,
  // Box (4), Box (3), Box (2), Other, Other (2), so the pointers are /objects/1 and /objects/5,
  // the second already allowing for the shift caused by the first.
  EXPECT_EQ(doc.Value(copies[0] + "/name"), "\"Box (4)\"");
  EXPECT_EQ(doc.Value(copies[1] + "/name"), "\"Other (2)\"");
}

TEST_F(SceneDocumentTest, TemplatesAddedAtAPlaceCarryTheirOwnIdAndReparentingMovesTheEntry) {
  std::string added;
  ASSERT_TRUE(doc.AddFromTemplate("templates/Marked", {3, 4, 0}, added, error)) << error;
  EXPECT_EQ(added, "/objects/2");
  EXPECT_EQ(doc.Value(added + "/template"), "\"templates/Marked\"");
  // Value returns compact JSON without spaces, unlike Text, which has the file layout "[4, 2, 0]".
  EXPECT_EQ(doc.Value(added + "/position"), "[3,4,0]");
  EXPECT_EQ(doc.Value(added + "/components/0/type"), "\"DocId\"");
  EXPECT_FALSE(doc.AddFromTemplate("templates/Missing", {0, 0, 0}, added, error));

  std::string moved;
  ASSERT_TRUE(doc.Reparent("/objects/0", "/objects/1", {-9, 2, 0}, moved, error)) << error;
  EXPECT_EQ(moved, "/objects/0/children/0") << "Other moved up when Box left the top level";
  EXPECT_EQ(doc.Value("/objects/0/name"), "\"Other\"");
  EXPECT_EQ(doc.Value(moved + "/position"), "[-9,2,0]");
  // An object placed below its own child would form a loop, so the move is refused.
  EXPECT_FALSE(doc.Reparent("/objects/0", "/objects/0/children/0", {}, moved, error)) << "under itself";
}

TEST_F(SceneDocumentTest, SavingWritesOnlyAChangeAndAsksBeforeOverwritingAFileChangedOnDisk) {
  // Nothing changed, or a change undone: the file keeps its bytes.
  ASSERT_TRUE(doc.SetValue("/objects/0/position", "[4, 2, 0]", error)) << error;
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Save(false, error), SceneDocument::SaveResult::Saved) << error;
  EXPECT_EQ(OnDisk(), original);

  ASSERT_TRUE(doc.Redo());
  EXPECT_TRUE(doc.Unsaved());
  EXPECT_EQ(doc.Save(false, error), SceneDocument::SaveResult::Saved) << error;
  EXPECT_NE(OnDisk().find("[4, 2, 0]"), std::string::npos);
  EXPECT_FALSE(doc.Unsaved());

  // These are the bytes first opened, yet they differ from what the document last saved, and that
  // is enough to count as a change on disk.
  ASSERT_TRUE(Files::WriteAll(dir / "scenes/Doc.json", original));  // someone else's edit
  ASSERT_TRUE(doc.SetValue("/objects/1/position", "[12, 0, 0]", error)) << error;
  EXPECT_EQ(doc.Save(false, error), SceneDocument::SaveResult::ChangedOnDisk);
  EXPECT_EQ(OnDisk(), original);
  // Passing true is the answer to ChangedOnDisk: the document's text replaces the other edit.
  EXPECT_EQ(doc.Save(true, error), SceneDocument::SaveResult::Saved) << error;
  EXPECT_NE(OnDisk().find("[12, 0, 0]"), std::string::npos);
}

TEST_F(SceneDocumentTest, ValuesInsideAnInstanceAreKeptAsItsOverridesAndNeverInTheTemplate) {
  std::string lamp;
  ASSERT_TRUE(doc.AddFromTemplate("templates/Lamp", {0, 0, 0}, lamp, error)) << error;
  const std::string added = doc.Text();
  const std::string templateFile = *Files::ReadAll(dir / "templates/Lamp.json");

  // The first change inside makes the override entry, in the same step; two new ones share it.
  std::vector<std::pair<std::string, std::string>> values;
  // OverrideEntry returns the pointer an entry has or will have, and queues in `values` whatever
  // must be created first. The second call sees the pending entry and answers index 1, yet still
  // only one change is queued. The same list must then go to SetValues, or the pointers lead
  // nowhere.
  const std::string glow = doc.OverrideEntry(lamp, "Bulb/Glow", values);
  const std::string bulb = doc.OverrideEntry(lamp, "Bulb", values);
  EXPECT_EQ(glow, lamp + "/overrides/0");
  EXPECT_EQ(bulb, lamp + "/overrides/1");
  ASSERT_EQ(values.size(), 1u);
  values.emplace_back(glow + "/components", R"([{"type": "DocProbe", "size": 3}])");
  values.emplace_back(bulb + "/position", "[0, 1, 0]");
  // The queued creation stands first in the list, so the entries exist when their components and
  // position are set. All three changes form one undo step, as the single Undo further down shows.
  ASSERT_TRUE(doc.SetValues(values, error)) << error;
  EXPECT_EQ(doc.Value(glow), R"({"object":"Bulb/Glow","components":[{"type":"DocProbe","size":3}]})");
  values.clear();
  EXPECT_EQ(doc.OverrideEntry(lamp, "Bulb/Glow", values), glow) << "an entry there is found again";
  EXPECT_TRUE(values.empty());

  // A value the loader refuses is not taken, the override entry it would have made neither.
  const std::string edited = doc.Text();
  EXPECT_FALSE(doc.SetValue(glow + "/components/0/size", "\"big\"", error));
  EXPECT_NE(error.find("DocProbe.size"), std::string::npos) << error;
  values.clear();
  // The argument is evaluated before emplace_back runs, so the creation that OverrideEntry queues
  // lands ahead of the position that depends on it.
  values.emplace_back(doc.OverrideEntry(lamp, "Bulb/Nowhere", values) + "/position", "[1, 1, 0]");
  EXPECT_FALSE(doc.SetValues(values, error));
  EXPECT_NE(error.find("no object \"Bulb/Nowhere\""), std::string::npos) << error;
  EXPECT_EQ(doc.Text(), edited);

  // One undo is enough because the two refused attempts left no step behind.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.Text(), added);
  ASSERT_TRUE(doc.Redo());
  ASSERT_EQ(doc.Save(false, error), SceneDocument::SaveResult::Saved) << error;
  EXPECT_NE(OnDisk().find(R"("object": "Bulb/Glow")"), std::string::npos) << OnDisk();
  EXPECT_EQ(*Files::ReadAll(dir / "templates/Lamp.json"), templateFile);
}

TEST_F(SceneDocumentTest, ANewSceneStartsFromTheStarterAndIsMadeAtTheFirstSave) {
  SceneDocument fresh;
  const std::string starter = R"({"version": 1, "objects": [{"name": "Ground"}]})";
  ASSERT_TRUE(fresh.Open("Fresh", starter, error)) << error;
  // Unsaved from the start, since the starter text has no file behind it yet.
  EXPECT_TRUE(fresh.Unsaved());
  EXPECT_FALSE(Files::Exists(dir / "scenes/Fresh.json"));
  ASSERT_EQ(fresh.Save(false, error), SceneDocument::SaveResult::Saved) << error;
  EXPECT_TRUE(Files::Exists(dir / "scenes/Fresh.json"));
  SceneDocument missing;
  // With no file and an empty starter there is nothing to open. The next case does supply a
  // starter, so there it is the name itself that gets refused.
  EXPECT_FALSE(missing.Open("Missing", "", error));
  EXPECT_FALSE(missing.Open("../outside", starter, error)) << "a scene name stays a name";
}

}  // namespace
