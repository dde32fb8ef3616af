#pragma once
// What the physics accepts. Box2D works in floats and asserts or turns to NaN when an area, mass
// or inertia overflows; these bounds keep every product far from that while leaving a level of a
// few kilometres with room to spare. Values outside them are refused with an error line.
namespace engine {

struct PhysicsLimits final {
  // Metres: how far any point of a shape may lie from its body's origin (after offset and the
  // object's scale), and the largest radius, box side or polygon extent.
  static constexpr float kMaxLength = 1e4f;
  // Kilograms per square metre (a shape's density for auto mass).
  static constexpr float kMaxDensity = 1e6f;
  // Kilograms (a body's set mass).
  static constexpr float kMinMass = 1e-6f;
  static constexpr float kMaxMass = 1e9f;
  // A body's gravity scale, either sign.
  static constexpr float kMaxGravityScale = 1e3f;
  // Metres per second squared, each axis of the world's gravity.
  static constexpr float kMaxGravity = 1e4f;
  // Newtons on each axis of a force, and newton-metres of a torque, set by code. On the lightest
  // body Box2D adds force x step / mass to the velocity and later squares the step's motion;
  // a larger push overflows those sums, and the broad phase then loses other bodies' contacts.
  static constexpr float kMaxForce = 1e12f;
  static constexpr float kMaxTorque = 1e12f;
  // Metres per second on each axis, and degrees per second, of a velocity set by code: far above
  // what one step may move a body (Box2D moves it at most 2 m a step).
  static constexpr float kMaxSpeed = 1e5f;
  static constexpr float kMaxAngularSpeed = 1e7f;
};

}  // namespace engine
