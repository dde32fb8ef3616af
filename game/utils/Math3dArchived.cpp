/*
 * Solves small geometry problems on values passed in, without stored state. Larger tests are built
 * from smaller ones: the rectangle test uses the segment test, which finds the closest points of
 * two lines and then asks whether each lies within its segment. The spline-line search reduces
 * each curve window to a cubic and maps its roots back to a share of the whole curve. Failure is
 * reported by a false result, an empty list or not-a-number values, depending on the function.
 * Only the alignment functions change an object, through the transform they are given.
 */
#include "game/utils/Math3dArchived.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace VantleUtils {
namespace {
constexpr float kRadToDeg = 57.29578f;
using engine::kHalfPi;
using engine::kTwoPi;
constexpr float kFourPi = 12.566371f;
constexpr float kThird = 0.33333334f;
// Fills the root slots that SolveCubic leaves unused; it fails every range comparison, so such a
// slot is never taken for a crossing.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Dot(Vec3 a, Vec3 b) { return Vec3::Dot(a, b); }
Vec3 Cross(Vec3 a, Vec3 b) { return Vec3::Cross(a, b); }
// P . (alpha, beta): the 2D point put into the line's equation.
float Along(Vec2 p, float alpha, float beta) { return alpha * p.x + beta * p.y; }
}  // namespace

// Scales instead of normalizing: (3, 4, 0) with size 5 gets the factor (5 + 5) / 5 and becomes (6,
// 8, 0). A negative size shortens the vector, and one below minus its length turns it round.
Vec3 Math3dArchived::AddVectorLength(Vec3 vector, float size) {
  const float magnitude = vector.Length();
  return vector * ((magnitude + size) / magnitude);
}

Vec3 Math3dArchived::SetVectorLength(Vec3 vector, float size) { return vector.Normalized() * size; }

// Undone by AddRotation with A on the left: A * (A^-1 * B) = B. Note that the rotation to reach
// comes first in the parameter list.
Quat Math3dArchived::SubtractRotation(Quat B, Quat A) { return A.Inverse() * B; }

// Order matters: the product applied to a vector turns it by B first and then by A.
Quat Math3dArchived::AddRotation(Quat A, Quat B) { return A * B; }

Vec3 Math3dArchived::TransformDirectionMath(Quat rotation, Vec3 vector) { return rotation * vector; }

Vec3 Math3dArchived::InverseTransformDirectionMath(Quat rotation, Vec3 vector) {
  return rotation.Inverse() * vector;
}

// The product reduces to to * from^-1 * vector: the vector is read in from's local axes and given
// the same local direction under to.
Vec3 Math3dArchived::RotateVectorFromTo(Quat from, Quat to, Vec3 vector) {
  return from * (SubtractRotation(to, from) * InverseTransformDirectionMath(from, vector));
}

bool Math3dArchived::PlanePlaneIntersection(Vec3& linePoint, Vec3& lineVec, Vec3 plane1Normal,
                                            Vec3 plane1Position, Vec3 plane2Normal, Vec3 plane2Position) {
  linePoint = {};
  lineVec = Cross(plane1Normal, plane2Normal);
  // dir lies in plane 2 at right angles to the common line, so moving along it from plane2Position
  // stays on plane 2 until plane 1 is met.
  const Vec3 dir = Cross(plane2Normal, lineVec);
  const float den = Dot(plane1Normal, dir);
  // For unit normals den is the squared sine of the angle between the planes, so this limit
  // rejects planes within about 4.4 degrees of parallel.
  if (std::fabs(den) <= 0.006f) return false;
  const float t = Dot(plane1Normal, plane1Position - plane2Position) / den;
  linePoint = plane2Position + dir * t;
  return true;
}

