// Scene and template files: template instances with overrides, references, designer bindings,
// and bad files that must leave the world exactly as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneFileSource.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace datatest;

namespace {

class DataScene : public ::testing::Test {
 protected:
  // The project settings hold the tag and layer names that scene files are checked against, so
  // they are set, like the types and the root, before any load.
  void SetUp() override {
    Hooks().clear();
    RegisterTestTypes();
    Assets::SetRoot(FixtureRoot());
    ProjectSettings::SetCurrent(FixtureSettings());
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }
  // Runs before the fixture's members are destroyed, so the assets are cleared while the world
  // still exists.
  void TearDown() override { Assets::Clear(); }

  // For objects a test relies on, since it hands back a reference. Where an object may rightly be
  // absent, tests call world.FindByPath and look at the pointer. The check is an EXPECT because
  // ASSERT macros need a function that returns void.
  static GameObject& Find(std::string_view path) {
    GameObject* o = World::Get().FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }

  World world;
};

}  // namespace

// Covers both directions of an instance: what the scene entry changes and what the template keeps.
// References in the entry are looked up in the scene, those written in the template inside the
// instance.
TEST_F(DataScene, TemplateInstanceTakesTheEntryOverrides) {
  ASSERT_TRUE(world.LoadSceneNow("Level"));

  GameObject& token = Find("Token 3");
  EXPECT_EQ(token.Tag(), "Token") << "kept from the template";
  EXPECT_EQ(token.GetTransform().LocalPosition(), (Vec3{30, 6, 0})) << "the entry's pose wins";
  auto* probe = token.GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->speed, 9.0f) << "a component of the template's type is overridden, not added";
  EXPECT_EQ(token.Components().size(), 3u) << "Transform, the template's Probe and the added Receiver";
  ASSERT_NE(token.GetComponent<Receiver>(), nullptr);
  EXPECT_EQ(probe->target.Get(), &Find("Level/Door")) << "an override's reference resolves in the scene";
  EXPECT_EQ(probe->self.Get(), &token) << "\".\" is the template root";
  EXPECT_EQ(probe->receiver.Get(), Find("Token 3/Sprite").GetComponent<Receiver>())
      << "the template's own reference resolves inside the instance";

  GameObject& door = Find("Level/Door");
  // The door is inactive and its Probe disabled, yet its fields are filled in like any other
  // object's. Being inactive holds back the hooks, not the loading.
  EXPECT_FALSE(door.ActiveSelf());
  EXPECT_EQ(door.Tag(), "Player");
  EXPECT_EQ(door.Layer(), 3);
  EXPECT_EQ(door.GetTransform().LocalScale(), (Vec3{2, 2, 1}));
  EXPECT_FALSE(door.GetComponent<Probe>()->Enabled());
  EXPECT_EQ(door.GetComponent<Probe>()->speed, 4.0f);
  EXPECT_EQ(Find("Level").GetTransform().LocalRotation(), Quat::FromZ(90));
  EXPECT_EQ(Find("Lighting").Layer(), 4) << "a layer given by name";

  // Woken once the whole scene exists; nothing on the inactive Door.
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"awake Lighting Receiver", "awake Token 3 Probe",
                                               "enable Token 3 Probe", "awake Sprite Receiver",
                                               "awake Token 3 Receiver", "awake Switch Probe",
                                               "enable Switch Probe"}));
}

