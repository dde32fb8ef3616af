// Hook order, Refs and routines of the engine core; hooks that ask to destroy objects at
// once (which waits for the end of the frame), and destroys queued while a scene is being replaced.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneFileSource.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {
// Runs a World frame by frame with RunFrame and checks which hooks ran and in what order. Recorder
// components append one line per hook to this shared log, and Take() hands the lines over and
// empties it, so an expectation covers only what happened since the last Take(). Routine tests use
// Stepper, whose coroutines push numbers that show how far they have come. The later tests put
// destroy requests inside hooks and routines, then run frames and look at Refs and at the object
// count to see when the objects really went.
std::vector<std::string> gLog;

class Recorder : public Component {
 public:
  std::string tag = "r";

 private:
  // The tag is read when the hook runs. A tag set after AddComponent on an active object comes too
  // late for Awake and OnEnable, which are then logged under "r".
  void Rec(const char* hook) {
    std::string line = tag;
    line += '.';
    line += hook;
    gLog.push_back(std::move(line));
  }

 protected:
  void Awake() override { Rec("Awake"); }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override { Rec("Start"); }
  void Update() override { Rec("Update"); }
  void LateUpdate() override { Rec("LateUpdate"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
};

// Early and Late add nothing to Recorder. They are types of their own because execution order is
// registered per type, and a plain Recorder sorts between them.
class Early final : public Recorder {};
class Late final : public Recorder {};

// Returns a copy and leaves the log empty. Tests also call it without using the result, to throw
// away lines from their setup.
std::vector<std::string> Take() {
  auto out = gLog;
  gLog.clear();
  return out;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // Type orders and the fixed step are set through static calls, not on the world, so they are set
  // again before each test. The frame sums in the tests count on the 0.02 s step.
  void SetUp() override {
    gLog.clear();
    TypeRegistry::Get().Component<Early>("Early").Order(-100);
    TypeRegistry::Get().Component<Late>("Late").Order(100);
    Time::SetFixedDeltaTime(0.02f);
  }
  World world;
};
}  // namespace

// Follows one component from Awake to OnDestroy. Awake and OnEnable run inside AddComponent
// because the object is active; Start waits for the first frame.
TEST_F(LifecycleTest, OneObjectLifeInFrameOrder) {
  GameObject& o = world.CreateObject("A");
  o.AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

  // 0.02 s frames with a 0.02 s step: exactly one fixed step per frame, Start before it.
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  world.RunFrame(0.01f);  // no fixed step yet
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
  // The two 0.01 s frames add up to one 0.02 s step, so the fixed step falls in the second of
  // them.
  world.RunFrame(0.01f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));

  o.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
  world.RunFrame(0.02f);
  EXPECT_TRUE(Take().empty());
  // Only OnEnable comes back: Awake and Start run once in a component's life.
  o.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable"}));

