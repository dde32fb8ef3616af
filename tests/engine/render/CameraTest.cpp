// The camera's world/screen mapping under moves, turns and size changes, and which camera is main.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"

using namespace engine;

namespace {

// Checks how cameras map between world and screen, and which camera counts as main. The scale
// comes from the target's height and orthographicSize, half the visible height: 180 / (2 * 5) = 18
// pixels per unit. Screen y grows downwards, so the point (2, 1) lands at 160 + 36 = 196 and 90 -
// 18 = 72. Each table row is mapped forward, through the matrix and back again, and the results
// must agree.
struct MappingCase {
  const char* name;
  Vec2 cameraPosition;
  float cameraDegrees;
  float orthographicSize;
  // The target's size in pixels, not a point on it.
  Vec2 screen;
  Vec3 world;
  Vec2 expectedScreen;
};

// 320x180 at size 5 is 18 pixels per unit; the centre of the screen is (160, 90).
const MappingCase kCases[] = {
    {"centre", {0, 0}, 0, 5, {320, 180}, {0, 0, 0}, {160, 90}},
    {"right and up", {0, 0}, 0, 5, {320, 180}, {2, 1, 0}, {196, 72}},
    {"z is ignored", {0, 0}, 0, 5, {320, 180}, {2, 1, 7}, {196, 72}},
    {"top-left corner", {0, 0}, 0, 5, {320, 180}, {-160.0f / 18, 5, 0}, {0, 0}},
    {"moved camera", {10, -4}, 0, 5, {320, 180}, {11, -4, 0}, {178, 90}},
    {"moved camera, point below", {10, -4}, 0, 5, {320, 180}, {10, -6, 0}, {160, 126}},
    // Turned 90 degrees counter-clockwise: world +y is the view's right, world +x its down.
    {"rotated 90", {0, 0}, 90, 5, {320, 180}, {0, 1, 0}, {178, 90}},
    {"rotated 90, +x", {0, 0}, 90, 5, {320, 180}, {1, 0, 0}, {160, 108}},
    {"rotated and moved", {3, 3}, -90, 5, {320, 180}, {4, 3, 0}, {160, 72}},
    {"larger size zooms out", {0, 0}, 0, 10, {320, 180}, {2, 1, 0}, {178, 81}},
    {"resized target", {0, 0}, 0, 5, {640, 360}, {2, 1, 0}, {392, 144}},
    {"wider target keeps height", {0, 0}, 0, 5, {640, 180}, {2, 1, 0}, {356, 72}},
};

class CameraTest : public ::testing::Test {
 protected:
  // The case's world and expectedScreen are not used here, so tests that need only a camera leave
  // them empty. The object belongs to the fixture's world, and so the reference is good only until
  // that object is destroyed.
  Camera& MakeCamera(const MappingCase& c) {
    GameObject& o = world.CreateObject("Camera");
    o.GetTransform().SetPositionAndRotation({c.cameraPosition.x, c.cameraPosition.y, -10},
                                            Quat::FromZ(c.cameraDegrees));
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = c.orthographicSize;
    cam.SetScreenSize(c.screen);
    return cam;
  }
  // Googletest builds a new fixture for each test, so every test starts with a world of its own.
  World world;
};

TEST_F(CameraTest, WorldToScreenAndBack) {
  for (const MappingCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Camera& cam = MakeCamera(c);
    const Vec2 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.expectedScreen.x, 1e-3f);
    EXPECT_NEAR(s.y, c.expectedScreen.y, 1e-3f);
    const Vec2 m = cam.WorldToScreenMatrix().Apply(c.world.XY());
    EXPECT_NEAR(m.x, s.x, 1e-3f);
    EXPECT_NEAR(m.y, s.y, 1e-3f);
    const Vec3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-4f);
    EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    // The way back lands on the plane z = 0, so the row with z = 7 recovers only x and y.
    EXPECT_EQ(back.z, 0.0f);
    // Removes this row's camera before the next is made; cam must not be used after this.
    world.DestroyImmediate(cam.GetGameObject());
  }
}

TEST_F(CameraTest, ViewportCornersAreTheVisibleArea) {
  Camera& cam = MakeCamera({"", {4, 2}, 90, 3, {400, 200}, {}, {}});
  // Half extents: 3 high, 6 wide; turned a quarter, the view's right is world +y.
  EXPECT_EQ(cam.HalfExtents(), (Vec2{6, 3}));
  // Viewport (1, 1) is the top right corner. Half the width is 3 * 400 / 200 = 6; after the
  // quarter turn those 6 go along +y and the 3 upwards go along -x, giving (1, 8).
  const Vec3 topRight = cam.ViewportToWorldPoint({1, 1});
  EXPECT_NEAR(topRight.x, 4 - 3, 1e-4f);
  EXPECT_NEAR(topRight.y, 2 + 6, 1e-4f);
  const Vec2 vp = cam.WorldToViewportPoint(topRight);
  EXPECT_NEAR(vp.x, 1, 1e-5f);
  EXPECT_NEAR(vp.y, 1, 1e-5f);
}

TEST_F(CameraTest, DegenerateSizeDoesNotDivideByZero) {
  Camera& cam = MakeCamera({"", {1, 2}, 0, 0, {320, 180}, {}, {}});
  // Size 0 gives a scale of 0 rather than infinity, and the way back then answers with the
  // camera's own position.
  EXPECT_EQ(cam.PixelsPerUnit(), 0.0f);
  const Vec3 w = cam.ScreenToWorldPoint({10, 10});
  EXPECT_NEAR(w.x, 1, 1e-5f);
  EXPECT_NEAR(w.y, 2, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheMainCameraTagAndSkipsDisabledCameras) {
  EXPECT_EQ(Camera::Main(), nullptr);
  GameObject& a = world.CreateObject("A");
  auto& first = a.AddComponent<Camera>();
  GameObject& b = world.CreateObject("B");
  b.SetTag("MainCamera");
  auto& tagged = b.AddComponent<Camera>();
  // The tag wins although the untagged camera was made first.
  EXPECT_EQ(Camera::Main(), &tagged);
  // A camera can drop out in two ways, through its inactive object or its own disabled component.
  // With the tagged one out, the untagged one steps in.
  b.SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
