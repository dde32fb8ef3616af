// The state dump: what a check reads from a run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DataTestTypes.h"
#include "engine/core/World.h"
#include "engine/data/StateDump.h"

using namespace engine;
using namespace datatest;

// Builds a small world by hand, writes it with StateDump and checks the parsed JSON. The objects
// are created in the order B, Same, A, C, Same, which differs from the path order expected in the
// dump, so the sorting is really exercised.
TEST(StateDump, ListsEveryObjectByPathWithItsWorldPoseAndReflectedFields) {
  RegisterTestTypes();
  World world;
  GameObject& b = world.CreateObject("B");
  GameObject& first = world.CreateObject("Same");
  first.GetTransform().SetLocalPosition({1, 0, 0});
  GameObject& parent = world.CreateObject("A");
  // The parent sits at x 10, turned 90 degrees about z. The child's local (2, 0, 0) turns into (0,
  // 2, 0), which puts it at (10, 2, 0) in the world, the values checked below.
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(Quat::AngleAxis(90, {0, 0, 1}));
  GameObject& child = world.CreateObject("C", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({2, 0, 0});
  auto& probe = child.AddComponent<Probe>();
  probe.speed = 2.5f;
  probe.target = Ref<GameObject>(&b);
  probe.SetEnabled(false);
  GameObject& second = world.CreateObject("Same");
  // The x values 1 and 2 are what tells the two objects with the path "Same" apart in the dump.
  second.GetTransform().SetLocalPosition({2, 0, 0});
  second.SetActive(false);

  const nlohmann::json dump = nlohmann::json::parse(StateDump::Write(world));
  EXPECT_EQ(dump["frame"], 0);
  EXPECT_EQ(dump["time"], 0.0);
  ASSERT_TRUE(dump["scenes"].is_array());

  const nlohmann::json& objects = dump["objects"];
  ASSERT_EQ(objects.size(), 5u);
  const char* paths[] = {"A", "A/C", "B", "Same", "Same"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(objects[i]["path"], paths[i]) << i;
  EXPECT_EQ(objects[3]["position"][0], 1.0) << "equal paths keep their creation order";
  EXPECT_EQ(objects[4]["position"][0], 2.0);
  EXPECT_EQ(objects[4]["active"], false) << "inactive objects are listed too";

  const nlohmann::json& c = objects[1];
  // Compared with a tolerance because the pose passes through a quaternion and picks up rounding.
  EXPECT_NEAR(c["position"][0].get<double>(), 10.0, 1e-5) << "world position, not local";
  EXPECT_NEAR(c["position"][1].get<double>(), 2.0, 1e-5);
  EXPECT_NEAR(c["rotation"].get<double>(), 90.0, 1e-4) << "world rotation in degrees about z";
  ASSERT_EQ(c["components"].size(), 1u) << "the Transform is the object's own pose";
  const nlohmann::json& p = c["components"][0];
  EXPECT_EQ(p["type"], "Probe");
  EXPECT_EQ(p["enabled"], false);
  EXPECT_EQ(p["speed"], 2.5);
  EXPECT_EQ(p["target"], (nlohmann::json{{"object", "B"}})) << "references by path, never by address";
  EXPECT_TRUE(p.contains("onPoke")) << "every reflected field";
}