  world.Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
  // The object was marked before this frame began, so it gets no update hooks in it, only
  // OnDisable and OnDestroy at the end.
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ExecutionOrderDecidesAcrossObjects) {
  // The late type is created first; execution order still puts the early one first everywhere.
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  // The components are built first so that their tags are already set when Awake logs. Passing
  // false to AddComponent leaves them asleep until WakeObjects.
  auto late = std::make_unique<Late>();
  late->tag = "late";
  auto early = std::make_unique<Early>();
  early->tag = "early";
  a.AddComponent(std::move(late), false);
  b.AddComponent(std::move(early), false);
  // Waking goes component by component: each gets Awake and OnEnable together before the next
  // one's turn. The frame passes below instead finish one hook for both components before the next
  // hook.
  world.WakeObjects({&a, &b});
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}));
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"early.Start", "late.Start", "early.FixedUpdate", "late.FixedUpdate",
                                      "early.Update", "late.Update", "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, WakeOrderIsExecutionOrderThenCreationHoweverTheListComes) {
  // A loaded tree is woken from a list in any object order, and its components' creation
  // sequences may lie close together or far apart (other code made components meanwhile).
  struct Case {
    const char* name;
    bool reversed;
    int madeBetween;  // components made by other code in the middle of the tree
  };
  // Crosses list order with sequence spread. The expected wake order is the same in the four
  // cases, since neither may affect it.
  for (const Case& tc : {Case{"in creation order", false, 0}, Case{"objects reversed", true, 0},
                         Case{"sequences spread wide", false, 200}, Case{"spread and reversed", true, 200}}) {
    SCOPED_TRACE(tc.name);
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    auto add = [](GameObject& o, std::unique_ptr<Recorder> r, const char* tag) {
      r->tag = tag;
      o.AddComponent(std::move(r), false);
    };
    // Creation order is a.late, a.plain, b.early, c.plain, b.late, c.early. Sorted by execution
    // order, then by creation, this gives b and c for Early, a and c for the plain ones, a and b
    // for Late.
    add(a, std::make_unique<Late>(), "a.late");
    add(a, std::make_unique<Recorder>(), "a.plain");
    GameObject& other = world.CreateObject("Other");
    // These wake as they are added, and the Take() below drops their lines. With 200 of them,
    // b.early's creation sequence lies far behind a.plain's.
    for (int i = 0; i < tc.madeBetween; ++i) other.AddComponent<Recorder>();
    add(b, std::make_unique<Early>(), "b.early");
    add(c, std::make_unique<Recorder>(), "c.plain");
    add(b, std::make_unique<Late>(), "b.late");
    add(c, std::make_unique<Early>(), "c.early");
    Take();
    world.WakeObjects(tc.reversed ? std::vector<GameObject*>{&c, &b, &a}
                                  : std::vector<GameObject*>{&a, &b, &c});
    // Awake and OnEnable alternate in the log, so the Awake lines are picked out to compare the
    // order alone.
    std::vector<std::string> awakes;
    for (const std::string& line : Take())
      if (line.ends_with(".Awake")) awakes.push_back(line);
    EXPECT_EQ(awakes, (std::vector<std::string>{"b.early.Awake", "c.early.Awake", "a.plain.Awake",
                                                "c.plain.Awake", "a.late.Awake", "b.late.Awake"}));
    // No hook is running here, so the objects go at once and the next case starts with an empty
    // world. The Take() after it drops their last lines.
    for (GameObject* o : {&a, &b, &c, &other}) world.DestroyImmediate(*o);
    Take();
  }
}

// The child is active itself, but an inactive parent holds back its Awake, OnEnable and Start.
// Activating the parent runs the first two at once, and Start follows in the next frame.
TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject& parent = world.CreateObject("P");
  parent.SetActive(false);
  GameObject& child = world.CreateObject("C", &parent.GetTransform());
  child.AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  world.RunFrame(0.02f);
  EXPECT_TRUE(Take().empty());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  world.RunFrame(0.02f);
  EXPECT_EQ(Take().front(), "r.Start");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartsLater) {
  GameObject& o = world.CreateObject("A");
  auto& r = o.AddComponent<Recorder>();
  // Switched off before its first frame, the component has had Awake and OnEnable but not Start.
  // Start stays pending and runs once, in the first frame after it is switched on again.
  r.SetEnabled(false);
  Take();
  world.RunFrame(0.02f);
  EXPECT_TRUE(Take().empty());
  r.SetEnabled(true);
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

// Each pass walks only what could run when it began; one switched back on by an earlier hook of
// that pass still runs there, and one switched off does not.
TEST_F(LifecycleTest, SwitchingComponentsInAnUpdateTakesEffectLaterInThatPass) {
  // Applies its two lists in one Update and then clears them, so the frames after that are left
  // alone.
  struct Switcher final : public Component {
    std::vector<Component*> on, off;
    void Update() override {
      for (Component* c : on) c->SetEnabled(true);
      for (Component* c : off) c->SetEnabled(false);
      on.clear();
      off.clear();
    }
  };
  // Order -200 puts Switcher ahead of the Late components at 100, so its switches happen before
  // the Update pass reaches them.
  TypeRegistry::Get().Component<Switcher>("Switcher").Order(-200);
  auto& switcher = world.CreateObject("S").AddComponent<Switcher>();
  GameObject& idle = world.CreateObject("Idle");
  // Twenty components on an inactive object that the passes must leave out. They were awake before
  // the object was switched off, so they can run again as soon as it is active.
  for (int i = 0; i < 20; ++i) idle.AddComponent<Recorder>().tag = "idle";
  idle.SetActive(false);
  auto& back = world.CreateObject("B").AddComponent<Late>();
  back.tag = "back";
  auto& gone = world.CreateObject("G").AddComponent<Late>();
  gone.tag = "gone";
  // Uses up the pending Start hooks, so that the logs compared below hold only passes and
  // switches.
  world.RunFrame(0.02f);
  back.SetEnabled(false);
  world.RunFrame(0.02f);
  Take();

  switcher.on = {&back};
  switcher.off = {&gone};
  world.RunFrame(0.02f);
  // FixedUpdate comes before Switcher acts, so "gone" still gets it and "back" does not.
  // Switcher's Update then enables one and disables the other, and from there on only "back" runs.
  EXPECT_EQ(Take(), (std::vector<std::string>{"gone.FixedUpdate", "back.OnEnable", "gone.OnDisable",
                                              "back.Update", "back.LateUpdate"}));
  world.RunFrame(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"back.FixedUpdate", "back.Update", "back.LateUpdate"}));
  idle.SetActive(true);
  world.RunFrame(0.02f);
  // The log is counted in place, without Take(). One line per idle component means that none was
  // left out and none ran twice.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "idle.Update"), 20);
}