bool Math3dArchived::LinePlaneIntersection(Vec3& intersection, Vec3 linePoint, Vec3 lineVec, Vec3 planeNormal,
                                           Vec3 planePoint) {
  intersection = {};
  const float den = Dot(lineVec, planeNormal);
  // A line lying inside the plane also ends here, since only the direction is tested and not the
  // distance.
  if (den == 0.0f) return false;
  // Callers pass unit directions; the distance is measured in lineVec's units, so a longer
  // direction lands short of the plane, which existing callers expect.
  intersection = linePoint + SetVectorLength(lineVec, Dot(planePoint - linePoint, planeNormal) / den);
  return true;
}

bool Math3dArchived::LineLineIntersection(Vec3& intersection, Vec3 linePoint1, Vec3 lineVec1, Vec3 linePoint2,
                                          Vec3 lineVec2) {
  const Vec3 d = linePoint2 - linePoint1;
  const Vec3 c = Cross(lineVec1, lineVec2);
  const float planarFactor = Dot(d, c);
  const float c2 = c.SqrLength();
  // planarFactor is the triple product, which is zero when both lines share a plane, and c2 is
  // zero when they are parallel. Neither is normalized, so longer directions or more distant
  // points make these fixed limits stricter or looser.
  if (std::fabs(planarFactor) < 0.0001f && c2 > 0.0001f) {
    // For the x axis and a line through (2, -1, 0) along y, the numerator is 2 and c2 is 1, so the
    // crossing is (2, 0, 0).
    intersection = linePoint1 + lineVec1 * (Dot(Cross(d, lineVec2), c) / c2);
    return true;
  }
  intersection = {};
  return false;
}

bool Math3dArchived::ClosestPointsOnTwoLines(Vec3& closestPointLine1, Vec3& closestPointLine2,
                                             Vec3 linePoint1, Vec3 lineVec1, Vec3 linePoint2, Vec3 lineVec2) {
  closestPointLine1 = {};
  closestPointLine2 = {};
  const float a = Dot(lineVec1, lineVec1);
  const float b = Dot(lineVec1, lineVec2);
  const float e = Dot(lineVec2, lineVec2);
  // Equals the squared length of the directions' cross product. The exact zero test below lets
  // nearly parallel lines through, and their closest points can be very far away.
  const float den = a * e - b * b;
  if (den == 0.0f) return false;
  const Vec3 r = linePoint1 - linePoint2;
  const float c = Dot(lineVec1, r);
  const float f = Dot(lineVec2, r);
  // s and t count in lengths of their own direction vectors, so these need not be unit. For the x
  // axis and a line through (2, 3, 1) along y, s = 2 and t = -3 give (2, 0, 0) and (2, 0, 1).
  const float s = (b * f - c * e) / den;
  const float t = (a * f - c * b) / den;
  closestPointLine1 = linePoint1 + lineVec1 * s;
  closestPointLine2 = linePoint2 + lineVec2 * t;
  return true;
}

Vec3 Math3dArchived::ProjectPointOnLine(Vec3 linePoint, Vec3 lineVec, Vec3 point) {
  // lineVec enters twice, in the dot product and in the step, so a direction of length 2 would
  // move the result four times too far.
  return linePoint + lineVec * Dot(point - linePoint, lineVec);
}

Vec3 Math3dArchived::ProjectPointOnLineSegment(Vec3 linePoint1, Vec3 linePoint2, Vec3 point) {
  const Vec3 p = ProjectPointOnLine(linePoint1, (linePoint2 - linePoint1).Normalized(), point);
  // The side code clamps the projection to the nearer end. Equal endpoints give code 1, so the
  // result is then linePoint1.
  switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, p)) {
    case 0:
      return p;
    case 1:
      return linePoint1;
    default:
      return linePoint2;
  }
}