// Reads references from the file, then writes the same component back as JSON and looks for the
// paths in the text.
TEST_F(DataScene, ReferencesResolveBetweenObjectsAndAreWrittenAsPaths) {
  ASSERT_TRUE(world.LoadSceneNow("Level"));
  auto* probe = Find("Switch").GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->target.Get(), &Find("Lighting"));
  EXPECT_EQ(probe->receiver.Get(), Find("Lighting").GetComponent<Receiver>())
      << "without a component name, the object's component of the field's type";
  // The null entry keeps its place in the list, so the indexes match those in the file.
  ASSERT_EQ(probe->others.size(), 3u);
  EXPECT_EQ(probe->others[0].Get(), &Find("Level"));
  EXPECT_FALSE(probe->others[1]);
  EXPECT_EQ(probe->others[2].Get(), &Find("Token 3/Sprite"));
  ASSERT_TRUE(probe->tuning);
  // Compares addresses, not contents: loading the same path again must return the very object the
  // field holds.
  EXPECT_EQ(probe->tuning.Get(), Assets::LoadAs<TestTuning>("data/engines/Main").get())
      << "assets are shared";

  const std::string text = WriteJsonFields([probe](FieldVisitor& v) { probe->Reflect(v); }, {false, false});
  // The component name is written out, although the field also resolves when the file gives just
  // the object.
  EXPECT_NE(text.find(R"("receiver":{"object":"Lighting","component":"Receiver"})"), std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("others":[{"object":"Level"},null,{"object":"Token 3/Sprite"}])"),
            std::string::npos);
  EXPECT_NE(text.find(R"("tuning":{"asset":"data/engines/Main"})"), std::string::npos);
  EXPECT_NE(text.find(R"({"object":"Lighting","component":"Receiver","method":"SetLabel","arg":"lit"})"),
            std::string::npos);

  // The probe's target was Lighting, so destroying it must empty the field instead of leaving a
  // stale pointer.
  world.DestroyImmediate(Find("Lighting"));
  EXPECT_FALSE(probe->target) << "a resolved reference is a live Ref";
}

TEST_F(DataScene, DesignerBindingsPassTheirConstantOrTheEventArgument) {
  ASSERT_TRUE(world.LoadSceneNow("Level"));
  auto* probe = Find("Switch").GetComponent<Probe>();
  auto* lighting = Find("Lighting").GetComponent<Receiver>();
  auto* door = Find("Level/Door").GetComponent<Receiver>();
  ASSERT_TRUE(probe && lighting && door);

  // One call runs two bindings on different objects: SetValue on Lighting with the constant 2, and
  // Ping on the Door.
  probe->Poke();
  EXPECT_EQ(lighting->value, 2.0f) << "a whole-number constant given to a float method";
  EXPECT_EQ(door->pings, 1);

  int listenerCalls = 0;
  probe->onValue.AddListener([&](float v) {
    EXPECT_EQ(lighting->label, "lit") << "designer bindings run before code listeners";
    // The right argument adds 1 and a wrong one 100, so a total of exactly 1 proves a single call
    // with 0.75. Two right calls would give 2.
    listenerCalls += v == 0.75f ? 1 : 100;
  });
  probe->SendValue(0.75f);
  EXPECT_EQ(lighting->value, 0.75f) << "no constant: the event's own argument";
  EXPECT_EQ(lighting->label, "lit");
  EXPECT_EQ(listenerCalls, 1);

  // Here the event's argument is a component pointer, which must reach the bound method unchanged.
  probe->Hit(door);
  EXPECT_EQ(lighting->taken, door);

  // Takes the Door with it, as the Door is a child of Level.
  world.DestroyImmediate(Find("Level"));
  probe->Poke();  // the Door binding's target is gone: skipped
  // The value was 0.75 before this call, so 2 shows that the Lighting binding still ran although
  // the other had lost its target.
  EXPECT_EQ(lighting->value, 2.0f);
}

namespace {
// Bound to an event, it replaces that event's bindings and only then reads its argument.
class BindingEditor final : public Component {
 public:
  // Not owned. The test points it at a Probe's event before poking, and that Probe must still
  // exist when the method runs.
  EditorEvent<Probe>* event = nullptr;
  std::string kept;
  // The order is the point: s may refer to the constant inside a binding that clear() destroys.
  // Copying it afterwards works only if the caller keeps the running binding's argument alive
  // until the method returns.
  void ClearThenKeep(const std::string& s) {
    event->Bindings().clear();
    kept = s;
  }
};
}  // namespace