TEST_F(LifecycleTest, RefReadsAsNoneAfterDestroyEvenWhenSlotIsReused) {
  GameObject& o = world.CreateObject("A");
  auto& r = o.AddComponent<Recorder>();
  Ref<GameObject> objectRef = o;
  // The component gets a Ref of its own, because destroying the object must also end the handles
  // to its components.
  Ref<Recorder> componentRef = r;
  world.Destroy(o);
  EXPECT_TRUE(objectRef) << "alive until the end of the frame";
  world.RunFrame(0.02f);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(componentRef.Get(), nullptr);
  // New objects reuse freed slots; the old handles must stay dead.
  for (int i = 0; i < 8; ++i) world.CreateObject(std::to_string(i)).AddComponent<Recorder>();
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject& o = world.CreateObject("A");
  auto& r = o.AddComponent<Recorder>();
  Ref<Recorder> ref = r;
  // Destroying a component marks only that component. GetComponent passes over it at once, while
  // the Ref stays valid until the end of the frame.
  world.Destroy(r);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found";
  world.RunFrame(0.02f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.ObjectCount(), 1u);
  auto log = Take();
  EXPECT_EQ(log.back(), "r.OnDestroy");
}

TEST_F(LifecycleTest, DestroyDuringUpdateDoesNotBreakTheLoop) {
  struct Killer final : public Component {
    Ref<GameObject> victim;
    void Update() override {
      // The Ref is tested first because the victim may have gone in an earlier frame;
      // dereferencing it is valid only while it reads as true.
      if (victim) World::Get().Destroy(*victim);
    }
  };
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  // Neither type is given an execution order here, so creation order decides and Killer's Update
  // comes before B's turn.
  a.AddComponent<Killer>().victim = b;
  b.AddComponent<Recorder>();
  Take();
  world.RunFrame(0.02f);
  // B was marked in A's Update: it gets no Update of its own, then is destroyed at the end.
  const auto log = Take();
  // Only Update is counted. B's Start and FixedUpdate come earlier in the frame, before Killer
  // marks it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.Update"), 0);
  EXPECT_EQ(log.back(), "r.OnDestroy");
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, FindByTagTypeAndPath) {
  GameObject& a = world.CreateObject("Level");
  GameObject& child = world.CreateObject("Start", &a.GetTransform());
  child.SetTag("StartPosition");
  child.AddComponent<Recorder>();
  EXPECT_EQ(world.FindWithTag("StartPosition"), &child);
  // A path starts at a root object's name and goes down one child per slash. A part that matches
  // nothing gives null.
  EXPECT_EQ(world.FindByPath("Level/Start"), &child);
  EXPECT_EQ(world.FindByPath("Level/Nope"), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
  // Deactivating the parent is enough to hide the child from both searches. Passing true to
  // FindObjectOfType brings inactive objects back in.
  a.SetActive(false);
  EXPECT_EQ(world.FindWithTag("StartPosition"), nullptr) << "inactive objects are not found by tag";
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsAndScaledTime) {
  GameObject& o = world.CreateObject("A");
  o.AddComponent<Recorder>();
  Take();
  // With scale 0 the fixed-step clock gets no time, so ten frames give no steps. Update still runs
  // each frame, with a DeltaTime of 0.
  Time::SetTimeScale(0);
  for (int i = 0; i < 10; ++i) world.RunFrame(1.0f / 60.0f);
  const auto log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.Update"), 10);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f / 60.0f);
  Time::SetTimeScale(1);
  // Sixty frames of 1/60 s make one second, and 1 / 0.02 = 50 steps. The frames at scale 0 left
  // nothing behind that could add to this.
  for (int i = 0; i < 60; ++i) world.RunFrame(1.0f / 60.0f);
  const auto after = Take();
  EXPECT_EQ(std::count(after.begin(), after.end(), "r.FixedUpdate"), 50) << "one second of 0.02 s steps";
}

TEST_F(LifecycleTest, SlowFrameIsClampedSoStepsCannotSpiral) {
  GameObject& o = world.CreateObject("A");
  o.AddComponent<Recorder>();
  // The 5 s frame counts as 0.1 s, which gives 0.1 / 0.02 = 5 steps instead of 250.
  Time::SetMaximumDeltaTime(0.1f);
  Take();
  world.RunFrame(5.0f);
  const auto log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.FixedUpdate"), 5);
}

// Each refused value leaves the old setting in place and logs one error, hence three. NaN is a
// case of its own beside -1, since it compares false with every number.
TEST_F(LifecycleTest, BadTimeValuesAreRefused) {
  LogCapture capture;
  Time::SetTimeScale(-1);
  Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
  Time::SetFixedDeltaTime(0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
  EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}

// ---- routines ----

namespace {
// Leaves a trace of its routines in steps: the small numbers are progress inside a routine, 100
// and 200 mark the outer one, and -1 marks the end of Count.
class Stepper final : public Component {
 public:
  std::vector<int> steps;
  // Zero stands for no routine; StartRoutine returns it when it refuses.
  RoutineId id = 0;
  // Pushes one number per step and ends with -1 one step after the last number. Count(2) takes
  // three steps: 0, 1, -1.
  Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      steps.push_back(i);
      co_await NextFrame{};
    }
    steps.push_back(-1);
  }
  // The nested routine runs as part of this one: its first step happens in the same step as the
  // 100, and the 200 follows in the step that ends it.
  Routine Outer() {
    steps.push_back(100);
    co_await Count(2);
    steps.push_back(200);
  }
  Routine Waiting() {
    steps.push_back(1);
    co_await WaitSeconds{0.05f};
    steps.push_back(2);
  }
};
}  // namespace

