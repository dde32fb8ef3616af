#pragma once
// Geometry helpers: vector lengths, rotation arithmetic, line and plane intersections and
// projections, signed angles, rectangle and segment tests, a 2D Catmull-Rom spline and its
// intersections with a line, and placing an object's transform by vectors.
// look(f, u) below is engine::Quat::LookRotation(f, u).
#include <concepts>
#include <span>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
}

namespace VantleUtils {

struct Math3dArchivedProbe;  // test access, defined by the tests only

class Math3dArchived final {
 public:
  Math3dArchived() = delete;

  // vector * ((|vector| + size) / |vector|); the zero vector gives not-a-number components.
  [[nodiscard]] static engine::Vec3 AddVectorLength(engine::Vec3 vector, float size);
  [[nodiscard]] static engine::Vec3 SetVectorLength(engine::Vec3 vector, float size);
  // The rotation that takes A to B: A^-1 * B.
  [[nodiscard]] static engine::Quat SubtractRotation(engine::Quat B, engine::Quat A);
  [[nodiscard]] static engine::Quat AddRotation(engine::Quat A, engine::Quat B);
  [[nodiscard]] static engine::Vec3 TransformDirectionMath(engine::Quat rotation, engine::Vec3 vector);
  [[nodiscard]] static engine::Vec3 InverseTransformDirectionMath(engine::Quat rotation, engine::Vec3 vector);
  [[nodiscard]] static engine::Vec3 RotateVectorFromTo(engine::Quat from, engine::Quat to,
                                                       engine::Vec3 vector);

  // Outputs start as zero. lineVec is the cross product of the normals even when the planes are
  // too near parallel (|den| <= 0.006) and the result is false.
  static bool PlanePlaneIntersection(engine::Vec3& linePoint, engine::Vec3& lineVec,
                                     engine::Vec3 plane1Normal, engine::Vec3 plane1Position,
                                     engine::Vec3 plane2Normal, engine::Vec3 plane2Position);
  // False (and zero) when the line is parallel to the plane; lineVec need not be unit.
  static bool LinePlaneIntersection(engine::Vec3& intersection, engine::Vec3 linePoint, engine::Vec3 lineVec,
                                    engine::Vec3 planeNormal, engine::Vec3 planePoint);
  // True only for coplanar, non-parallel lines.
  static bool LineLineIntersection(engine::Vec3& intersection, engine::Vec3 linePoint1, engine::Vec3 lineVec1,
                                   engine::Vec3 linePoint2, engine::Vec3 lineVec2);
  // False with both outputs zero for exactly parallel lines.
  static bool ClosestPointsOnTwoLines(engine::Vec3& closestPointLine1, engine::Vec3& closestPointLine2,
                                      engine::Vec3 linePoint1, engine::Vec3 lineVec1, engine::Vec3 linePoint2,
                                      engine::Vec3 lineVec2);

  // lineVec must be unit.
  [[nodiscard]] static engine::Vec3 ProjectPointOnLine(engine::Vec3 linePoint, engine::Vec3 lineVec,
                                                       engine::Vec3 point);
  [[nodiscard]] static engine::Vec3 ProjectPointOnLineSegment(engine::Vec3 linePoint1,
                                                              engine::Vec3 linePoint2, engine::Vec3 point);
  // 0 within the segment (linePoint2 included), 1 behind linePoint1 (linePoint1 included),
  // 2 beyond linePoint2.
  [[nodiscard]] static int PointOnWhichSideOfLineSegment(engine::Vec3 linePoint1, engine::Vec3 linePoint2,
                                                         engine::Vec3 point);
  // planeNormal must be unit (the distance is measured along it).
  [[nodiscard]] static engine::Vec3 ProjectPointOnPlane(engine::Vec3 planeNormal, engine::Vec3 planePoint,
                                                        engine::Vec3 point);
  // planeNormal must be unit.
  [[nodiscard]] static engine::Vec3 ProjectVectorOnPlane(engine::Vec3 planeNormal, engine::Vec3 vector);
  // planeNormal must be unit.
  [[nodiscard]] static float SignedDistancePlanePoint(engine::Vec3 planeNormal, engine::Vec3 planePoint,
                                                      engine::Vec3 point);
  [[nodiscard]] static float SignedDotProduct(engine::Vec3 vectorA, engine::Vec3 vectorB,
                                              engine::Vec3 normal);
  // Degrees, positive when otherVector lies counter-clockwise of referenceVector about normal.
  [[nodiscard]] static float SignedVectorAngle(engine::Vec3 referenceVector, engine::Vec3 otherVector,
                                               engine::Vec3 normal);
  // Radians; both unit. Not clamped: rounding past 1 gives not-a-number.
  [[nodiscard]] static float AngleVectorPlane(engine::Vec3 vector, engine::Vec3 normal);
  // Radians; both unit.
  [[nodiscard]] static float DotProductAngle(engine::Vec3 vec1, engine::Vec3 vec2);
  // planePoint is the triangle's centroid.
  static void PlaneFrom3Points(engine::Vec3& planeNormal, engine::Vec3& planePoint, engine::Vec3 pointA,
                               engine::Vec3 pointB, engine::Vec3 pointC);

