// Field types beyond numbers and vectors: enums by name, layer masks, axis flags, asset lists and
// template references; registered base types; the hook that runs between the fields and Awake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/JsonIO.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"

using namespace engine;
using namespace datatest;

namespace {

// The defaults are deliberately not the zero values, so a test can tell a field that was left
// alone from one that was read: a refused mode stays Run and a refused mask stays 0xFFFFFFFF.
struct Settings {
  ProbeMode mode = ProbeMode::Run;
  LayerMask mask = LayerMask::Everything();
  Bool3 axes{true, false, true};
  // Not an override: ReadJson and WriteJson also accept a plain struct, as long as it has a
  // Reflect method.
  void Reflect(FieldVisitor& v) {
    v("mode", mode);
    v("mask", mask);
    v("axes", axes);
  }
};

// The file and type names given here come back as the start of each error, "settings.json: Probe:
// ".
JsonReadOptions Strict() { return {true, "settings.json", "Probe"}; }

class FieldTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is shared by the whole program, so lines from an earlier test would otherwise spoil
    // the exact comparisons below.
    Hooks().clear();
    RegisterTestTypes();
    Assets::SetRoot(FixtureRoot());
    ProjectSettings settings = FixtureSettings();
    // With Ground at 3 and Water at 4, the two together make the mask 0x08 + 0x10 = 0x18.
    settings.layers[3] = "Ground";
    // Layer names in a mask are looked up in the current project settings, so these must be in
    // place before any mask is read or written.
    ProjectSettings::SetCurrent(settings);
  }
  void TearDown() override {
    Assets::Clear();
    // The current settings are shared too; going back to the defaults keeps Ground and Water out
    // of later tests.
    ProjectSettings::SetCurrent({});
  }

  // Builds and wakes a scene from text; null with the error in `error` when it does not load.
  GameObject* Build(const std::string& text, std::string& error) {
    std::vector<GameObject*> created;
    if (!SceneLoader::BuildSceneFromText(text, "scene.json", created, error)) return nullptr;
    // Building does not wake anything. Waking the whole list afterwards means that all objects
    // exist and their references are set before the first Awake runs.
    world.WakeObjects(created);
    // This is the first object of the file, so the text must describe at least one.
    return created.front();
  }

  World world;
};

}  // namespace

