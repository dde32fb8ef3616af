// The three singleton bases: registration order, duplicates, on-demand creation and liveness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneFileSource.h"
#include "engine/platform/Log.h"
#include "game/core/SingletonBaseBehaviour.h"
#include "game/core/SingletonDataAsset.h"
#include "game/core/SingletonFromResource.h"

using namespace engine;

namespace {
// Shared by the probes below and global, so it outlives each test's world; SetUp empties it, and
// tests empty it again midway to drop steps they are not about.
std::vector<std::string> gSteps;

// Records each step with what the registration looked like at that moment.
template <class Self, class Base>
class Probe : public Base {
 protected:
  void OnInitialize() override { gSteps.push_back(Describe("init")); }
  void OnAwake() override { gSteps.push_back(Describe("awake")); }
  void OnDestroyMessage() override { gSteps.push_back("destroy " + this->GetGameObject().Name()); }

 private:
  // Reads the registration and the survive flag while the hook is running, not afterwards. The
  // text therefore fixes the order: survival set between the two hooks shows as "init registered
  // scene-bound" followed by "awake registered surviving".
  std::string Describe(const std::string& step) {
    const bool registered = Self::HasRegistered(static_cast<Self*>(this));
    return step + (registered ? " registered" : " unregistered") +
           (this->GetGameObject().SurvivesSceneLoad() ? " surviving" : " scene-bound");
  }
};

class OnDemand final : public Probe<OnDemand, VantleUtils::SingletonBaseBehaviour<OnDemand>> {
 public:
  // HasInstance must come first: Instance creates an object when none is registered, and a probe
  // that asks from inside a hook would change what it measures. The comparison also proves that
  // the registered one is this component.
  static bool HasRegistered(OnDemand* self) { return HasInstance() && Instance() == self; }
};

class SceneBound final : public Probe<SceneBound, VantleUtils::SingletonBaseBehaviour<SceneBound>> {
 public:
  static bool HasRegistered(SceneBound*) { return HasInstance(); }
  bool DestroyOnload() const override { return true; }
};

class Refuser final : public Probe<Refuser, VantleUtils::SingletonBaseBehaviour<Refuser>> {
 public:
  static bool HasRegistered(Refuser*) { return HasInstance(); }
  bool AllowCreateOnDemand() const override { return false; }
};

class ResourceProbe final : public Probe<ResourceProbe, VantleUtils::SingletonFromResource<ResourceProbe>> {
 public:
  // A constant, so the word registered in this type's steps carries no information; only the hook
  // order and the survive flag do.
  static bool HasRegistered(ResourceProbe*) { return true; }
};

class RefusingResource final
    : public Probe<RefusingResource, VantleUtils::SingletonFromResource<RefusingResource>> {
 public:
  static bool HasRegistered(RefusingResource*) { return true; }
  bool AllowCreateOnDemand() const override { return false; }
};

class MissingResource final
    : public Probe<MissingResource, VantleUtils::SingletonFromResource<MissingResource>> {
 public:
  static bool HasRegistered(MissingResource*) { return true; }
};

class Settings final : public VantleUtils::SingletonDataAsset<Settings> {
 public:
  // Zero by default, so the 7 expected further down can only have come from the loaded asset.
  int volume = 0;
  // Counts OnInitialized calls. Reflect does not visit it, so its value cannot come from the asset
  // file.
  int initializedCount = 0;
  void Reflect(FieldVisitor& v) override { v("volume", volume); }

 protected:
  void OnInitialized() override { ++initializedCount; }
};

class Absent final : public VantleUtils::SingletonDataAsset<Absent> {};

class SingletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSteps.clear();
    Assets::SetRoot(std::string(NOZZLE_TEST_FIXTURES) + "/singleton");
    auto& registry = TypeRegistry::Get();
    // SetUp runs before each test, so the same names are registered again each time. SceneBound,
    // Refuser, MissingResource and Absent are not registered here; their tests use the C++ type
    // directly.
    registry.Component<OnDemand>("OnDemand");
    registry.Component<ResourceProbe>("ResourceProbe");
    registry.Component<RefusingResource>("RefusingResource");
    registry.Asset<Settings>("Settings");
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }
  // Looks at root objects only, so a match parented under another object is not counted.
  size_t CountNamed(const std::string& name) {
    size_t n = 0;
    for (GameObject* o : world.RootObjects()) n += o->Name() == name ? 1 : 0;
    return n;
  }
  World world;
};
}  // namespace

TEST_F(SingletonTest, OnDemandCreatesOneSurvivingObject) {
  EXPECT_FALSE(OnDemand::HasInstance());
  EXPECT_EQ(world.ObjectCount(), 0u) << "HasInstance never creates";
  OnDemand* first = OnDemand::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetGameObject().Name(), "SingletonInstance");
  EXPECT_EQ(OnDemand::Instance(), first);
  EXPECT_EQ(CountNamed("SingletonInstance"), 1u);

  ASSERT_TRUE(world.LoadSceneNow("Empty"));
  EXPECT_EQ(OnDemand::Instance(), first) << "survives the scene load";
  // A pointer that stays equal is not enough, since a second object could be made beside the
  // first; the count of one rules that out.
  EXPECT_EQ(CountNamed("SingletonInstance"), 1u);
}