TEST_F(DataScene, BindingsFollowTheirTargetAndHandOnTheirConstantItself) {
  // A binding names its component and method as text, so both must be registered before the event
  // can find them.
  TypeRegistry::Get()
      .Component<BindingEditor>("BindingEditor")
      .Method("ClearThenKeep", &BindingEditor::ClearThenKeep);
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  a.AddComponent<Receiver>();
  auto& atB = b.AddComponent<Receiver>();
  auto& probe = world.CreateObject("Switch").AddComponent<Probe>();
  // Text this long is kept on the heap, so clearing the binding that owns it really frees the
  // characters and a late read would not find them by luck.
  const std::string label = "a label longer than any small-string buffer";
  // The binding stores an object, a component name and a method name, not a pointer to the
  // component. That is what lets it follow a replaced component further down.
  probe.onPoke.Bindings().push_back({Ref<GameObject>(&a), "Receiver", "SetLabel", label});

  probe.Poke();
  auto* atA = a.GetComponent<Receiver>();
  EXPECT_EQ(atA->label, label);
  // labelGiven is compared with the address of the string inside the binding, so the method was
  // given the stored constant by reference.
  EXPECT_EQ(atA->labelGiven, &std::get<std::string>(probe.onPoke.Bindings()[0].arg)) << "not a copy";

  // The component it called is replaced: the binding finds the new one.
  world.Destroy(*atA);
  // Destroy takes effect as the frame runs, so the frame has to pass before the new Receiver is
  // added. From here on atA points to a destroyed component and must not be used.
  world.RunFrame(0);
  auto& newAtA = a.AddComponent<Receiver>();
  probe.Poke();
  EXPECT_EQ(newAtA.label, label);
  // Pointed at another object, it calls that one's.
  probe.onPoke.Bindings()[0].target = &b;
  // Only the target has changed; the same component name, method name and constant now apply to B.
  probe.Poke();
  EXPECT_EQ(atB.label, label);

  // A bound method that replaces the list still reads its own argument safely.
  auto& editor = world.CreateObject("Editor").AddComponent<BindingEditor>();
  editor.event = &probe.onPoke;
  // The first binding empties the list while the event is still going through it. The second is
  // there to show that the event notices and stops.
  probe.onPoke.Bindings() = {
      {Ref<GameObject>(&editor.GetGameObject()), "BindingEditor", "ClearThenKeep", label},
      {Ref<GameObject>(&a), "Receiver", "Ping", {}}};
  probe.Poke();
  EXPECT_EQ(editor.kept, label);
  EXPECT_TRUE(probe.onPoke.Bindings().empty());
  EXPECT_EQ(newAtA.pings, 0) << "the list was emptied before its second binding";
}

// Lighting carries its survivor mark from the scene file, with no component calling
// DontDestroyOnLoad in this test. Level has no such mark and goes.
TEST_F(DataScene, SurvivorsMarkedInTheFileOutliveTheNextLoad) {
  ASSERT_TRUE(world.LoadSceneNow("Level"));
  Ref<GameObject> lighting = &Find("Lighting");
  Ref<GameObject> level = &Find("Level");
  ASSERT_TRUE(world.LoadSceneNow("Other"));
  EXPECT_TRUE(lighting);
  EXPECT_FALSE(level);
  EXPECT_NE(world.FindByPath("Alone"), nullptr);
}