// Spawns and destroys in a running world: the newcomers join every pass in execution order and
// the gone leave them, however the passes were gathered before.
class Spawner final : public Component {
 public:
  // Null until the first Update has made the object. It is also the check that keeps later Updates
  // from making more.
  Stepper* spawned = nullptr;

 protected:
  void Update() override {
    if (spawned) return;
    spawned = &CreateObject("Spawned").AddComponent<Stepper>();
    // StartRoutine runs the first step before it returns, so steps already holds 0 when this
    // Update ends.
    spawned->StartRoutine(spawned->Count(3));
  }
};

TEST_F(LifecycleTest, ObjectsMadeAndDestroyedInPlayJoinAndLeaveThePassesInOrder) {
  GameObject& a = world.CreateObject("A");
  a.AddComponent<Recorder>().tag = "a";
  world.CreateObject("L").AddComponent<Late>().tag = "late";
  world.RunFrame(0.02f);
  Take();

  GameObject& b = world.CreateObject("B");
  b.AddComponent<Early>().tag = "early";
  b.AddComponent<Recorder>().tag = "b";
  // Destroyed before its frame runs, so "a" must be missing from the passes gathered in the frames
  // after.
  Destroy(a);
  world.RunFrame(0.02f);  // a's last frame: it goes at the end of it
  Take();
  world.RunFrame(0.02f);
  // "late" was made before the other two but comes last in each pass, as execution order goes
  // before creation order.
  EXPECT_EQ(Take(), (std::vector<std::string>{"early.FixedUpdate", "b.FixedUpdate", "late.FixedUpdate",
                                              "early.Update", "b.Update", "late.Update", "early.LateUpdate",
                                              "b.LateUpdate", "late.LateUpdate"}));

  // A routine started by an object made in an Update steps from the next frame on.
  auto& spawner = world.CreateObject("S").AddComponent<Spawner>();
  world.RunFrame(0.02f);
  ASSERT_NE(spawner.spawned, nullptr);
  EXPECT_EQ(spawner.spawned->steps, (std::vector<int>{0}));
  // The frame that made the routine does not step it again. These two frames add 1 and 2.
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);
  EXPECT_EQ(spawner.spawned->steps, (std::vector<int>{0, 1, 2}));
}