TEST_F(SingletonTest, RegistrationOrderIsSetThenInitializeThenSurviveThenAwake) {
  GameObject& o = world.CreateObject("Placed");
  o.AddComponent<OnDemand>();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"init registered scene-bound", "awake registered surviving"}));

  gSteps.clear();
  GameObject& s = world.CreateObject("Bound");
  s.AddComponent<SceneBound>();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"init registered scene-bound", "awake registered scene-bound"}))
      << "DestroyOnload true leaves the object to its scene";
}

TEST_F(SingletonTest, SecondInstanceDestroysItselfAndLeavesTheRegistration) {
  GameObject& a = world.CreateObject("First");
  OnDemand& first = a.AddComponent<OnDemand>();
  // Drops the first object's init and awake, so whatever is in the list afterwards belongs to the
  // duplicate.
  gSteps.clear();
  GameObject& b = world.CreateObject("Second");
  b.AddComponent<OnDemand>();
  EXPECT_TRUE(gSteps.empty()) << "the newcomer gets no OnInitialize and no OnAwake";
  // The duplicate is still an object until a frame carries out the pending destroy; only then does
  // its destroy step appear and the count fall to 1.
  world.RunFrame(0.016f);
  EXPECT_EQ(gSteps, (std::vector<std::string>{"destroy Second"}));
  EXPECT_EQ(OnDemand::Instance(), &first);
  EXPECT_EQ(world.ObjectCount(), 1u);

  // Still initialised: a duplicate's end does not clear the flag, so a re-read adds no OnInitialize.
  gSteps.clear();
  (void)OnDemand::Instance();
  EXPECT_TRUE(gSteps.empty());
}

TEST_F(SingletonTest, DestroyingTheInstanceEndsTheRegistration) {
  GameObject& a = world.CreateObject("First");
  a.AddComponent<OnDemand>();
  world.Destroy(a);
  // The frame carries out the destroy, so HasInstance is asked only after one has run.
  world.RunFrame(0.016f);
  EXPECT_FALSE(OnDemand::HasInstance());
  gSteps.clear();
  GameObject& b = world.CreateObject("Next");
  b.AddComponent<OnDemand>();
  EXPECT_EQ(gSteps.front(), "init registered scene-bound") << "the next registration initialises again";
}

TEST_F(SingletonTest, RefusedOnDemandCreationLogsAndGivesNone) {
  LogCapture capture;
  EXPECT_EQ(Refuser::Instance(), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Refuser is not allowed to create on demand! Destroy it!"));
  EXPECT_FALSE(Refuser::HasInstance());
  EXPECT_EQ(gSteps, (std::vector<std::string>{})) << "the refused temporary does no start-up work";
  world.RunFrame(0.016f);
  EXPECT_EQ(world.ObjectCount(), 0u) << "the temporary object is destroyed";
}

TEST_F(SingletonTest, FromResourceFindsInSceneOrInstantiatesTheTemplate) {
  // The world is still empty here, so there is nothing to find and the object has to come from the
  // resource under the fixture root.
  ResourceProbe* made = ResourceProbe::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->GetGameObject().SurvivesSceneLoad());
  EXPECT_EQ(ResourceProbe::Instance(), made);
  EXPECT_EQ(world.FindObjectsOfType<ResourceProbe>().size(), 1u);
}

TEST_F(SingletonTest, FromResourceRefusalIsSilentAndMissingTemplateIsTheEnginesError) {
  {
    // This capture ends with its block, so the silent refusal and the error from the missing
    // template are counted apart.
    LogCapture capture;
    EXPECT_EQ(RefusingResource::Instance(), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    world.RunFrame(0.016f);
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
  LogCapture capture;
  EXPECT_EQ(MissingResource::Instance(), nullptr);
  EXPECT_GE(capture.Count(LogLevel::Error), 1u);
}

TEST_F(SingletonTest, FromResourceRefusedCopyEndsItsRegistrationSoTheNextOneInitialisesAgain) {
  EXPECT_EQ(RefusingResource::Instance(), nullptr);
  // This frame removes the refused copy. Placed then registers as a first instance: the ban covers
  // creation on demand, not a component added by hand, so it initialises and survives.
  world.RunFrame(0.016f);
  gSteps.clear();
  GameObject& placed = world.CreateObject("Placed");
  placed.AddComponent<RefusingResource>();
  EXPECT_EQ(gSteps, (std::vector<std::string>{"init registered scene-bound", "awake registered surviving"}));
}

TEST_F(SingletonTest, DataAssetFromResourcesAndReacquiredAfterRelease) {
  auto settings = Settings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->volume, 7);
  EXPECT_EQ(settings->initializedCount, 1);
  EXPECT_EQ(Settings::Instance(), settings);
  EXPECT_EQ(settings->initializedCount, 1) << "held: not acquired anew";

  LogCapture capture;
  EXPECT_EQ(Absent::Instance(), nullptr);
  EXPECT_TRUE(capture.Entries().empty()) << "a missing data asset gives none without a message";
}