TEST_F(DataScene, InstantiateSetsThePoseWakesAndKeepsReferencesInsideEachInstance) {
  // The parent stands away from the origin so that a world pose and a local pose give different
  // results. At world (3, 4, 0) under an anchor at (10, 0, 0), b's local position is (-7, 4, 0).
  GameObject& anchor = world.CreateObject("Anchor");
  anchor.GetTransform().SetPosition({10, 0, 0});
  GameObject* a = Assets::Instantiate("templates/Token", {1, 2, 0}, Quat::FromZ(45));
  GameObject* b = Assets::Instantiate("templates/Token", {3, 4, 0}, {}, &anchor.GetTransform());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Name(), "Token") << "a template root without a name is named after its file";
  EXPECT_EQ(a->GetTransform().Position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(a->GetTransform().Rotation(), Quat::FromZ(45));
  EXPECT_EQ(b->GetTransform().Parent(), &anchor.GetTransform());
  EXPECT_EQ(b->GetTransform().Position(), (Vec3{3, 4, 0})) << "the pose is a world pose";
  // Each instance is compared with its own Sprite. If the reference were resolved once and shared,
  // one of the two checks would fail.
  EXPECT_EQ(a->GetComponent<Probe>()->receiver.Get(),
            a->GetTransform().Find("Sprite")->GetGameObject().GetComponent<Receiver>());
  EXPECT_EQ(b->GetComponent<Probe>()->receiver.Get(),
            b->GetTransform().Find("Sprite")->GetGameObject().GetComponent<Receiver>());
  EXPECT_EQ(b->GetComponent<Probe>()->self.Get(), b);
  // Three hooks for each instance: awake and enable for the Probe, and awake for the Sprite's
  // Receiver.
  EXPECT_EQ(Hooks().size(), 6u) << "both instances woke before Instantiate returned";

  GameObject* spawner = Assets::Instantiate("resources/Spawner");
  ASSERT_NE(spawner, nullptr) << "a resource may be a template";
  EXPECT_EQ(spawner->GetComponent<Probe>()->speed, 6.0f);

  const size_t before = world.ObjectCount();
  LogCapture log;
  // A template that includes itself must end in one error and a null result, not in endless
  // nesting, and the objects begun before the error must be gone again.
  EXPECT_EQ(Assets::Instantiate("templates/Loop"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "template \"templates/Loop\" includes itself"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(world.ObjectCount(), before);
}

namespace {
// One row of the table below. The test joins file, objectPath and key with ": " to get the place
// the error must name, and looks for reason as a part of the message.
struct BadFile {
  const char* name;        // scenes/bad/<name>.json
  const char* objectPath;  // "" where the fault is in the file as a whole
  // Names the faulty entry as the error does: a plain key, a component's field such as
  // "Probe.speed", or an indexed one such as "components[0].type". Empty where the error names no
  // key.
  const char* key;
  const char* reason;
};

// Each bad file with the error it must give.
const BadFile kBadFiles[] = {
    {"BrokenJson", "", "", "not valid JSON: parse error at line 1"},
    {"UnknownType", "Level/Door", "components[0].type", "unknown type \"NoSuchComponent\""},
    {"UnknownFieldKey", "Level/Door", "Probe.sped", "unknown key"},
    {"UnknownObjectKey", "Level/Door", "positon", "unknown key"},
    {"UnknownTopKey", "", "lights", "unknown key"},
    {"WrongType", "Level/Door", "Probe.speed", "expected a number, got a string"},
    {"WrongPoseType", "Door", "position", "[1]: expected a number, got a string"},
    {"NotIntegral", "Door", "Probe.count", "expected an integer, got 2.5"},
    {"LayerOutOfRange", "Door", "layer", "expected 0..31, got 40"},
    {"UnknownLayerName", "Door", "layer", "unknown layer \"Lava\""},
    {"MissingReference", "Level/Door", "Probe.target", "no object \"Level/Nowhere\" in this scene"},
    {"AmbiguousReference", "Level/Door", "Probe.target",
     "the reference \"Level/Gate\" is ambiguous: two objects are named \"Gate\""},
    {"UndeclaredTag", "Level/Door", "tag",
     "\"Plyer\" is not a tag of project.json (Untagged, Player, StartPosition, MainCamera, Token)"},
    {"WrongComponentReference", "Door", "Probe.receiver", "\"Probe\" is not the type this field holds"},
    {"MissingComponentReference", "Door", "Probe.receiver", "has no component of the type this field holds"},
    {"NonFinite", "Door", "Probe.speed", "not a finite number"},
    {"TooLargeForFloat", "Door", "Probe.speed", "too large for a float"},
    {"MissingVersion", "", "version", "missing"},
    {"FutureVersion", "", "version", "unsupported version 2"},
    {"SelfIncludingTemplate", "Loop/Again", "template", "template \"templates/Loop\" includes itself"},
    {"MissingTemplate", "Door", "template", "templates/Nothing.json: no such template file"},
    {"EscapingTemplatePath", "Door", "template", "not a template path"},
    {"BadTemplateChild", "Crate/Lid", "Probe.speeed", "unknown key"},
    {"UnknownBindingMethod", "Door", "Probe.onPoke[0]", "\"Receiver\" has no bindable method \"Explode\""},
    {"BindingArgumentKind", "Door", "Probe.onPoke[0]", "Receiver.SetValue takes a float, not a string"},
    {"BindingWithoutComponent", "Door", "Probe.onPoke[0]",
     "object \"Lighting\" has no component \"Receiver\""},
    {"MissingAsset", "Door", "Probe.tuning", "asset \"data/engines/Nothing\" could not be loaded"},
    {"WrongAssetType", "Door", "Probe.other",
     "asset \"data/engines/Main\" is a TestTuning, not the type this field holds"},
    {"TransformComponent", "Door", "components[0].type", "every object has its Transform"},
    {"UnknownEnumName", "Door", "Probe.mode", "unknown name \"Fast\" (expected one of: Idle, Run, Stop)"},
    {"UnknownMaskLayer", "Door", "Probe.hits",
     "unknown layer \"Lava\" (the project's layers: Default, Water)"},
    {"MissingTemplateRef", "Door", "Probe.spawn", "templates/Nothing.json: no such template file"},
    {"TemplateRefWithoutComponent", "Door", "Probe.spawn",
     "the root of template \"templates/Token\" has no component \"Receiver\""},
    {"TemplateRefUnknownType", "Door", "Probe.spawn", "unknown type \"Pilot\""},
    {"WrongAssetInList", "Door", "Probe.tunings[1]", "asset \"data/engines/Other\" could not be loaded"},
};
}  // namespace

// Sends each file through both ways in: BuildScene, which returns its error as text, and
// LoadSceneNow, which logs it. The scene "Other" is loaded first so that there is something a
// failed load could damage.
TEST_F(DataScene, EveryBadFileGivesItsErrorAndLeavesTheWorldAsItWas) {
  ASSERT_TRUE(world.LoadSceneNow("Other"));
  const size_t before = world.ObjectCount();
  Hooks().clear();
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    std::vector<GameObject*> created;
    std::string error;
    EXPECT_FALSE(SceneLoader::BuildScene(std::string("bad/") + bad.name, created, error));
    // A failed build hands nothing back, so the caller has no half-built objects to destroy.
    EXPECT_TRUE(created.empty());
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    // A fault inside a template names the template's file; the scene's file comes after it.
    const bool inTemplate =
        std::string(bad.name) == "SelfIncludingTemplate" || std::string(bad.name) == "BadTemplateChild";
    // Left empty for a fault inside a template, because the error then starts with the template's
    // file. The scene's own file is looked for separately below.
    const std::string file = inTemplate ? "" : Assets::FileOf(std::string("scenes/bad/") + bad.name);
    std::string where = file;
    for (const char* part : {bad.objectPath, bad.key})
      if (*part) where += (where.empty() ? "" : ": ") + std::string(part);
    // The added ": " makes sure the place ends there, so a longer key that merely begins the same
    // does not match.
    EXPECT_NE(error.find(where + ": "), std::string::npos) << "expected \"" << where << "\" in: " << error;
    if (inTemplate) {
      EXPECT_NE(error.find(Assets::FileOf(std::string("scenes/bad/") + bad.name)), std::string::npos)
          << error;
    }

    // Created anew for each file, so an error logged for an earlier one cannot satisfy this check.
    LogCapture log;
    EXPECT_FALSE(world.LoadSceneNow(std::string("bad/") + bad.name));
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.reason));
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_EQ(world.ActiveSceneName(), "Other");
    EXPECT_NE(world.FindByPath("Alone"), nullptr);
  }
  // Checked once after the loop, as nothing clears the list in between: a hook run by any of the
  // files, in either way of loading, would still be there.
  EXPECT_TRUE(Hooks().empty()) << "no hook of a half-built object ran";
}