int Math3dArchived::PointOnWhichSideOfLineSegment(Vec3 linePoint1, Vec3 linePoint2, Vec3 point) {
  const Vec3 lineVec = linePoint2 - linePoint1;
  const Vec3 pointVec = point - linePoint1;
  // The whole length of pointVec is compared, not its part along the segment, so the point is
  // expected to lie on the line. On a segment from x = 0 to x = 4, x = 0 gives 1, x = 4 gives 0
  // and x = 5 gives 2.
  if (Dot(pointVec, lineVec) > 0) return pointVec.Length() <= lineVec.Length() ? 0 : 2;
  return 1;
}

Vec3 Math3dArchived::ProjectPointOnPlane(Vec3 planeNormal, Vec3 planePoint, Vec3 point) {
  // The negated distance makes SetVectorLength step against the normal for a point in front of the
  // plane, and along it for a point behind.
  return point + SetVectorLength(planeNormal, -SignedDistancePlanePoint(planeNormal, planePoint, point));
}

Vec3 Math3dArchived::ProjectVectorOnPlane(Vec3 planeNormal, Vec3 vector) {
  return vector - planeNormal * Dot(planeNormal, vector);
}

float Math3dArchived::SignedDistancePlanePoint(Vec3 planeNormal, Vec3 planePoint, Vec3 point) {
  return Dot(planeNormal, point - planePoint);
}

float Math3dArchived::SignedDotProduct(Vec3 vectorA, Vec3 vectorB, Vec3 normal) {
  // Crossing with normal turns vectorA a quarter turn about it, so the result is positive when
  // vectorB lies counter-clockwise of vectorA. It scales with the lengths of all three vectors.
  return Dot(Cross(normal, vectorA), vectorB);
}

float Math3dArchived::SignedVectorAngle(Vec3 referenceVector, Vec3 otherVector, Vec3 normal) {
  const float root = std::sqrt(referenceVector.SqrLength() * otherVector.SqrLength());
  float angle = 0;
  // Vectors too short to have a direction keep the angle 0. The clamp below stops rounding from
  // pushing the cosine outside the range of acos.
  if (!(root < 1e-15f)) {
    angle = std::acos(std::clamp(Dot(referenceVector, otherVector) / root, -1.0f, 1.0f)) * kRadToDeg;
  }
  // With normal +z, turning from +x to +y gives 90 and from +x to -y gives -90. Exactly opposite
  // vectors give a zero product here and so keep +180.
  return Dot(Cross(normal, referenceVector), otherVector) < 0 ? -angle : angle;
}

float Math3dArchived::AngleVectorPlane(Vec3 vector, Vec3 normal) {
  // Measured from the plane, not the normal: a vector in the plane gives 0, one along the normal a
  // quarter turn, and one against it minus a quarter turn.
  return kHalfPi - std::acos(Dot(vector, normal));
}

float Math3dArchived::DotProductAngle(Vec3 vec1, Vec3 vec2) {
  const double dot = static_cast<double>(Dot(vec1, vec2));
  return static_cast<float>(std::acos(std::clamp(dot, -1.0, 1.0)));
}

void Math3dArchived::PlaneFrom3Points(Vec3& planeNormal, Vec3& planePoint, Vec3 pointA, Vec3 pointB,
                                      Vec3 pointC) {
  planeNormal = {};
  planePoint = {};
  // The order of the points sets the facing: A, B, C counter-clockwise as seen from the normal's
  // tip. Swapping B and C flips it.
  planeNormal = Cross(pointB - pointA, pointC - pointA).Normalized();
  // Two medians meet at the centroid.
  const Vec3 middleAB = pointA + (pointB - pointA) * 0.5f;
  const Vec3 middleAC = pointA + (pointC - pointA) * 0.5f;
  Vec3 unused;
  // For (0, 0, 0), (3, 0, 0), (0, 3, 0) the medians meet at (1, 1, 0). Medians that are exactly
  // parallel, as with points on one line, leave planePoint at zero.
  ClosestPointsOnTwoLines(planePoint, unused, middleAB, pointC - middleAB, middleAC, pointB - middleAC);
}