TEST_F(FieldTypes, EnumsReadByNameOrNumberAndRefuseOthersNamingTheAllowedNames) {
  struct Case {
    const char* text;
    bool ok;
    ProbeMode mode;
    const char* error;
  };
  // A number may be written as 2.0, since only its value counts, but names must match in case:
  // "stop" is refused where "Stop" is read. Refused rows expect Run, the default that Settings
  // started with.
  const Case cases[] = {
      {R"({"mode": "Stop"})", true, ProbeMode::Stop, ""},
      {R"({"mode": 0})", true, ProbeMode::Idle, ""},
      {R"({"mode": 2.0})", true, ProbeMode::Stop, ""},
      {R"({"mode": "stop"})", false, ProbeMode::Run,
       "settings.json: Probe: mode: unknown name \"stop\" (expected one of: Idle, Run, Stop)"},
      {R"({"mode": 3})", false, ProbeMode::Run,
       "settings.json: Probe: mode: 3 is not a value of this field (expected one of: Idle, Run, Stop)"},
      {R"({"mode": -1})", false, ProbeMode::Run, "settings.json: Probe: mode: -1 is not a value"},
      {R"({"mode": true})", false, ProbeMode::Run,
       "settings.json: Probe: mode: expected one of Idle, Run, Stop, got a boolean"},
  };
  for (const Case& c : cases) {
    Settings s;
    std::string error;
    EXPECT_EQ(ReadJson(c.text, s, Strict(), error), c.ok) << c.text;
    EXPECT_EQ(s.mode, c.mode) << c.text;
    // Searching backwards from position 0 can only match at the very start, so this checks a
    // prefix. That lets the row for -1 give just the beginning of its message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

TEST_F(FieldTypes, LayerMasksReadAsNamesEveryLayerOrANumber) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t bits;
    const char* error;
  };
  // Naming a layer twice sets the same bit once. Negative numbers are taken as 32-bit patterns, so
  // -2 is 0xFFFFFFFE, every layer but 0. The largest number accepted is 4294967295, with all 32
  // bits set; one more is out of range.
  const Case cases[] = {
      {R"({"mask": ["Ground", "Water"]})", true, 0x18u, ""},
      {R"({"mask": ["Default", "Default"]})", true, 0x1u, ""},
      {R"({"mask": []})", true, 0u, ""},
      {R"({"mask": -1})", true, 0xFFFFFFFFu, ""},
      {R"({"mask": 5})", true, 0x5u, ""},
      {R"({"mask": 4294967295})", true, 0xFFFFFFFFu, ""},
      {R"({"mask": -2})", true, 0xFFFFFFFEu, ""},
      {R"({"mask": ["Water", "Lava"]})", false, 0xFFFFFFFFu,
       "settings.json: Probe: mask: unknown layer \"Lava\" (the project's layers: Default, Ground, Water)"},
      {R"({"mask": [""]})", false, 0xFFFFFFFFu, "settings.json: Probe: mask: unknown layer \"\""},
      {R"({"mask": ["Water", 3]})", false, 0xFFFFFFFFu,
       "settings.json: Probe: mask: [1]: expected a layer name, got a number"},
      {R"({"mask": 4294967296})", false, 0xFFFFFFFFu, "settings.json: Probe: mask: out of range"},
      {R"({"mask": 1.5})", false, 0xFFFFFFFFu, "settings.json: Probe: mask: expected an integer"},
      {R"({"mask": "Water"})", false, 0xFFFFFFFFu,
       "settings.json: Probe: mask: expected a list of layer names, -1 for every layer or a mask number, got "
       "a "
       "string"},
  };
  for (const Case& c : cases) {
    Settings s;
    std::string error;
    EXPECT_EQ(ReadJson(c.text, s, Strict(), error), c.ok) << c.text;
    // A refused list must leave the mask whole: with ["Water", "Lava"] the first name is good, yet
    // the expected bits are still the default and not 0x10.
    EXPECT_EQ(s.mask.Bits(), c.bits) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

TEST_F(FieldTypes, WritingGivesNamesBackAndReadsBackTheSame) {
  struct Case {
    ProbeMode mode;
    uint32_t mask;
    Bool3 axes;
    const char* text;
  };
  // Every bit set is written as -1 and no bit as an empty list. In the last row 0x21 is bit 0 plus
  // bit 5, 1 + 32 = 33.
  const Case cases[] = {
      {ProbeMode::Stop,
       0x18u,
       {false, true, false},
       R"({"mode":"Stop","mask":["Ground","Water"],"axes":[false,true,false]})"},
      {ProbeMode::Idle, 0xFFFFFFFFu, {}, R"({"mode":"Idle","mask":-1,"axes":[false,false,false]})"},
      {ProbeMode::Run, 0u, {true, true, true}, R"({"mode":"Run","mask":[],"axes":[true,true,true]})"},
      // Layer 5 has no name, so the mask can only be written as its number.
      {ProbeMode::Run, 0x21u, {}, R"({"mode":"Run","mask":33,"axes":[false,false,false]})"},
  };
  for (const Case& c : cases) {
    Settings s;
    s.mode = c.mode;
    s.mask = LayerMask(c.mask);
    s.axes = c.axes;
    // The text is compared as a whole, so it depends on compact output and on the order of the
    // keys in Settings::Reflect.
    const std::string text = WriteJson(s, {.pretty = false});
    EXPECT_EQ(text, c.text);
    Settings back;
    // Starts from a mode other than the expected one, so that the check below can only pass if the
    // text set it: Idle starts from Stop, the other two from Idle.
    back.mode = ProbeMode::Idle == c.mode ? ProbeMode::Stop : ProbeMode::Idle;
    std::string error;
    ASSERT_TRUE(ReadJson(text, back, Strict(), error)) << error;
    EXPECT_EQ(back.mode, c.mode);
    EXPECT_EQ(back.mask, s.mask);
    EXPECT_EQ(back.axes, c.axes);
  }
  // An enum value without a name (set by code) is written as its number.
  Settings odd;
  // ProbeMode has int as its fixed underlying type, so a value outside its names is still well
  // defined. The reader is stricter than the writer and refuses such numbers, as it does 3 in the
  // enum test.
  odd.mode = static_cast<ProbeMode>(7);
  EXPECT_NE(WriteJson(odd, {.pretty = false}).find(R"("mode":7)"), std::string::npos);
}

TEST_F(FieldTypes, Bool3ReadsFromArraysAndObjects) {
  Settings s;
  std::string error;
  // Settings starts with {true, false, true}. The object sets y and z only, so x keeps its true
  // and the result is {true, true, false}.
  ASSERT_TRUE(ReadJson(R"({"axes": {"y": true, "z": false}})", s, Strict(), error)) << error;
  EXPECT_EQ(s.axes, (Bool3{true, true, false})) << "an object may leave axes out";
  // The same s is used to the end: the last check expects the values of the first read, so neither
  // refused array may change them.
  EXPECT_FALSE(ReadJson(R"({"axes": [true, 1, false]})", s, Strict(), error));
  EXPECT_EQ(error, "settings.json: Probe: axes: [1]: expected true or false, got a number");
  EXPECT_FALSE(ReadJson(R"({"axes": [true]})", s, Strict(), error));
  EXPECT_EQ(error, "settings.json: Probe: axes: expected 3 booleans, got 1");
  // With vectorsAsObjects the three flags are written under x, y and z, the same form that the
  // first read took.
  EXPECT_NE(WriteJson(s, {.pretty = false, .vectorsAsObjects = true})
                .find(R"("axes":{"x":true,"y":true,"z":false})"),
            std::string::npos);
}

TEST_F(FieldTypes, AssetListsAndTemplateReferencesLoadAndWriteBack) {
  std::string error;
  // The list names one asset twice with a null between, to show that null keeps its place as an
  // empty reference and that repeats share one object.
  GameObject* door = Build(R"({"version": 1, "objects": [{"name": "Door", "components": [{"type": "Probe",
      "tunings": [{"asset": "data/engines/Main"}, null, {"asset": "data/engines/Main"}],
      "spawn": {"template": "Token", "component": "Probe"}}]}]})",
                           error);
  ASSERT_NE(door, nullptr) << error;
  Probe* probe = door->GetComponent<Probe>();
  // The size must be right before the lines below index the list.
  ASSERT_EQ(probe->tunings.size(), 3u);
  ASSERT_TRUE(probe->tunings[0]);
  EXPECT_EQ(probe->tunings[0]->force, 12.5f);
  EXPECT_FALSE(probe->tunings[1]);
  EXPECT_EQ(probe->tunings[0].Get(), probe->tunings[2].Get()) << "one asset, loaded once";
  EXPECT_EQ(probe->spawn.path, "Token");
  EXPECT_EQ(probe->spawn.component, "Probe");

  // References are written back as the asset's path, not its contents, and the empty one as null
  // again.
  const std::string text = WriteJson(*probe, {.pretty = false});
  EXPECT_NE(text.find(R"("tunings":[{"asset":"data/engines/Main"},null,{"asset":"data/engines/Main"}])"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(R"("spawn":{"template":"Token","component":"Probe"})"), std::string::npos) << text;

  // Game code instantiates what the field names.
  Probe* spawned = probe->spawn.InstantiateAs<Probe>(Vec3{3, 4, 0});
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->GetGameObject().Name(), "Token");
  EXPECT_EQ(spawned->GetTransform().Position(), (Vec3{3, 4, 0}));
  // The template refers to its own root through self. In the instance that must be the new object
  // itself, or every copy would point at some other one.
  EXPECT_EQ(spawned->self.Get(), &spawned->GetGameObject()) << "the template's own references resolved";

  // The capture starts only here, so the error found below comes from instantiating the empty
  // reference and not from the steps before.
  LogCapture log;
  EXPECT_EQ(TemplateRef{}.Instantiate(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "without a template"));
}