// A routine that ends while it awaits a nested one (its object goes) ends the nested one too:
// what that one holds is let go.
class Nester final : public Component {
 public:
  // Its destructor is the only thing that sets the flag. Inner never returns, so the flag turns
  // true only when Inner's coroutine frame is destroyed.
  struct Holding {
    bool* released;
    ~Holding() { *released = true; }
  };
  // The coroutine keeps a reference to the flag, so the flag must outlive the routine. The test
  // sees to that by destroying the object before it returns.
  Routine Inner(bool& released) {
    const Holding holding{&released};
    while (true) co_await NextFrame{};
  }
  Routine Outer(bool& released) { co_await Inner(released); }
};

TEST_F(LifecycleTest, ARoutineThatEndsWhileItAwaitsANestedOneEndsThatToo) {
  GameObject& o = world.CreateObject("A");
  auto& nester = o.AddComponent<Nester>();
  bool released = false;
  nester.StartRoutine(nester.Outer(released));
  world.RunFrame(0.02f);
  // One frame on, Inner is still suspended and must still hold its local.
  EXPECT_FALSE(released);
  Destroy(o);
  world.RunFrame(0.02f);
  EXPECT_TRUE(released);
}

// Count(3) needs four steps: 0 inside StartRoutine, then 1, 2 and -1 in the three frames. The id
// stops reading as running once the last step is done.
TEST_F(LifecycleTest, RoutineFirstStepRunsInsideStartThenOncePerFrame) {
  GameObject& o = world.CreateObject("A");
  auto& s = o.AddComponent<Stepper>();
  s.id = s.StartRoutine(s.Count(3));
  EXPECT_EQ(s.steps, (std::vector<int>{0}));
  world.RunFrame(0.016f);
  EXPECT_EQ(s.steps, (std::vector<int>{0, 1}));
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  EXPECT_EQ(s.steps, (std::vector<int>{0, 1, 2, -1}));
  EXPECT_FALSE(s.IsRoutineRunning(s.id));
}

TEST_F(LifecycleTest, RoutineEndsWhenItsObjectIsDeactivated) {
  GameObject& o = world.CreateObject("A");
  auto& s = o.AddComponent<Stepper>();
  s.id = s.StartRoutine(s.Count(10));
  world.RunFrame(0.016f);
  // Deactivation ends the routine at once, not at its next step, so the id is checked before
  // another frame runs.
  o.SetActive(false);
  EXPECT_FALSE(s.IsRoutineRunning(s.id));
  o.SetActive(true);
  world.RunFrame(0.016f);
  EXPECT_EQ(s.steps, (std::vector<int>{0, 1})) << "it does not come back on reactivation";
}

