// Hooks that ask to destroy objects at once (which waits for the end of the frame), and destroys
// queued while a scene is being replaced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneFileSource.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {
// Each hook runs the action set for it, if any, then counts itself.
class Hooked final : public Component {
 public:
  std::function<void(Hooked&)> onAwake, onEnable, onStart, onDestroy;
  int starts = 0, destroys = 0;

 protected:
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    ++starts;
    if (onStart) onStart(*this);
  }
  void OnDestroy() override {
    ++destroys;
    if (onDestroy) onDestroy(*this);
  }
};

// The usual refused singleton: a second instance takes its own object down in Awake.
class OneOnly final : public Component {
 public:
  static inline int alive = 0;

 protected:
  void Awake() override {
    if (alive > 0) {
      World::Get().DestroyImmediate(GetGameObject());
      return;
    }
    ++alive;
    counted_ = true;
  }
  void OnDestroy() override {
    if (counted_) --alive;
  }

 private:
  bool counted_ = false;
};

// Takes the surviving "Keeper" down when its own object goes.
class TakesDown final : public Component {
 protected:
  void OnDestroy() override {
    if (GameObject* o = World::Get().FindByPath("Keeper")) World::Get().Destroy(*o);
  }
};

class SurvivorMark final : public Component {
 protected:
  void Awake() override { GetGameObject().DontDestroyOnLoad(); }
};

class ReviewLifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OneOnly::alive = 0;
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }
  World world;
};
}  // namespace

// DestroyImmediate is the engine's own tool: from a hook it is refused with an error line and acts
// as Destroy, so the object goes at the end of the frame.
TEST_F(ReviewLifecycleTest, SingletonRefusedInAwakeByDestroyImmediate) {
  GameObject& first = world.CreateObject("First");
  first.AddComponent<OneOnly>();
  GameObject& second = world.CreateObject("Second");
  Ref<GameObject> secondRef = second;
  LogCapture log;
  second.AddComponent<OneOnly>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(secondRef);
  EXPECT_TRUE(second.IsDestroyPending());
  world.RunFrame(0.016f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(world.ObjectCount(), 1u);
  EXPECT_EQ(OneOnly::alive, 1);

  // The same when the second arrives with a tree woken as a whole.
  GameObject& third = world.CreateObject("Third");
  third.AddComponent(std::make_unique<OneOnly>(), false);
  third.AddComponent(std::make_unique<Hooked>(), false);
  world.WakeObjects({&third});
  world.RunFrame(0.016f);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(ReviewLifecycleTest, OnEnableThatDestroysItsObjectAtOnce) {
  GameObject& a = world.CreateObject("A");
  Hooked& h = a.AddComponent<Hooked>();
  int starts = 0;
  h.onEnable = [this](Hooked& self) { world.DestroyImmediate(self.GetGameObject()); };
  h.onStart = [&starts](Hooked&) { ++starts; };
  a.SetActive(false);
  a.SetActive(true);
  EXPECT_TRUE(a.IsDestroyPending());
  world.RunFrame(0.016f);
  EXPECT_EQ(starts, 0) << "no Start for an object that is going";
  EXPECT_EQ(world.ObjectCount(), 0u);

  // Through AddComponent on an active object: no dangling Start is queued.
  GameObject& b = world.CreateObject("B");
  auto made = std::make_unique<Hooked>();
  made->onEnable = [this](Hooked& self) { world.DestroyImmediate(self.GetGameObject()); };
  made->onStart = [&starts](Hooked&) { ++starts; };
  b.AddComponent(std::move(made));
  EXPECT_TRUE(b.IsDestroyPending());
  world.RunFrame(0.016f);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(ReviewLifecycleTest, StartThatDestroysAnotherAwaitingStart) {
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  Hooked& ha = a.AddComponent<Hooked>();
  Hooked& hb = b.AddComponent<Hooked>();
  ha.onStart = [this, &b](Hooked&) { world.DestroyImmediate(b); };
  (void)hb;
  world.RunFrame(0.016f);
  EXPECT_EQ(ha.starts, 1);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(ReviewLifecycleTest, OnDestroyThatDestroysItsChildAtOnce) {
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent.GetTransform());
  Hooked& hp = parent.AddComponent<Hooked>();
  Hooked& hc = child.AddComponent<Hooked>();
  int childDestroys = 0;
  hc.onDestroy = [&childDestroys](Hooked&) { ++childDestroys; };
  hp.onDestroy = [this, &child](Hooked&) { world.DestroyImmediate(child); };
  world.RunFrame(0.016f);
  world.DestroyImmediate(parent);
  EXPECT_EQ(childDestroys, 1);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(ReviewLifecycleTest, SurvivorDestroyedDuringUnloadIsStillDestroyed) {
  Assets::SetRoot(std::string(NOZZLE_TEST_FIXTURES) + "/core");
  TypeRegistry::Get().Component<SurvivorMark>("SurvivorProbe");
  TypeRegistry::Get().Component<Hooked>("SceneProbe");
  ASSERT_TRUE(world.LoadSceneNow("First"));
  GameObject* scenery = world.FindByPath("Scenery");
  ASSERT_NE(scenery, nullptr);
  scenery->AddComponent<TakesDown>();
  Ref<GameObject> keeper = world.FindByPath("Keeper");
  ASSERT_TRUE(keeper);

  world.LoadScene("Second");
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  EXPECT_FALSE(keeper) << "a destroy asked for during the unload must not be forgotten";
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(ReviewLifecycleTest, RoutineThatDestroysItsOwnObjectAtOnce) {
  struct Demolisher final : public Component {
    bool late = false;
    Routine Run() {
      if (late) co_await NextFrame{};
      World::Get().DestroyImmediate(GetGameObject());
      co_await NextFrame{};
      ADD_FAILURE() << "must not run after its object is gone";
    }
  };
  // In its first step, inside StartRoutine, and in a later step, inside the frame.
  for (const bool late : {false, true}) {
    GameObject& o = world.CreateObject("A");
    Ref<GameObject> ref = o;
    auto& d = o.AddComponent<Demolisher>();
    d.late = late;
    d.StartRoutine(d.Run());
    for (int i = 0; i < 3; ++i) world.RunFrame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.ObjectCount(), 0u);
  }
}