TEST_F(FieldTypes, TemplateReferencesAreCheckedInDataAssetsToo) {
  // A plain struct read without any world or scene, which shows that the checks belong to reading
  // the field and not to building a scene.
  struct CharacterData {
    TemplateRef characterTemplate;
    void Reflect(FieldVisitor& v) { v("characterTemplate", characterTemplate); }
  };
  struct Case {
    const char* text;
    const char* error;  // "" when it reads
  };
  // The component is optional and null is allowed, but a component without a template is refused.
  // The path is taken from the templates folder, which is why "../Token" shows up as
  // "templates/../Token" in its message.
  const Case cases[] = {
      {R"({"characterTemplate": {"template": "Token", "component": "Probe"}})", ""},
      {R"({"characterTemplate": {"template": "Token"}})", ""},
      {R"({"characterTemplate": null})", ""},
      {R"({"characterTemplate": {"component": "Probe"}})", "characterTemplate: missing \"template\""},
      {R"({"characterTemplate": {"template": "Token", "kind": "Probe"}})",
       "characterTemplate: unknown key \"kind\""},
      {R"({"characterTemplate": {"template": "../Token"}})",
       "characterTemplate: \"templates/../Token\": not a template path"},
      {R"({"characterTemplate": "Token"})",
       "characterTemplate: expected {\"template\": \"path\", \"component\": \"Type\"} or null, got a string"},
  };
  for (const Case& c : cases) {
    CharacterData data;
    std::string error;
    // An expected error whose first character is the terminator means that the read must succeed.
    // The type name in the options is empty, so errors go straight from the file name to the
    // field.
    EXPECT_EQ(ReadJson(c.text, data, {true, "data/characters/Single01.json", ""}, error), *c.error == 0)
        << c.text;
    // Cuts off the file name and compares all that remains, so unlike the prefix checks above this
    // one pins the message to its end.
    EXPECT_EQ(error.empty() ? "" : error.substr(std::string("data/characters/Single01.json: ").size()),
              c.error)
        << c.text;
  }
}

