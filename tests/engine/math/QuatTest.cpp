#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/math/Quat.h"
#include "tests/support/NearAssertions.h"

using engine::Quat;
using engine::Vec3;

namespace {
const Quat kX90 = Quat::AngleAxis(90, {1, 0, 0});
const Quat kY90 = Quat::AngleAxis(90, {0, 1, 0});
const Quat kZ90 = Quat::AngleAxis(90, {0, 0, 1});
}  // namespace

TEST(Quat, AngleAxisRotatesRightHanded) {
  EXPECT_TRUE(Near(kZ90 * Vec3{1, 0, 0}, {0, 1, 0}));
  EXPECT_TRUE(Near(kX90 * Vec3{0, 1, 0}, {0, 0, 1}));
  EXPECT_TRUE(Near(kY90 * Vec3{0, 0, 1}, {1, 0, 0}));
  EXPECT_TRUE(Near(Quat::AngleAxis(90, {0, 0, 5}) * Vec3{1, 0, 0}, {0, 1, 0}));  // axis is normalised
  EXPECT_EQ(Quat::AngleAxis(30, {0, 0, 0}), Quat::Identity());
}

TEST(Quat, HamiltonProductAppliesRightOperandFirst) {
  struct Case {
    Quat q, r;
    Vec3 v, expected;
  };
  const Case cases[] = {
      // r = X90 first takes y to z, then Z90 leaves z alone.
      {kZ90, kX90, {0, 1, 0}, {0, 0, 1}},
      // r = Z90 first takes y to -x, then X90 leaves x alone.
      {kX90, kZ90, {0, 1, 0}, {-1, 0, 0}},
      {kY90, kX90, {0, 0, 1}, {0, -1, 0}},
      {kX90, kY90, {0, 0, 1}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near((c.q * c.r) * c.v, c.expected));
    EXPECT_TRUE(Near((c.q * c.r) * c.v, c.q * (c.r * c.v)));
  }
}

TEST(Quat, InverseUndoesTheRotation) {
  const Quat q = Quat::Euler(10, 20, 30);
  EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
  EXPECT_TRUE(Near(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3}));
  // A non-unit quaternion is inverted too, not just conjugated.
  const Quat scaled{0, 0, 0, 2};
  EXPECT_TRUE(SameRotation(scaled * scaled.Inverse(), Quat::Identity()));
  EXPECT_FLOAT_EQ((scaled * scaled.Inverse()).w, 1.0f);
}

TEST(Quat, EulerAppliesZThenXThenYAboutFixedAxes) {
  // z first takes x to y, then the x turn takes y to z, and a last y turn takes z to x.
  EXPECT_TRUE(Near(Quat::Euler(90, 0, 90) * Vec3{1, 0, 0}, {0, 0, 1}));
  EXPECT_TRUE(Near(Quat::Euler(90, 90, 90) * Vec3{1, 0, 0}, {1, 0, 0}));
  // The same to the bit as the product of the three turns, zero components' signs included (an
  // angle read back from them would otherwise come out as 0 or 360, or -0 in a dump).
  const Vec3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, -30, 200}, {0, 0, -30}, {0, -0.0f, 12}, {0, 0, 0}};
  for (const Vec3& e : angles) {
    const Quat expected =
        Quat::AngleAxis(e.y, {0, 1, 0}) * Quat::AngleAxis(e.x, {1, 0, 0}) * Quat::AngleAxis(e.z, {0, 0, 1});
    const Quat q = Quat::Euler(e);
    EXPECT_TRUE(SameRotation(q, expected));
    const float got[] = {q.x, q.y, q.z, q.w}, want[] = {expected.x, expected.y, expected.z, expected.w};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
          << e.x << " " << e.y << " " << e.z;
  }
}

TEST(Quat, EulerAnglesInvertEulerInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  const Case cases[] = {
      {{30, 40, 50}, {30, 40, 50}},     {{0, -90, 0}, {0, 270, 0}}, {{-10, 0, 0}, {350, 0, 0}},
      {{20, 300, 181}, {20, 300, 181}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Quat::Euler(c.in).EulerAngles(), c.out, 1e-3f)) << c.in.x;
  // At the gimbal pole the angles differ but must describe the same rotation.
  const Quat pole = Quat::Euler(90, 30, 40);
  EXPECT_TRUE(SameRotation(Quat::Euler(pole.EulerAngles()), pole, 1e-4f));
  EXPECT_NEAR(pole.EulerAngles().x, 90.0f, 1e-2f);
}

TEST(Quat, LookRotationTurnsZToForwardAndYTowardUp) {
  struct Case {
    Vec3 forward, up, expectedUp;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 1, 0}},
      {{0, 0, -2}, {0, 1, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // up made perpendicular to forward
      {{0, -1, 0}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = Quat::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vec3{0, 0, 1}, c.forward.Normalized()));
    EXPECT_TRUE(Near(q * Vec3{0, 1, 0}, c.expectedUp));
    EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-6f);
  }
  // Degenerate inputs still give a rotation: forward along up, and zero forward.
  EXPECT_TRUE(Near(Quat::LookRotation({0, 1, 0}, {0, 1, 0}) * Vec3{0, 0, 1}, {0, 1, 0}));
  EXPECT_TRUE(Near(Quat::LookRotation({0, 0, -1}, {0, 0, 1}) * Vec3{0, 0, 1}, {0, 0, -1}));
  EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
}

TEST(Quat, SlerpTakesTheShorterArcAndClamps) {
  // 270 degrees about y is -90 degrees with its sign flipped: halfway must be -45, not +135.
  const Quat a = Quat::Identity();
  const Quat b = Quat::AngleAxis(270, {0, 1, 0});
  ASSERT_LT(Quat::Dot(a, b), 0.0f);
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(Near(Quat::Slerp(a, b, 0.5f) * Vec3{1, 0, 0}, {h, 0, h}));
  EXPECT_TRUE(Near(Quat::Nlerp(a, b, 0.5f) * Vec3{1, 0, 0}, {h, 0, h}));
  EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.25f)), 22.5f, 1e-3f);

  struct Case {
    float t;
    Quat expected;
  };
  const Quat c = Quat::AngleAxis(120, {0, 0, 1});
  const Case cases[] = {{-1, a}, {0, a}, {1, c}, {3, c}};
  for (const Case& k : cases) {
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, c, k.t), k.expected)) << k.t;
    EXPECT_TRUE(SameRotation(Quat::Nlerp(a, c, k.t), k.expected)) << k.t;
  }
  // Nearly equal rotations take the linear branch and stay unit length.
  const Quat nearby = Quat::AngleAxis(0.01f, {0, 0, 1});
  const Quat mid = Quat::Slerp(a, nearby, 0.5f);
  EXPECT_NEAR(Quat::Dot(mid, mid), 1.0f, 1e-6f);
}

TEST(Quat, AngleAndZDegrees) {
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), kX90), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(kZ90, Quat::AngleAxis(-270, {0, 0, 1})), 0.0f, 1e-2f);
  const float degrees[] = {0, 45, 135, -90, 179};
  for (float d : degrees) EXPECT_NEAR(Quat::FromZ(d).ZDegrees(), d, 1e-3f);
  EXPECT_NEAR(Quat::FromZ(270).ZDegrees(), -90.0f, 1e-3f);
}