TEST_F(LifecycleTest, StoppedAndNestedAndWaitingRoutines) {
  GameObject& o = world.CreateObject("A");
  auto& s = o.AddComponent<Stepper>();
  // Outer pushes 100 and Count(2) its 0 before StartRoutine returns. The first frame adds 1, the
  // second adds -1 and then 200 in the same step.
  s.StartRoutine(s.Outer());
  EXPECT_EQ(s.steps, (std::vector<int>{100, 0}));
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  EXPECT_EQ(s.steps, (std::vector<int>{100, 0, 1, -1, 200})) << "the parent resumes in the child's last step";

  s.steps.clear();
  // The wait is 0.05 s: after two 0.02 s frames only 0.04 s have passed, and the third frame makes
  // 0.06 s and resumes it.
  const RoutineId w = s.StartRoutine(s.Waiting());
  world.RunFrame(0.02f);
  world.RunFrame(0.02f);
  EXPECT_EQ(s.steps, (std::vector<int>{1}));
  world.RunFrame(0.02f);
  EXPECT_EQ(s.steps, (std::vector<int>{1, 2}));
  EXPECT_FALSE(s.IsRoutineRunning(w));

  s.steps.clear();
  const RoutineId c = s.StartRoutine(s.Count(5));
  // The first step has already run inside StartRoutine, so its 0 stays; stopping only prevents the
  // steps to come.
  s.StopAllRoutines();
  world.RunFrame(0.016f);
  EXPECT_EQ(s.steps, (std::vector<int>{0}));
  EXPECT_FALSE(s.IsRoutineRunning(c));
}