// Limits on depth and size must stop such text with a plain error. The world starts empty here, so
// a count of 0 shows that nothing was left behind.
TEST_F(DataScene, HostileTextIsRefusedWithoutCrashing) {
  std::string deep = R"({"version": 1, "objects": [)";
  // Each turn opens an object and an array, so the text nests about 10000 levels deep. It is never
  // closed, yet the expected error is the depth, so the limit must act before the parser reaches
  // the end.
  for (int i = 0; i < 5000; ++i) deep += R"({"name": "A", "children": [)";
  // Well-formed JSON whose padding alone is one byte over the limit. The size must be reported
  // before the unknown key "padding" is.
  std::string huge =
      R"({"version": 1, "objects": [], "padding": ")" + std::string(kMaxJsonBytes + 1, ' ') + "\"}";
  struct Case {
    // A reference, so that the huge text is not copied. The strings it refers to are locals that
    // outlive the loop.
    const std::string& text;
    const char* reason;
  };
  for (const Case& c :
       {Case{deep, "nested deeper than 64 levels"}, Case{huge, "larger than 16777216 bytes"}}) {
    std::vector<GameObject*> created;
    std::string error;
    EXPECT_FALSE(SceneLoader::BuildSceneFromText(c.text, "hostile.json", created, error));
    // Compares the whole message, not a part of it: the name passed in, then the reason, with no
    // object or key between.
    EXPECT_EQ(error, std::string("hostile.json: ") + c.reason);
    EXPECT_EQ(world.ObjectCount(), 0u);
  }

  // A file too big to be real is refused before it is read.
  const std::string dir = ::testing::TempDir() + "data_scene_hostile";
  ASSERT_TRUE(Files::CreateDirectories(dir + "/scenes"));
  // The same text as a real file, to reach the size check made when a scene is loaded by name and
  // not from memory.
  ASSERT_TRUE(Files::WriteAll(dir + "/scenes/Huge.json", huge));
  Assets::SetRoot(dir);
  std::vector<GameObject*> created;
  std::string error;
  EXPECT_FALSE(SceneLoader::BuildScene("Huge", created, error));
  EXPECT_NE(error.find("Huge.json: larger than"), std::string::npos) << error;
  // Refused as a name: the error speaks of the name itself, not of a file that could not be read.
  EXPECT_FALSE(SceneLoader::BuildScene("../../etc/passwd", created, error));
  EXPECT_NE(error.find("not a scene name"), std::string::npos) << error;
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// Feeds the loader each prefix of a good file, from empty to complete. A cut may fail with an
// error or build the scene, but it must not leave objects behind.
TEST_F(DataScene, EveryCutOfAGoodFileFailsCleanlyOrBuilds) {
  std::string error;
  const auto text = Files::ReadAll(Assets::FileOf("scenes/Level"), error);
  ASSERT_TRUE(text) << error;
  size_t built = 0;
  // Runs up to and including the full size, so the last turn is the complete text and at least one
  // build must succeed.
  for (size_t n = 0; n <= text->size(); ++n) {
    std::vector<GameObject*> created;
    if (SceneLoader::BuildSceneFromText(std::string_view(*text).substr(0, n), "cut.json", created, error)) {
      ++built;
      // A cut may build only if nothing but spaces and newlines was cut off. If the file ends in a
      // newline, for example, both the full text and the text without it build.
      ASSERT_EQ(text->find_first_not_of(" \n", n), std::string::npos) << "built from a cut at " << n;
      ASSERT_FALSE(created.empty());
      // The next turn must start from an empty world, since a failing cut is checked against a
      // count of 0.
      for (GameObject* root : world.RootObjects()) world.DestroyImmediate(*root);
    } else {
      ASSERT_EQ(world.ObjectCount(), 0u) << n;
      // rfind with position 0 matches at the start only, so the message must begin with the name
      // that was passed in.
      ASSERT_EQ(error.rfind("cut.json", 0), 0u) << error;
    }
  }
  EXPECT_GE(built, 1u);
  // The complete scene was built at least once and still no hook ran: BuildSceneFromText creates
  // the objects without waking them.
  EXPECT_TRUE(Hooks().empty());
}

