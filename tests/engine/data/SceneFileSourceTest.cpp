// Scene loads at the end of the frame: survivors stay, everything else goes, a bad scene changes
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneFileSource.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {
// Shared by the probes and recorders of this file, which the scene loader creates out of the
// tests' reach. SetUp empties it, and tests clear it again just before the step whose events they
// compare.
std::vector<std::string> gEvents;

class SceneProbe final : public Component {
 protected:
  void Awake() override { gEvents.push_back("awake " + GetGameObject().Name()); }
  void OnDestroy() override { gEvents.push_back("destroy " + GetGameObject().Name()); }
};

// Marks its object while the scene wakes, so the object outlives even a load that follows with no
// frame between. It records nothing, so its object never shows in the expected event lists.
class SurvivorProbe final : public Component {
 protected:
  void Awake() override { GetGameObject().DontDestroyOnLoad(); }
};

class SceneLoadTest : public ::testing::Test {
 protected:
  // Scene files name component types as text, so the types must be registered and the root set
  // before a test loads anything.
  void SetUp() override {
    gEvents.clear();
    Assets::SetRoot(std::string(NOZZLE_TEST_FIXTURES) + "/core");
    TypeRegistry::Get().Component<SceneProbe>("SceneProbe");
    TypeRegistry::Get().Component<SurvivorProbe>("SurvivorProbe");
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }
  World world;
};
}  // namespace

TEST_F(SceneLoadTest, LoadKeepsSurvivorsAndDestroysTheRest) {
  ASSERT_TRUE(world.LoadSceneNow("First"));
  EXPECT_EQ(gEvents, (std::vector<std::string>{"awake Scenery", "awake Leaf"}));
  // Held as Refs because a Ref tests false once its object is destroyed, so the checks after the
  // load need not touch a dead object.
  Ref<GameObject> keeper = world.FindByPath("Keeper");
  Ref<GameObject> leaf = world.FindByPath("Scenery/Leaf");
  ASSERT_TRUE(keeper);
  ASSERT_TRUE(leaf);

  gEvents.clear();
  world.LoadScene("Second");
  EXPECT_TRUE(leaf) << "the load waits for the end of the frame";
  // The end of this frame carries out the request. The parent goes before its child, and the
  // newcomer wakes after both are gone.
  world.RunFrame(0.016f);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy Scenery", "destroy Leaf", "awake Newcomer"}));
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(leaf);
  EXPECT_EQ(world.ActiveSceneName(), "Second");
  // The first scene made three objects. Scenery and Leaf went, so Keeper and Newcomer remain.
  EXPECT_EQ(world.ObjectCount(), 2u);
}

// The first load's components still wait to join the frame and for their Start when the second
// replaces them: they leave those queues as they go (the sanitizer build sees any left behind).
TEST_F(SceneLoadTest, ASceneLoadedOverItselfBeforeAnyFrameKeepsOnlyTheNewObjects) {
  ASSERT_TRUE(world.LoadSceneNow("First"));
  Ref<GameObject> oldLeaf = world.FindByPath("Scenery/Leaf");
  ASSERT_TRUE(world.LoadSceneNow("First"));
  EXPECT_FALSE(oldLeaf);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"awake Scenery", "awake Leaf", "destroy Scenery",
                                               "destroy Leaf", "awake Scenery", "awake Leaf"}));
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  // Two loads of three objects make six, less the old scenery and its leaf. The first Keeper
  // survives beside the second, although both have the same name.
  EXPECT_EQ(world.ObjectCount(), 4u) << "both keepers, the new scenery and its leaf";
  EXPECT_EQ(world.FindAllWithTag("Untagged").size(), 4u);
}

TEST_F(SceneLoadTest, BadSceneLeavesTheCurrentOneAsItWas) {
  ASSERT_TRUE(world.LoadSceneNow("First"));
  const size_t before = world.ObjectCount();
  gEvents.clear();
  // Must exist before RunFrame: a deferred load has no return value, so its failure shows in the
  // log.
  LogCapture capture;
  world.LoadScene("Broken");
  world.RunFrame(0.016f);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoSuchType"));
  // Neither a destroy nor an awake was recorded, so the bad file was found out before the current
  // scene was touched.
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(world.ObjectCount(), before);
  EXPECT_EQ(world.ActiveSceneName(), "First");

  EXPECT_FALSE(world.LoadSceneNow("DoesNotExist"));
  EXPECT_EQ(world.ObjectCount(), before);
}

namespace {
// Asks for the next scene in its Update, the way a menu button or a level end does.
class SceneAsker final : public Component {
 public:
  bool now = false;  // LoadSceneNow instead of LoadScene
  // Off during the frame that starts the components, so that frame asks for no scene.
  bool armed = false;

 protected:
  void Update() override {
    if (!armed) return;
    gEvents.push_back("asker update");
    if (now) {
      // False means that the scene was not loaded on the spot. The test still finds "Second"
      // active after the frame, so the request is carried out at its end.
      EXPECT_FALSE(World::Get().LoadSceneNow("Second"));
    } else {
      World::Get().LoadScene("Second");
    }
  }
};

// Records the hooks of the rest of the frame; in LateUpdate it destroys "Doomed".
class FrameRecorder final : public Component {
 public:
  // Suspends before its first entry, so starting it records nothing until a frame resumes it.
  Routine Run() {
    for (;;) {
      co_await NextFrame{};
      gEvents.push_back("routine");
    }
  }

 protected:
  void FixedUpdate() override { gEvents.push_back("fixed"); }
  void Update() override { gEvents.push_back("update"); }
  void LateUpdate() override {
    gEvents.push_back("late");
    if (GameObject* doomed = World::Get().FindByPath("Doomed")) World::Get().Destroy(*doomed);
  }
};
}  // namespace

TEST_F(SceneLoadTest, SceneLoadAskedForInUpdateRunsAfterTheFramesOtherHooks) {
  TypeRegistry::Get().Component<SceneAsker>("SceneAsker");
  // Both ways of asking must give the same order of events; they differ in the logged error.
  for (const bool now : {false, true}) {
    SCOPED_TRACE(now ? "LoadSceneNow" : "LoadScene");
    ASSERT_TRUE(world.LoadSceneNow("First"));
    GameObject* keeper = world.FindByPath("Keeper");
    ASSERT_NE(keeper, nullptr);
    auto& asker = world.FindByPath("Scenery")->AddComponent<SceneAsker>();
    asker.now = now;
    // Sits on the Keeper, which survives the load, while the asker goes with Scenery.
    auto& recorder = keeper->AddComponent<FrameRecorder>();  // updates after the asker
    world.RunFrame(0);                                       // Start everything
    world.CreateObject("Doomed").AddComponent<SceneProbe>();
    recorder.StartRoutine(recorder.Run());
    asker.armed = true;
    gEvents.clear();

    LogCapture log;
    world.RunFrame(0.02f);  // one fixed step
    EXPECT_EQ(gEvents, (std::vector<std::string>{"fixed", "asker update", "update", "routine", "late",
                                                 "destroy Doomed", "destroy Scenery", "destroy Leaf",
                                                 "awake Newcomer"}));
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    EXPECT_EQ(log.Count(LogLevel::Error), now ? 1u : 0u) << "LoadSceneNow from a hook is refused";

    // Clears out the surviving Keeper too, or the second pass would find two objects of that name.
    for (GameObject* root : world.RootObjects()) world.DestroyImmediate(*root);
    gEvents.clear();
  }
}