// These three fix the axis convention used here: +z is forward, +y is up and +x is right.
Vec3 Math3dArchived::GetForwardVector(Quat q) { return q * Vec3{0, 0, 1}; }
Vec3 Math3dArchived::GetUpVector(Quat q) { return q * Vec3{0, 1, 0}; }
Vec3 Math3dArchived::GetRightVector(Quat q) { return q * Vec3{1, 0, 0}; }

Quat Math3dArchived::QuaternionFromMatrix(const Mat4& m) {
  // Column 2 is where the matrix sends +z and column 1 where it sends +y, matching the forward and
  // up arguments.
  return Quat::LookRotation(m.Column(2).XYZ(), m.Column(1).XYZ());
}

Vec3 Math3dArchived::PositionFromMatrix(const Mat4& m) { return m.Column(3).XYZ(); }

void Math3dArchived::LookRotationExtended(engine::Transform& sceneObjectInOut, Vec3 alignWithVector,
                                          Vec3 alignWithNormal, Vec3 customForward, Vec3 customUp) {
  const Quat target = Quat::LookRotation(alignWithVector, alignWithNormal);
  const Quat own = Quat::LookRotation(customForward, customUp);
  // own turns +z and +y to the custom axes, so its inverse brings those axes back to +z and +y,
  // and target then carries them to the wanted directions.
  sceneObjectInOut.SetRotation(target * own.Inverse());
}

void Math3dArchived::PreciseAlign(engine::Transform& sceneObjectInOut, Vec3 alignWithVector,
                                  Vec3 alignWithNormal, Vec3 alignWithPosition, Vec3 triangleForward,
                                  Vec3 triangleNormal, Vec3 trianglePosition) {
  LookRotationExtended(sceneObjectInOut, alignWithVector, alignWithNormal, triangleForward, triangleNormal);
  // Must follow the rotation, which changes where the local point lies in the world. If it now
  // lies at (2, 0, 0) and should be at (5, 0, 0), the object moves by (3, 0, 0).
  const Vec3 world = sceneObjectInOut.TransformPoint(trianglePosition);
  sceneObjectInOut.SetPosition(sceneObjectInOut.Position() + (alignWithPosition - world));
}

void Math3dArchived::VectorsToTransform(engine::Transform& sceneObjectInOut, Vec3 positionVector,
                                        Vec3 directionVector, Vec3 normalVector) {
  sceneObjectInOut.SetPosition(positionVector);
  sceneObjectInOut.SetRotation(Quat::LookRotation(directionVector, normalVector));
}

bool Math3dArchived::IsLineInRectangle(Vec3 linePoint1, Vec3 linePoint2, Vec3 rectA, Vec3 rectB, Vec3 rectC,
                                       Vec3 rectD) {
  // The endpoint tests catch a segment wholly inside, which crosses no edge. The opposite corner
  // is passed second here, unlike in this function's own corner order.
  if (IsPointInRectangle(linePoint1, rectA, rectC, rectB, rectD)) return true;
  if (IsPointInRectangle(linePoint2, rectA, rectC, rectB, rectD)) return true;
  // All four edges are tested, with no early exit.
  const bool ab = AreLineSegmentsCrossing(linePoint1, linePoint2, rectA, rectB);
  const bool bc = AreLineSegmentsCrossing(linePoint1, linePoint2, rectB, rectC);
  const bool cd = AreLineSegmentsCrossing(linePoint1, linePoint2, rectC, rectD);
  const bool da = AreLineSegmentsCrossing(linePoint1, linePoint2, rectD, rectA);
  return ab || bc || cd || da;
}