  [[nodiscard]] static engine::Vec3 GetForwardVector(engine::Quat q);
  [[nodiscard]] static engine::Vec3 GetUpVector(engine::Quat q);
  [[nodiscard]] static engine::Vec3 GetRightVector(engine::Quat q);
  [[nodiscard]] static engine::Quat QuaternionFromMatrix(const engine::Mat4& m);
  [[nodiscard]] static engine::Vec3 PositionFromMatrix(const engine::Mat4& m);

  // Turns the object so that its own axes customForward and customUp lie along alignWithVector and
  // alignWithNormal.
  static void LookRotationExtended(engine::Transform& sceneObjectInOut, engine::Vec3 alignWithVector,
                                   engine::Vec3 alignWithNormal, engine::Vec3 customForward,
                                   engine::Vec3 customUp);
  // As LookRotationExtended, then moves the object so its local point trianglePosition lands on
  // alignWithPosition.
  static void PreciseAlign(engine::Transform& sceneObjectInOut, engine::Vec3 alignWithVector,
                           engine::Vec3 alignWithNormal, engine::Vec3 alignWithPosition,
                           engine::Vec3 triangleForward, engine::Vec3 triangleNormal,
                           engine::Vec3 trianglePosition);
  static void VectorsToTransform(engine::Transform& sceneObjectInOut, engine::Vec3 positionVector,
                                 engine::Vec3 directionVector, engine::Vec3 normalVector);

  // Pixels from the pointer to the screen image of a world segment. worldToScreen maps a world
  // point to screen pixels (the main camera's projection); pointer is in screen pixels.
  template <std::invocable<engine::Vec3> WorldToScreen>
  [[nodiscard]] static float MouseDistanceToLine(engine::Vec3 linePoint1, engine::Vec3 linePoint2,
                                                 const WorldToScreen& worldToScreen, engine::Vec2 pointer) {
    const engine::Vec3 s1 = worldToScreen(linePoint1);
    const engine::Vec3 s2 = worldToScreen(linePoint2);
    const engine::Vec3 mouse{pointer, 0};
    const engine::Vec3 p = ProjectPointOnLineSegment(s1, s2, mouse);
    return engine::Vec3::Distance({p.x, p.y, 0}, mouse);
  }
  // Pixels from the pointer to the edge of a screen circle of radius pixels around a world point.
  template <std::invocable<engine::Vec3> WorldToScreen>
  [[nodiscard]] static float MouseDistanceToCircle(engine::Vec3 point, float radius,
                                                   const WorldToScreen& worldToScreen, engine::Vec2 pointer) {
    const engine::Vec3 s = worldToScreen(point);
    return engine::Vec3::Distance({s.x, s.y, 0}, {pointer, 0}) - radius;
  }

  // Corners in order around the rectangle.
  [[nodiscard]] static bool IsLineInRectangle(engine::Vec3 linePoint1, engine::Vec3 linePoint2,
                                              engine::Vec3 rectA, engine::Vec3 rectB, engine::Vec3 rectC,
                                              engine::Vec3 rectD);
  // rectC is opposite rectA; rectB and rectD are next to it. Edges count as inside, and the test
  // is by distance, so a point slightly off the rectangle's plane can be inside.
  [[nodiscard]] static bool IsPointInRectangle(engine::Vec3 point, engine::Vec3 rectA, engine::Vec3 rectC,
                                               engine::Vec3 rectB, engine::Vec3 rectD);
  // True when the closest points of the two carrying lines lie within both segments.
  [[nodiscard]] static bool AreLineSegmentsCrossing(engine::Vec3 pointA1, engine::Vec3 pointA2,
                                                    engine::Vec3 pointB1, engine::Vec3 pointB2);

  [[nodiscard]] static float LinearFunction2DBasic(float x, float Qx, float Qy);
  [[nodiscard]] static float LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy);

  // Catmull-Rom (tension 1/2) through cPoints[1] .. cPoints[n - 2]; percentage 0..1 over the whole
  // spline, each window taking an equal share. (0, 0) for fewer than 4 points.
  [[nodiscard]] static engine::Vec2 GetPointOnSpline(float percentage, std::span<const engine::Vec2> cPoints);
  // Percentages along that spline where the infinite line through linePoints[0] and
  // linePoints[1] crosses it: windows in order, duplicates kept. Empty for fewer than 4 control
  // points or fewer than 2 line points.
  [[nodiscard]] static std::vector<float> GetLineSplineIntersections(std::span<const engine::Vec2> linePoints,
                                                                     std::span<const engine::Vec2> cPoints);

 private:
  friend struct Math3dArchivedProbe;  // lets the tests reach the private solvers
  // Real roots of a x^3 + b x^2 + c x + d = 0 (a != 0); unused roots are not-a-number.
  static void SolveCubic(float a, float b, float c, float d, int& nRoots, float& x1, float& x2, float& x3);
  [[nodiscard]] static float CubeRoot(float d);
  // Euler angles of rotation folded into (-180, 180], over deltaTime: degrees per second.
  [[nodiscard]] static engine::Vec3 RotDiffToSpeedVec(engine::Quat rotation, float deltaTime);
};

}  // namespace VantleUtils
