/*
 * Checks the matrix types against hand-worked products and against quaternion rotation, and checks
 * inverses by multiplying them back to the identity. Failure is part of the contract too: a
 * singular matrix has no error return, so its inverse must come out with non-finite elements. The
 * tests share no state, and a small helper does the element-by-element identity comparison for the
 * 4x4 round trips.
 */
#include <gtest/gtest.h>

#include "engine/math/Bool3.h"
#include "engine/math/Mat3.h"
#include "engine/math/Mat4.h"
#include "tests/support/NearAssertions.h"

using engine::Mat3;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {
void ExpectIdentity(const Mat4& m, float eps) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, eps) << r << "," << c;
}
}  // namespace

TEST(Mat4, RowsColumnsAndProductFollowRowColumnIndexing) {
  Mat4 a;
  // Sixteen distinct values, so swapped indices show up: row 1 is 4, 5, 6, 7 while column 1 is 1,
  // 5, 9, 13.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a.m[r][c] = static_cast<float>(r * 4 + c);
  EXPECT_EQ(a.Row(1), (Vec4{4, 5, 6, 7}));
  EXPECT_EQ(a.Column(2), (Vec4{2, 6, 10, 14}));
  EXPECT_EQ(Mat4::FromColumns(a.Column(0), a.Column(1), a.Column(2), a.Column(3)), a);
  EXPECT_EQ(a * Vec4(1, 0, 0, 0), a.Column(0));
  // A translation then a scale: the right factor applies first.
  const Mat4 ts = Mat4::Translate({1, 2, 3}) * Mat4::Scale({2, 2, 2});
  // Scaling gives (2, 2, 2) and the translation then gives (3, 4, 5); the other order would give
  // (4, 6, 8).
  EXPECT_TRUE(Near(ts.MultiplyPoint({1, 1, 1}), {3, 4, 5}));
  EXPECT_TRUE(Near(ts.MultiplyVector({1, 1, 1}), {2, 2, 2}));
  EXPECT_TRUE(Near(ts.MultiplyPoint3x4({1, 1, 1}), {3, 4, 5}));
  EXPECT_EQ(a.Transposed().Row(2), a.Column(2));
}

TEST(Mat4, RotationMatchesQuaternion) {
  const Quat qs[] = {Quat::Identity(), Quat::Euler(10, 20, 30), Quat::AngleAxis(200, {1, 2, 3})};
  for (const Quat& q : qs) {
    const Mat4 m = Mat4::Rotate(q);
    const Vec3 v{0.3f, -2, 5};
    EXPECT_TRUE(Near(m.MultiplyVector(v), q * v));
    EXPECT_TRUE(Near(m.Column(2).XYZ(), q * Vec3{0, 0, 1}));
    EXPECT_NEAR(m.Determinant(), 1.0f, 1e-5f);
  }
}

TEST(Mat4, InverseRoundTrips) {
  // The bottom row becomes (0.5, 0, -1, 1), so an inverse that assumes an affine matrix would fail
  // here.
  Mat4 projective = Mat4::Identity();
  projective.m[3][0] = 0.5f;
  projective.m[3][2] = -1;
  projective.m[0][1] = 3;
  // The Bezier basis matrix, inverted by the spline conversions.
  const Mat4 bezier = Mat4::FromColumns({1, 0, 0, 0}, {-3, 3, 0, 0}, {3, -6, 3, 0}, {-1, 3, -3, 1});
  const Mat4 cases[] = {
      Mat4::Identity(),
      Mat4::TRS({1, -2, 3}, Quat::Euler(15, 45, 75), {2, 0.5f, 3}),
      projective,
      bezier,
  };
  for (const Mat4& m : cases) {
    const Mat4 inv = m.Inverse();
    ASSERT_TRUE(inv.IsFinite());
    ExpectIdentity(m * inv, 1e-5f);
    ExpectIdentity(inv * m, 1e-5f);
  }
  // Known inverse: the Bernstein basis inverse maps powers back to control points.
  const Mat4 binv = bezier.Inverse();
  // The basis is upper triangular with diagonal 1, 3, 3, 1, so the inverse has the reciprocals on
  // its diagonal.
  EXPECT_NEAR(binv.m[1][1], 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(binv.m[3][3], 1.0f, 1e-6f);
  EXPECT_NEAR(binv.m[2][2], 1.0f / 3.0f, 1e-6f);

  Mat4 singular = Mat4::Identity();
  singular.SetRow(2, singular.Row(1));
  EXPECT_EQ(singular.Determinant(), 0.0f);
  EXPECT_FALSE(singular.Inverse().IsFinite());
}

TEST(Mat3, InverseRoundTripsAndFlagsSingular) {
  // The braces hold columns, not rows: read as rows, At(1, 2) below would be 0 instead of -1.
  const Mat3 m{{2, 0, 1}, {1, 3, 0}, {0, -1, 4}};
  const Mat3 inv = m.Inverse();
  const Vec3 vs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 7}};
  for (const Vec3& v : vs) {
    EXPECT_TRUE(Near(inv * (m * v), v));
    EXPECT_TRUE(Near(m * (inv * v), v));
  }
  EXPECT_FLOAT_EQ(m.At(1, 2), -1.0f);  // row 1 of column 2
  EXPECT_FLOAT_EQ(m.Determinant(), 23.0f);
  // The second column is twice the first, so the determinant is zero.
  const Mat3 singular{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}};
  const Vec3 r = singular.Inverse() * Vec3{1, 1, 1};
  EXPECT_FALSE(std::isfinite(r.x));
}

TEST(Bool3, AnyAndAll) {
  EXPECT_FALSE(engine::Bool3{}.Any());
  EXPECT_TRUE((engine::Bool3{false, true, false}.Any()));
  EXPECT_FALSE((engine::Bool3{true, true, false}.All()));
  EXPECT_TRUE((engine::Bool3{true, true, true}.All()));
}