namespace {

// A base that is known to the registry but never created, and two kinds derived from it.
class Camera2DBase : public Component {
 public:
  int shakes = 0;
  // Pure virtual, which makes the class abstract: no code can create a Camera2DBase by itself,
  // only a kind derived from it.
  [[nodiscard]] virtual float Size() const = 0;
  void Shake() { ++shakes; }
};

class FollowCam final : public Camera2DBase {
 public:
  [[nodiscard]] float Size() const override { return 5; }
};

class Watcher final : public Component {
 public:
  Ref<Camera2DBase> camera;
  TemplateRef cameraTemplate;
  void Reflect(FieldVisitor& v) override {
    v("camera", camera);
    v("cameraTemplate", cameraTemplate);
  }
};

void RegisterCameraTypes() {
  auto& r = TypeRegistry::Get();
  r.Component<Camera2DBase>("Camera2DBase").Method("Shake", &Camera2DBase::Shake);
  // Base is what ties the two entries together, so that a field, a name or a method of
  // Camera2DBase also accepts a FollowCam.
  r.Component<FollowCam>("FollowCam").Base<Camera2DBase>();
  r.Component<Watcher>("Watcher");
}

}  // namespace

TEST_F(FieldTypes, BaseTypeFieldsAndNamesAcceptADerivedComponent) {
  RegisterCameraTypes();
  // Registration does not stop on a mistake but collects it in Errors, so it has to be asked for.
  EXPECT_TRUE(TypeRegistry::Get().Errors().empty());
  // The named template's root carries a FollowCam, a kind of Camera2DBase.
  for (const char* reference : {R"({"object": "Cam"})", R"({"object": "Cam", "component": "Camera2DBase"})",
                                R"({"object": "Cam", "component": "FollowCam"})"}) {
    SCOPED_TRACE(reference);
    std::string error;
    // Cam carries a Receiver ahead of its FollowCam. A reference that names only the object must
    // therefore search by the field's type and not take the first component. The other two
    // spellings name the base and the derived type, and all three must end at the same component.
    GameObject* root = Build(
        std::string(R"({"version": 1, "objects": [
        {"name": "Cam", "components": [{"type": "Receiver"}, {"type": "FollowCam"}]},
        {"name": "Eye", "components": [{"type": "Watcher", "camera": )") +
            reference + R"(, "cameraTemplate": {"template": "Camera", "component": "Camera2DBase"}}]}]})",
        error);
    ASSERT_NE(root, nullptr) << error;
    Watcher* watcher = world.FindByPath("Eye")->GetComponent<Watcher>();
    ASSERT_TRUE(watcher->camera);
    EXPECT_EQ(watcher->camera->Size(), 5);
    // Looking up by the base's name finds the derived component as well, the very one the field
    // holds.
    EXPECT_EQ(world.FindByPath("Cam")->GetComponent("Camera2DBase"), watcher->camera.Get());
    // The world lives through all rounds, so both objects go before the next Build makes new ones
    // that FindByPath must find under the same names.
    for (GameObject* o : {world.FindByPath("Cam"), world.FindByPath("Eye")}) world.DestroyImmediate(*o);
  }

  // A method registered on the base binds on the derived type, under either name.
  std::string error;
  ASSERT_NE(Build(R"({"version": 1, "objects": [{"name": "Cam", "components": [{"type": "FollowCam"}]},
      {"name": "Button", "components": [{"type": "Probe", "onPoke": [
        {"object": "Cam", "component": "FollowCam", "method": "Shake"},
        {"object": "Cam", "component": "Camera2DBase", "method": "Shake"}]}]}]})",
                  error),
            nullptr)
      << error;
  world.FindByPath("Button")->GetComponent<Probe>()->Poke();
  // Both bindings reach the same component, and one Poke calls each of them once, hence 2.
  EXPECT_EQ(world.FindByPath("Cam")->GetComponent<FollowCam>()->shakes, 2);
  for (GameObject* o : {world.FindByPath("Cam"), world.FindByPath("Button")}) world.DestroyImmediate(*o);

  // The base cannot be created from data, and an unrelated component is still refused.
  EXPECT_EQ(Build(R"({"version": 1, "objects": [{"name": "Cam", "components": [{"type": "Camera2DBase"}]}]})",
                  error),
            nullptr);
  EXPECT_NE(error.find("\"Camera2DBase\" is not a component type"), std::string::npos) << error;
  EXPECT_EQ(Build(R"({"version": 1, "objects": [{"name": "Cam", "components": [{"type": "Receiver"}]},
      {"name": "Eye", "components": [{"type": "Watcher", "camera": {"object": "Cam", "component": "Receiver"}}]}]})",
                  error),
            nullptr);
  // Cam does have a Receiver, so the refusal is about the type of the field and not about a
  // component that could not be found. The message leads from the file through the object to the
  // field.
  EXPECT_NE(error.find("scene.json: Eye: Watcher.camera: \"Receiver\" is not the type this field holds"),
            std::string::npos)
      << error;
}