bool Math3dArchived::IsPointInRectangle(Vec3 point, Vec3 rectA, Vec3 rectC, Vec3 rectB, Vec3 rectD) {
  const Vec3 diagonal = rectC - rectA;
  // Taking half the length off the diagonal leaves its half, so middle is the rectangle's centre:
  // length 10 gives the factor (10 - 5) / 10.
  const Vec3 middle = rectA + AddVectorLength(diagonal, -diagonal.Length() / 2.0f);
  const Vec3 x = rectB - rectA;
  const float width = x.Length();
  const Vec3 y = rectD - rectA;
  const float height = y.Length();
  const Vec3 px = ProjectPointOnLine(middle, x.Normalized(), point);
  const Vec3 py = ProjectPointOnLine(middle, y.Normalized(), point);
  // The distance to the line along y measures the offset along x, and the other way round.
  return (py - point).Length() <= width * 0.5f && (px - point).Length() <= height * 0.5f;
}

bool Math3dArchived::AreLineSegmentsCrossing(Vec3 pointA1, Vec3 pointA2, Vec3 pointB1, Vec3 pointB2) {
  Vec3 closestA;
  Vec3 closestB;
  if (!ClosestPointsOnTwoLines(closestA, closestB, pointA1, (pointA2 - pointA1).Normalized(), pointB1,
                               (pointB2 - pointB1).Normalized()))
    return false;
  // Code 0 leaves out each segment's first point but includes its second, so swapping the ends can
  // change the result for segments that just touch. The gap between closestA and closestB is not
  // measured, so segments passing over one another count as crossing.
  return PointOnWhichSideOfLineSegment(pointA1, pointA2, closestA) == 0 &&
         PointOnWhichSideOfLineSegment(pointB1, pointB2, closestB) == 0;
}

float Math3dArchived::LinearFunction2DBasic(float x, float Qx, float Qy) { return (Qy / Qx) * x; }

float Math3dArchived::LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy) {
  // For P = (1, 2), Q = (3, 6) and x = 2 the slope is 2 and the result 4. Px and Qx must differ.
  return (x - Px) * ((Qy - Py) / (Qx - Px)) + Py;
}

Vec2 Math3dArchived::GetPointOnSpline(float percentage, std::span<const Vec2> cPoints) {
  const size_t n = cPoints.size();
  if (n < 4) return {};
  const float x = static_cast<float>(n - 3) * percentage;
  // Clamped in float before the conversion, so a negative or not-a-number percentage reads the
  // first window instead of memory before the array.
  float window = std::floor(x);
  if (!(window > 0.0f)) window = 0.0f;
  // At percentage 1, x equals the window count, one past the last window; the cap makes that the
  // last window with t = 1. With six points, 0.5 gives x = 1.5, thus window 1 and t = 0.5.
  window = std::min(window, static_cast<float>(n - 4));
  const size_t i = static_cast<size_t>(window);
  // t is not clamped, so a percentage outside 0..1 extends the first or last piece beyond its
  // ends.
  const float t = x - window;
  const Vec2 p0 = cPoints[i], p1 = cPoints[i + 1], p2 = cPoints[i + 2], p3 = cPoints[i + 3];
  // The piece starts at p1 for t = 0 and reaches p2 for t = 1, so neighbouring windows join; p0
  // and p3 only shape the curve between them.
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (t * t) +
          (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * (t * t * t)) *
         0.5f;
}