TEST_F(LifecycleTest, RoutineOnInactiveObjectIsRefused) {
  GameObject& o = world.CreateObject("A");
  auto& s = o.AddComponent<Stepper>();
  o.SetActive(false);
  LogCapture capture;
  // Calling Count only creates the routine, and none of its body runs until it is started. That is
  // why steps stays empty after the refusal.
  EXPECT_EQ(s.StartRoutine(s.Count(2)), 0u);
  EXPECT_TRUE(s.steps.empty());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST_F(LifecycleTest, RoutineThatDestroysItsOwnObject) {
  struct SelfDestruct final : public Component {
    Routine Run() {
      // Moves the destroy out of StartRoutine and into a frame. The routine suspends once more
      // after asking for it, and that suspension must never be resumed.
      co_await NextFrame{};
      World::Get().Destroy(GetGameObject());
      co_await NextFrame{};
      ADD_FAILURE() << "must not run after its object is gone";
    }
  };
  GameObject& o = world.CreateObject("A");
  auto& sd = o.AddComponent<SelfDestruct>();
  sd.StartRoutine(sd.Run());
  // The first frame asks for the destroy, and the second would reach the failure line if the
  // routine were still alive. The rest leave a margin.
  for (int i = 0; i < 4; ++i) world.RunFrame(0.016f);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

namespace {
// Each hook runs the action set for it, if any, then counts itself.
class Hooked final : public Component {
 public:
  // An unset action is an empty std::function, and calling one throws, so each hook tests its
  // action first.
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
  // Static, so it outlives a test's world; the fixture sets it back to 0.
  static inline int alive = 0;

 protected:
  void Awake() override {
    if (alive > 0) {
      // Returning here leaves counted_ false, so the refused instance does not lower the count
      // when its own OnDestroy comes.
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
    // Looks the object up at the moment of destruction. The search gives null when it is already
    // gone, and then nothing is asked for.
    if (GameObject* o = World::Get().FindByPath("Keeper")) World::Get().Destroy(*o);
  }
};

class SurvivorMark final : public Component {
 protected:
  void Awake() override { GetGameObject().DontDestroyOnLoad(); }
};

class DestroyInHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OneOnly::alive = 0;
    // The world takes over the scene source. It has to be set before a test loads a scene.
    world.SetSceneSource(std::make_unique<SceneFileSource>());
  }
  World world;
};
}  // namespace

// DestroyImmediate is the engine's own tool: from a hook it is refused with an error line and acts
// as Destroy, so the object goes at the end of the frame.
TEST_F(DestroyInHooksTest, SingletonRefusedInAwakeByDestroyImmediate) {
  GameObject& first = world.CreateObject("First");
  first.AddComponent<OneOnly>();
  GameObject& second = world.CreateObject("Second");
  Ref<GameObject> secondRef = second;
  // The capture must exist before AddComponent, because Awake runs inside that call and logs the
  // refusal there.
  LogCapture log;
  second.AddComponent<OneOnly>();
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(secondRef);
  EXPECT_TRUE(second.IsDestroyPending());
  world.RunFrame(0.016f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(world.ObjectCount(), 1u);
  // The count goes 0 to 1 for the first instance. The second never raised it, so its end leaves it
  // at 1.
  EXPECT_EQ(OneOnly::alive, 1);

  // The same when the second arrives with a tree woken as a whole.
  GameObject& third = world.CreateObject("Third");
  third.AddComponent(std::make_unique<OneOnly>(), false);
  third.AddComponent(std::make_unique<Hooked>(), false);
  world.WakeObjects({&third});
  world.RunFrame(0.016f);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(DestroyInHooksTest, OnEnableThatDestroysItsObjectAtOnce) {
  GameObject& a = world.CreateObject("A");
  Hooked& h = a.AddComponent<Hooked>();
  int starts = 0;
  // Set after AddComponent, so the first OnEnable found no action. Switching the object off and on
  // brings a second OnEnable, which does the destroying while Start is still pending.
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
  // This time the action is set before adding, so the destroy happens in the OnEnable that runs
  // inside AddComponent.
  made->onEnable = [this](Hooked& self) { world.DestroyImmediate(self.GetGameObject()); };
  made->onStart = [&starts](Hooked&) { ++starts; };
  b.AddComponent(std::move(made));
  EXPECT_TRUE(b.IsDestroyPending());
  world.RunFrame(0.016f);
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyInHooksTest, StartThatDestroysAnotherAwaitingStart) {
  GameObject& a = world.CreateObject("A");
  GameObject& b = world.CreateObject("B");
  Hooked& ha = a.AddComponent<Hooked>();
  Hooked& hb = b.AddComponent<Hooked>();
  // A was made first, so its Start runs while B is also waiting for one. The request comes from a
  // hook, so B stays valid during that pass and goes at the end of the frame.
  ha.onStart = [this, &b](Hooked&) { world.DestroyImmediate(b); };
  (void)hb;
  world.RunFrame(0.016f);
  EXPECT_EQ(ha.starts, 1);
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(DestroyInHooksTest, OnDestroyThatDestroysItsChildAtOnce) {
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = world.CreateObject("Child", &parent.GetTransform());
  Hooked& hp = parent.AddComponent<Hooked>();
  Hooked& hc = child.AddComponent<Hooked>();
  int childDestroys = 0;
  hc.onDestroy = [&childDestroys](Hooked&) { ++childDestroys; };
  hp.onDestroy = [this, &child](Hooked&) { world.DestroyImmediate(child); };
  world.RunFrame(0.016f);
  // Called outside any hook, so parent and child go at once. The parent's OnDestroy asks for the
  // child as well, and the count of 1 shows that the child's OnDestroy still runs only once.
  world.DestroyImmediate(parent);
  EXPECT_EQ(childDestroys, 1);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(DestroyInHooksTest, SurvivorDestroyedDuringUnloadIsStillDestroyed) {
  Assets::SetRoot(std::string(NOZZLE_TEST_FIXTURES) + "/core");
  TypeRegistry::Get().Component<SurvivorMark>("SurvivorProbe");
  TypeRegistry::Get().Component<Hooked>("SceneProbe");
  ASSERT_TRUE(world.LoadSceneNow("First"));
  GameObject* scenery = world.FindByPath("Scenery");
  ASSERT_NE(scenery, nullptr);
  // Unloading the first scene destroys Scenery, and its OnDestroy then asks for Keeper to go, in
  // the middle of the scene change.
  scenery->AddComponent<TakesDown>();
  Ref<GameObject> keeper = world.FindByPath("Keeper");
  ASSERT_TRUE(keeper);

  // Unlike LoadSceneNow, this leaves the change to a coming frame, so frames have to run before
  // the result is checked.
  world.LoadScene("Second");
  world.RunFrame(0.016f);
  world.RunFrame(0.016f);
  EXPECT_FALSE(keeper) << "a destroy asked for during the unload must not be forgotten";
  EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(DestroyInHooksTest, RoutineThatDestroysItsOwnObjectAtOnce) {
  struct Demolisher final : public Component {
    // False makes the routine destroy its object inside StartRoutine; true puts one frame before
    // that. The request is made while the routine itself is running, so its coroutine has to last
    // until it suspends.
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