TEST_F(FieldTypes, ANameTakenByAnotherTypeIsARegistrationError) {
  auto& r = TypeRegistry::Get();
  LogCapture log;
  RegisterCameraTypes();
  RegisterCameraTypes();  // the same types under the same names again: nothing changes
  EXPECT_TRUE(r.Errors().empty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);

  // Names and types are matched one to one, and these two lines break that from either side.
  // Neither call throws or replaces anything; each adds one entry to Errors and one error line to
  // the log.
  r.Component<Watcher>("FollowCam");   // another type under a taken name
  r.Component<FollowCam>("Follower");  // a registered type under a second name
  ASSERT_EQ(r.Errors().size(), 2u);
  EXPECT_EQ(r.Errors()[0], "Type \"FollowCam\" is registered twice, for two different types");
  EXPECT_EQ(r.Errors()[1], "Type \"Follower\" is already registered as \"FollowCam\"");
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(r.Find("FollowCam")->type, std::type_index(typeid(FollowCam))) << "the first registration stays";
  // The refused second name does not become an alias for FollowCam.
  EXPECT_EQ(r.Find("Follower"), nullptr);
}

namespace {

// Records what it sees when each hook runs.
class Checked final : public Component {
 public:
  float speed = 1;
  Ref<GameObject> target;
  // Left out of Reflect, so only OnFieldsLoaded can fill it. A 0 reported by Awake means that the
  // hook did not run.
  float derived = 0;
  void Reflect(FieldVisitor& v) override {
    v("speed", speed);
    v("target", target);
  }

