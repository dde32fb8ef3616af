#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathFunctions.h"

namespace engine {
namespace {

// Rotation whose matrix has the columns (right, up, forward); the three must be orthonormal.
// Shepperd's method: divide by the largest of the four candidates to stay well conditioned.
Quat FromBasis(Vec3 c0, Vec3 c1, Vec3 c2) {
  const float m00 = c0.x, m10 = c0.y, m20 = c0.z;
  const float m01 = c1.x, m11 = c1.y, m21 = c1.z;
  const float m02 = c2.x, m12 = c2.y, m22 = c2.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;  // 4x
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;  // 4y
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;  // 4z
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

// Shortest-arc rotation taking unit vector a to unit vector b.
Quat FromTo(Vec3 a, Vec3 b) {
  const float d = Vec3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite: turn half a circle about any axis perpendicular to a.
    Vec3 axis = Vec3::Cross({1, 0, 0}, a);
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross({0, 1, 0}, a);
    axis = axis.Normalized();
    return {axis.x, axis.y, axis.z, 0};
  }
  const Vec3 c = Vec3::Cross(a, b);
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

// AngleAxis about an axis of unit length already: normalising it would give it back unchanged, so
// the result is the same to the bit (zero components keep the sign of the sine).
Quat TurnAbout(float degrees, Vec3 unitAxis) {
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(half)};
}

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod of a tiny negative value can round back up to exactly 360.
  return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(u x v) + 2u x (u x v), with u the vector part: q v q* without building quaternions.
  const Vec3 u{x, y, z};
  const Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Inverse() const {
  const float n = Dot(*this, *this);
  if (n <= 0.0f) return Identity();
  return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
  const float len = std::sqrt(Dot(*this, *this));
  if (len <= kNormalizeEpsilon) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  const Vec3 a = axis.Normalized();
  if (a == Vec3{}) return Identity();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::FromZ(float degrees) {
  // AngleAxis about z without normalising the axis: every physics write-back comes through here.
  const float half = degrees * kDeg2Rad * 0.5f;
  return {0, 0, std::sin(half), std::cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // Fixed axes z, then x, then y: the y turn is applied last, so it is the leftmost factor.
  return TurnAbout(yDeg, {0, 1, 0}) * TurnAbout(xDeg, {1, 0, 0}) * TurnAbout(zDeg, {0, 0, 1});
}

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey = 0;
  float ez = 0;
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: y and z turn about the same world axis; put the whole turn into y.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00);
    ex = sx > 0 ? std::numbers::pi_v<float> * 0.5f : -std::numbers::pi_v<float> * 0.5f;
  }
  return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3{}) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r == Vec3{}) {
    // Up is zero or along forward: no roll is defined, so take the shortest turn of z onto forward.
    return FromTo({0, 0, 1}, f);
  }
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  float wa = 1.0f - t;
  float wb = t;
  if (d < 0.9995f) {
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  // Nearly equal: the sine ratio loses precision, and the linear blend is as good.
  return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
      .Normalized();
}

Quat Quat::Nlerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  const float s = 1.0f - t;
  return Quat{a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float Quat::ZDegrees() const {
  const Vec3 right = Normalized() * Vec3{1, 0, 0};
  return std::atan2(right.y, right.x) * kRad2Deg;
}

}  // namespace engine