// The search collects text values by their ending, whatever key they stand under, without building
// any object. Paths from the scene come first, then those from its templates.
TEST_F(DataScene, AssetPathsNamedWalksWhatStartsOnInTheSceneAndEveryTemplateItUsesOnce) {
  const std::string dir = ::testing::TempDir() + "data_scene_named";
  // An ASSERT in here leaves just the lambda, not the test, but it still marks the test as failed
  // and names the file.
  const auto write = [&dir](const std::string& name, const std::string& text) {
    ASSERT_TRUE(Files::WriteAll(dir + "/" + name, text)) << name;
  };
  ASSERT_TRUE(Files::CreateDirectories(dir + "/scenes"));
  ASSERT_TRUE(Files::CreateDirectories(dir + "/templates"));
  // Sets up the cases: sky.png is named twice but listed once, Crate is used twice, and D's
  // template does not exist, which must not spoil the rest. Off is inactive and E's component
  // disabled, so what they name is left out.
  write("scenes/Start.json", R"({"version": 1, "objects": [
      {"name": "A", "components": [{"type": "SpriteRenderer", "sprite": "sprites/sky.png"}],
       "children": [{"name": "B", "template": "templates/Crate",
                     "components": [{"type": "UIImage", "sprite": "sprites/sky.png"}]}]},
      {"name": "C", "template": "templates/Crate", "note": "sprites/notes.txt"},
      {"name": "D", "template": "templates/Missing", "frames": ["sprites/d1.png", "sprites/d2.png"]},
      {"name": "Off", "active": false, "template": "templates/Hidden", "sprite": "sprites/off.png"},
      {"name": "E", "components": [{"type": "SpriteRenderer", "enabled": false, "sprite": "sprites/e.png"}]}]})");
  // A real file, so hidden.png would turn up in the result if the inactive object's template were
  // followed.
  write("templates/Hidden.json", R"({"version": 1, "root": {"sprite": "sprites/hidden.png"}})");
  write("templates/Crate.json", R"({"version": 1, "root": {"name": "Crate", "template": "templates/Lid",
      "components": [{"type": "SpriteRenderer", "sprite": "sprites/crate.png"}]}})");
  // Uses itself and the template that used it: each is read once.
  write("templates/Lid.json", R"({"version": 1, "root": {"name": "Lid", "template": "templates/Lid",
      "children": [{"template": "templates/Crate", "sprite": "sprites/lid.png"}]}})");

  Assets::SetRoot(dir);
  // Sky comes from A, d1 and d2 from D's list, crate from the template Crate, and lid from the
  // template that Crate itself uses.
  EXPECT_EQ(SceneLoader::AssetPathsNamed("Start", ".png"),
            (std::vector<std::string>{"sprites/sky.png", "sprites/d1.png", "sprites/d2.png", "sprites/crate.png",
                                      "sprites/lid.png"}));
  // The same scene with another ending. The path stands under "note", which shows that the key's
  // name plays no part.
  EXPECT_EQ(SceneLoader::AssetPathsNamed("Start", ".txt"), (std::vector<std::string>{"sprites/notes.txt"}));
  EXPECT_TRUE(SceneLoader::AssetPathsNamed("Nowhere", ".png").empty());
  // The path would lead to the existing Start.json, so the empty result comes from the form of the
  // name and not from a missing file.
  EXPECT_TRUE(SceneLoader::AssetPathsNamed("../scenes/Start", ".png").empty()) << "not a scene name";
  // The text stops before its brackets close. Although a path can be read in it, a file that does
  // not parse yields nothing.
  write("scenes/Broken.json", R"({"version": 1, "objects": [{"sprite": "sprites/sky.png")");
  EXPECT_TRUE(SceneLoader::AssetPathsNamed("Broken", ".png").empty());
}

