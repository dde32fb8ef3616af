// Activation follows the hierarchy: moving an object under an inactive parent, out from under
// one, or lifting a child to a root with DontDestroyOnLoad gives OnDisable/OnEnable to it and
// everything below it, and stops or resumes their updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Probes append "object.hook" strings to one shared log, which the tests empty just before the
// step they check and then compare, in order, with the hooks they expect. The first test runs
// twelve combinations of operation, parent state and child state, each in a new World, and checks
// the hooks fired by the operation itself apart from those of the next frame. The second sends one
// object under an inactive parent and back out.
std::vector<std::string> gHooks;

class ActivationProbe final : public Component {
 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }

 private:
  void Note(const char* hook) { gHooks.push_back(GetGameObject().Name() + "." + hook); }
};

enum class Operation { MoveUnderParent, MoveOutFromParent, DontDestroyOnLoad };

struct Case {
  bool parentActive;
  bool childActive;
  Operation op;
};

const char* Name(Operation op) {
  switch (op) {
    case Operation::MoveUnderParent:
      return "SetParent(parent)";
    case Operation::MoveOutFromParent:
      return "SetParent(nullptr)";
    case Operation::DontDestroyOnLoad:
      return "DontDestroyOnLoad";
  }
  return "";
}

// Swapping leaves the log empty, so a call returns only the hooks recorded since the previous one.
std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(gHooks);
  return out;
}
}  // namespace

TEST(ActivationTest, ReparentingAndDontDestroyOnLoadFollowTheHierarchy) {
  std::vector<Case> cases;
  for (const Operation op :
       {Operation::MoveUnderParent, Operation::MoveOutFromParent, Operation::DontDestroyOnLoad})
    for (const bool parentActive : {true, false})
      for (const bool childActive : {true, false}) cases.push_back({parentActive, childActive, op});

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.op)) + ", parent " + (c.parentActive ? "active" : "inactive") +
                 ", child " + (c.childActive ? "active" : "inactive"));
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.SetActive(c.parentActive);
    const bool startsUnder = c.op != Operation::MoveUnderParent;
    GameObject& child = world.CreateObject("Child", startsUnder ? &parent.GetTransform() : nullptr);
    GameObject& grandchild = world.CreateObject("Grandchild", &child.GetTransform());
    // Set before the probes are added, so under an inactive child they have not woken when the
    // operation runs.
    child.SetActive(c.childActive);
    child.AddComponent<ActivationProbe>();
    grandchild.AddComponent<ActivationProbe>();
    // Active probes get through Awake, OnEnable, Start and a first Update here, so a later Start
    // can only come from a probe that wakes during the operation.
    world.RunFrame(0.016f);
    const bool before = child.ActiveInHierarchy();
    ASSERT_EQ(before, c.childActive && (!startsUnder || c.parentActive));
    Take();

    switch (c.op) {
      case Operation::MoveUnderParent:
        child.GetTransform().SetParent(&parent.GetTransform());
        break;
      case Operation::MoveOutFromParent:
        child.GetTransform().SetParent(nullptr);
        break;
      case Operation::DontDestroyOnLoad:
        child.DontDestroyOnLoad();
        break;
    }
    // A child that started under the parent ends as a root, so the parent's state no longer
    // counts. With MoveOutFromParent, an inactive parent and an active child, before is false and
    // after is true, so the waking hooks are expected.
    const bool after = c.childActive && (startsUnder || c.parentActive);
    ASSERT_EQ(child.ActiveInHierarchy(), after);

    std::vector<std::string> expected;
    if (before && !after) expected = {"Child.OnDisable", "Grandchild.OnDisable"};
    // Inactive before means never woken: it wakes now.
    if (!before && after)
      expected = {"Child.Awake", "Child.OnEnable", "Grandchild.Awake", "Grandchild.OnEnable"};
    EXPECT_EQ(Take(), expected) << "hooks of the operation itself";

    world.RunFrame(0.016f);
    expected.clear();
    // Start is not part of the operation's own hooks: it comes in the next frame, ahead of the
    // first Update.
    if (after && !before) expected = {"Child.Start", "Grandchild.Start"};
    if (after) {
      expected.push_back("Child.Update");
      expected.push_back("Grandchild.Update");
    }
    EXPECT_EQ(Take(), expected) << "the next frame";
  }
}

TEST(ActivationTest, ObjectMovedBackOutResumesWhereItLeftOff) {
  World world;
  GameObject& shelf = world.CreateObject("Shelf");
  shelf.SetActive(false);
  GameObject& child = world.CreateObject("Child");
  child.AddComponent<ActivationProbe>();
  world.RunFrame(0.016f);
  child.GetTransform().SetParent(&shelf.GetTransform());
  world.RunFrame(0.016f);
  // Discards the first wake-up and the OnDisable from the move under the shelf, leaving only the
  // return to be compared.
  Take();
  child.GetTransform().SetParent(nullptr);
  world.RunFrame(0.016f);
  // Awake and Start happen once in a component's life; OnEnable each time it comes back.
  EXPECT_EQ(Take(), (std::vector<std::string>{"Child.OnEnable", "Child.Update"}));
}
