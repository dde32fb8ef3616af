// The world's queries by type: they find what a scan of every object would, in the same order,
// as components come, go and change type under a base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class Part : public Component {
 public:
  std::string name;
};
class Wheel final : public Part {};
class Sail final : public Part {};
class Other final : public Component {};

using List = std::vector<std::string>;

template <class T>
List Names(const World& world, bool includeInactive = false) {
  List names;
  for (const T* part : world.FindObjectsOfType<T>(includeInactive)) names.push_back(part->name);
  return names;
}

Part& Add(GameObject& o, bool sail, std::string name) {
  Part& part = sail ? static_cast<Part&>(o.AddComponent<Sail>()) : o.AddComponent<Wheel>();
  part.name = std::move(name);
  return part;
}

}  // namespace

TEST(ComponentIndexTest, ABaseFindsEveryDerivedTypeInObjectOrderThenComponentOrder) {
  World world;
  GameObject& first = world.CreateObject("First");
  GameObject& second = world.CreateObject("Second", &first.GetTransform());
  Add(second, true, "second sail");
  Add(first, false, "first wheel");
  first.AddComponent<Other>();
  Add(first, true, "first sail");  // joins last, listed with its object
  EXPECT_EQ(Names<Part>(world), (List{"first wheel", "first sail", "second sail"}));
  EXPECT_EQ(Names<Sail>(world), (List{"first sail", "second sail"}));
  EXPECT_EQ(world.FindObjectOfType<Part>()->name, "first wheel");
  EXPECT_EQ(world.FindObjectOfType<Sail>()->name, "first sail");
  EXPECT_EQ(world.FindObjectsOfType<Other>().size(), 1u);
  EXPECT_EQ(world.FindObjectsOfType<Transform>().size(), 2u);

  first.SetActive(false);
  EXPECT_TRUE(Names<Part>(world).empty()) << "an inactive parent hides its child's parts too";
  EXPECT_EQ(Names<Part>(world, true).size(), 3u);
  EXPECT_EQ(world.FindObjectOfType<Part>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<Part>(true)->name, "first wheel");
}

TEST(ComponentIndexTest, DestroyedComponentsAndObjectsLeaveTheQueries) {
  World world;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(&world.CreateObject(std::to_string(i)));
    Add(*objects.back(), i % 2 == 1, std::to_string(i));
  }
  // Queued: gone from the queries at once, freed at the end of the frame.
  world.Destroy(*objects[1]->GetComponent<Part>());
  world.Destroy(*objects[2]);
  EXPECT_EQ(Names<Part>(world), (List{"0", "3", "4", "5"}));
  world.RunFrame(0.02f);
  EXPECT_EQ(Names<Part>(world), (List{"0", "3", "4", "5"}));
  world.DestroyImmediate(*objects[0]);
  EXPECT_EQ(Names<Part>(world), (List{"3", "4", "5"}));
  EXPECT_EQ(Names<Sail>(world), (List{"3", "5"}));
  EXPECT_EQ(world.FindObjectsOfType<Transform>().size(), 4u);
  Add(*objects[1], true, "1 again");
  EXPECT_EQ(Names<Part>(world), (List{"1 again", "3", "4", "5"}));
}

// A type whose every component went before anything asked for its base is found once it comes back.
TEST(ComponentIndexTest, ATypeEmptiedBeforeTheFirstQueryIsFoundWhenItComesBack) {
  World world;
  GameObject& o = world.CreateObject("O");
  world.Destroy(Add(o, true, "gone"));
  world.RunFrame(0.02f);
  Add(o, false, "wheel");
  EXPECT_EQ(Names<Part>(world), (List{"wheel"}));
  Add(o, true, "sail");
  EXPECT_EQ(Names<Part>(world), (List{"wheel", "sail"}));
  EXPECT_TRUE(world.FindObjectsOfType<Other>().empty());
}