// Two instances of one template, of which only A has an override. Checking B as well shows that
// the change is made to the instance and not to the shared template.
TEST_F(DataScene, AnOverrideChangesAnObjectDeepInOneInstanceOnly) {
  const std::string text = R"({"version": 1, "objects": [
    {"name": "Lamp", "components": [{"type": "Receiver"}]},
    {"name": "A", "template": "templates/Pair", "overrides": [
      {"object": "Arm/Tip", "position": [0, 2, 0], "active": false, "layer": "Water",
       "components": [{"type": "Probe", "speed": 7, "target": {"object": "Lamp"}}, {"type": "Receiver"}]}]},
    {"name": "B", "template": "templates/Pair"}]})";
  std::vector<GameObject*> created;
  std::string error;
  // Filled during the build: it links a place in the JSON text, written as a path such as
  // "/objects/1/overrides/0", to the object or component made or changed there.
  SceneBuildMap map;
  ASSERT_TRUE(SceneLoader::BuildSceneFromText(text, "scenes/Overrides.json", created, error, &map)) << error;
  GameObject* tip = nullptr;
  GameObject* otherTip = nullptr;
  // The created list includes objects below the roots, so both Tips are in it. The name of the
  // root above each tells whether it belongs to A or to B.
  for (GameObject* o : created) {
    if (o->Name() != "Tip") continue;
    (o->GetTransform().Root().GetGameObject().Name() == "A" ? tip : otherTip) = o;
  }
  ASSERT_TRUE(tip && otherTip);
  EXPECT_EQ(tip->GetTransform().LocalPosition(), (Vec3{0, 2, 0}));
  EXPECT_FALSE(tip->ActiveSelf());
  // The override gives the layer by name; "Water" is layer 4 in the fixture's project settings.
  EXPECT_EQ(tip->Layer(), 4);
  EXPECT_EQ(tip->GetComponent<Probe>()->speed, 7.0f) << "the template's Probe is overridden, not added";
  EXPECT_EQ(tip->GetComponent<Probe>()->target.Get()->Name(), "Lamp")
      << "an override's reference is the scene's";
  EXPECT_NE(tip->GetComponent<Receiver>(), nullptr) << "a component of another type is added";
  // Transform, the template's Probe and the added Receiver. A second Probe would make it four.
  EXPECT_EQ(tip->Components().size(), 3u);
  // Index 1 is the second entry of "objects", the instance A, and 0 its first override. The map
  // holds ids, which Object::Resolve turns back into pointers.
  EXPECT_EQ(Object::Resolve(map.made.at("/objects/1/overrides/0")), tip);
  EXPECT_EQ(Object::Resolve(map.made.at("/objects/1/overrides/0/components/0")), tip->GetComponent<Probe>());
  // The other instance and the rest of the template are as the template says.
  EXPECT_EQ(otherTip->GetComponent<Probe>()->speed, 5.0f);
  EXPECT_TRUE(otherTip->ActiveSelf());
  // Transform and the template's Probe; the Receiver went to A's Tip alone.
  EXPECT_EQ(otherTip->Components().size(), 2u);
  // The Probe on Tip's parent refers to Tip from within the template. It must end up at this
  // instance's Tip, with the override applied.
  EXPECT_EQ(tip->GetTransform().Parent()->GetGameObject().GetComponent<Probe>()->target.Get(), tip)
      << "the template's own reference finds the overridden object";
  // These objects were built directly and not by a scene load, so the test itself takes them down.
  SceneLoader::DestroyBuilt(created);
}

