#pragma once
// Rotation quaternion (x, y, z, w). The Hamilton product q * r applies r first.
#include "engine/math/Vec.h"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quat&) const = default;

  constexpr Quat operator*(Quat r) const {
    return {w * r.x + x * r.w + y * r.z - z * r.y, w * r.y - x * r.z + y * r.w + z * r.x,
            w * r.z + x * r.y - y * r.x + z * r.w, w * r.w - x * r.x - y * r.y - z * r.z};
  }
  Vec3 operator*(Vec3 v) const;  // rotates v
  // Conjugate over the squared norm, so it also inverts a quaternion that is not unit length.
  Quat Inverse() const;
  // Unit length; the identity when the length is 1e-5 or less.
  Quat Normalized() const;

  // Right-handed turn about axis (normalised here; a zero axis gives the identity).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Degrees applied about z, then x, then y (fixed axes).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  Vec3 EulerAngles() const;  // inverse of Euler, degrees in [0, 360)
  // Local z towards forward, local y towards up made perpendicular to forward. A zero forward gives
  // the identity; an up along forward gives the shortest turn of local z onto forward.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quat Slerp(Quat a, Quat b, float t);
  // Normalised linear interpolation; t clamped to [0, 1].
  static Quat Nlerp(Quat a, Quat b, float t);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quat a, Quat b);  // degrees between two rotations, in [0, 180]

  // 2D helpers: rotation about the view (z) axis.
  static Quat FromZ(float degrees);
  // Heading of the rotated x axis in the xy plane, degrees in (-180, 180]; for a turn about z
  // alone this is its angle.
  float ZDegrees() const;
};

}  // namespace engine