 protected:
  void OnFieldsLoaded() override {
    // The casts to int keep the text short and exact: "speed=3" where std::to_string on a float
    // would give "speed=3.000000".
    Hooks().push_back("fields " + GetGameObject().Name() + " speed=" +
                      std::to_string(static_cast<int>(speed)) + (target ? " target" : " no target"));
    derived = speed * 2;
  }
  void Awake() override {
    Hooks().push_back("awake " + GetGameObject().Name() +
                      " derived=" + std::to_string(static_cast<int>(derived)));
  }
};

}  // namespace

TEST_F(FieldTypes, FieldsLoadedRunsAfterEveryFieldAndBeforeAnyAwake) {
  TypeRegistry::Get().Component<Checked>("Checked");
  std::string error;
  GameObject* first = Build(R"({"version": 1, "objects": [
      {"name": "A", "components": [{"type": "Checked", "speed": 3, "target": {"object": "B"}}]},
      {"name": "B", "components": [{"type": "Checked", "speed": 4}]}]})",
                            error);
  ASSERT_NE(first, nullptr) << error;
  // Both "fields" lines come before the first "awake", so the hooks run in two passes over the
  // scene, not object by object. A already sees its target although B stands later in the file.
  // The derived values are twice the speeds, 6 and 8.
  const std::vector<std::string> expected{"fields A speed=3 target", "fields B speed=4 no target",
                                          "awake A derived=6", "awake B derived=8"};
  EXPECT_EQ(Hooks(), expected);

  // A template instance's hook sees the instance's overrides, once.
  Hooks().clear();
  ASSERT_NE(Build(R"({"version": 1, "objects": [
      {"name": "C", "template": "templates/Checked", "components": [{"type": "Checked", "speed": 7}]}]})",
                  error),
            nullptr)
      << error;
  // Speed 7 comes from the scene, while the target can only come from the template, as the scene
  // text gives none. A single "fields" line shows that the hook waits for the overrides instead of
  // running first on the template's own values; derived is 7 * 2 = 14.
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"fields C speed=7 target", "awake C derived=14"}));

  // Added by code, a component has no loaded fields: only Awake runs.
  Hooks().clear();
  world.CreateObject("D").AddComponent<Checked>();
  // Speed has its default of 1 here, so had the hook run, derived would be 2 and not 0.
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"awake D derived=0"}));
}