std::vector<float> Math3dArchived::GetLineSplineIntersections(std::span<const Vec2> linePoints,
                                                              std::span<const Vec2> cPoints) {
  std::vector<float> found;
  if (linePoints.size() < 2 || cPoints.size() < 4) return found;
  const Vec2 l1 = linePoints[0];
  const Vec2 l2 = linePoints[1];
  // The line becomes alpha * x + beta * y + gamma = 0, which also holds for vertical lines.
  const float alpha = l1.y - l2.y;
  const float beta = l2.x - l1.x;
  const float gamma = (l2.y - l1.y) * l1.x + l1.y * (l1.x - l2.x);
  const size_t windows = cPoints.size() - 3;
  const float k = static_cast<float>(windows);
  for (size_t w = 0; w < windows; ++w) {
    const Vec2 p0 = cPoints[w], p1 = cPoints[w + 1], p2 = cPoints[w + 2], p3 = cPoints[w + 3];
    // Putting the window's curve into the line equation leaves a cubic in t. These weights match
    // GetPointOnSpline's and must change with them; gamma joins only the constant term.
    const float a = 0.5f * Along(p1 * 3.0f - p0 - p2 * 3.0f + p3, alpha, beta);
    const float b = 0.5f * Along(p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3, alpha, beta);
    const float c = 0.5f * Along(p2 - p0, alpha, beta);
    const float d = 0.5f * Along(p1 * 2.0f, alpha, beta) + gamma;
    int nRoots = 0;
    float roots[3];
    SolveCubic(a, b, c, d, nRoots, roots[0], roots[1], roots[2]);
    const float start = static_cast<float>(w) / k;
    const float end = static_cast<float>(w + 1) / k;
    // All three slots are read without consulting nRoots. With three windows, root 0.5 in window 1
    // maps to 0.5 of the curve; a crossing on a join can be found by both windows.
    for (float root : roots) {
      if (root >= 0.0f && root <= 1.0f) found.push_back(start + (end - start) * root);
    }
  }
  return found;
}

void Math3dArchived::SolveCubic(float a, float b, float c, float d, int& nRoots, float& x1, float& x2,
                                float& x3) {
  const float p = b / a;
  const float q = c / a;
  const float r = d / a;
  // Substituting x = y - p / 3 removes the square term and leaves y^3 + 3Qy - 2R = 0. The sign of
  // D then tells three distinct real roots from one, or from repeated ones.
  const float Q = (3.0f * q - p * p) / 9.0f;
  const float R = (9.0f * p * q - 27.0f * r - 2.0f * p * p * p) / 54.0f;
  const float D = Q * Q * Q + R * R;
  const float s = p / 3.0f;
  if (D < 0) {
    // D < 0 forces Q below zero, so both square roots are real. For x^3 - 6x^2 + 11x - 6, R is 0
    // and theta a quarter turn, which gives the roots 3, 1 and 2.
    const float theta = std::acos(R / std::sqrt(-Q * Q * Q));
    const float m = 2.0f * std::sqrt(-Q);
    x1 = m * std::cos(theta / 3.0f) - s;
    x2 = m * std::cos((theta + kTwoPi) / 3.0f) - s;
    x3 = m * std::cos((theta + kFourPi) / 3.0f) - s;
    nRoots = 3;
  } else if (D > 0) {
    const float sqrtD = std::sqrt(D);
    x1 = CubeRoot(R + sqrtD) + CubeRoot(R - sqrtD) - s;
    x2 = kNaN;
    x3 = kNaN;
    nRoots = 1;
  } else {
    // A simple root and a double root. With u the cube root of R the depressed cubic factors
    // as (y - 2u)(y + u)^2, so the double root is -u - s (not u - s).
    const float u = CubeRoot(R);
    // For x^3 - 3x + 2, u is -1, giving the simple root -2 and the double root 1. The double root
    // fills two slots, so a line touching the curve is listed twice.
    x1 = 2.0f * u - s;
    x2 = -u - s;
    x3 = x2;
    nRoots = 3;
  }
}

// pow gives not-a-number for a negative base with a fractional exponent, so the sign is handled
// outside: -8 gives about -2.
float Math3dArchived::CubeRoot(float d) { return d < 0 ? -std::pow(-d, kThird) : std::pow(d, kThird); }

Vec3 Math3dArchived::RotDiffToSpeedVec(Quat rotation, float deltaTime) {
  Vec3 e = rotation.EulerAngles();
  // Folding picks the short way round: 350 degrees in half a second becomes -20 per second, not
  // 700.
  if (e.x > 180) e.x -= 360;
  if (e.y > 180) e.y -= 360;
  if (e.z > 180) e.z -= 360;
  return e / deltaTime;
}

}  // namespace VantleUtils