// Goes through the ways an override can be wrong: in the wrong place, of the wrong shape, without
// a usable object path, or changing what an override may not. The expected text includes the
// place, so an error pointing elsewhere fails.
TEST_F(DataScene, AnOverrideThatCannotApplyIsRefusedWithItsPlace) {
  struct Case {
    // A single entry of the scene's "objects" list; the loop wraps it into a complete scene text.
    const char* entry;
    const char* reason;
  };
  // The entries with a template give no name, so their errors call the instance "Pair". Faults in
  // the override's form are placed by index, as in "overrides[0].name", while bad keys and values
  // are placed by the object changed, as in "Pair/Arm/Tip".
  for (const Case& c : {
           Case{R"({"name": "X", "overrides": []})", "X: overrides: only a template instance"},
           Case{R"({"template": "templates/Pair", "overrides": {}})", "Pair: overrides: expected an array"},
           Case{R"({"template": "templates/Pair", "overrides": [{"position": [0, 0, 0]}]})",
                "overrides[0].object: expected the path of an object below"},
           Case{R"({"template": "templates/Pair", "overrides": [{"object": "."}]})",
                "overrides[0].object: expected the path"},
           Case{R"({"template": "templates/Pair", "overrides": [{"object": "Arm/Nose"}]})",
                "overrides[0].object: no object \"Arm/Nose\" in the template"},
           Case{R"({"template": "templates/Pair", "overrides": [{"object": "Arm", "name": "Leg"}]})",
                "overrides[0].name: an override changes values only"},
           Case{R"({"template": "templates/Pair", "overrides": [{"object": "Arm", "children": []}]})",
                "overrides[0].children: an override changes values only"},
           Case{R"({"template": "templates/Pair", "overrides": [{"object": "Arm", "colour": 1}]})",
                "Pair/Arm: colour: unknown key"},
           Case{R"({"template": "templates/Pair",
                    "overrides": [{"object": "Arm/Tip", "components": [{"type": "Probe", "speed": "fast"}]}]})",
                "Pair/Arm/Tip: Probe.speed"},
       }) {
    std::vector<GameObject*> created;
    std::string error;
    EXPECT_FALSE(SceneLoader::BuildSceneFromText(
        std::string(R"({"version": 1, "objects": [)") + c.entry + "]}", "scenes/Bad.json", created, error))
        << c.entry;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.entry << "\n" << error;
    // The template may already have been instantiated when the override is refused, so the count
    // shows that those objects were removed too.
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
}
