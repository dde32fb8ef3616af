/*
 * Samples cubic splines into lists of points, each with a position and an N, B, T frame, and
 * interpolates positions and rotations between those samples. Bezier, B-spline and Catmull-Rom
 * curves all go through AppendSegment, which evaluates one cubic Bezier segment; the latter two
 * first convert each window of four control points. Every segment starts from the last normal of
 * the one before, so segments must be appended in order for the frame to carry on smoothly. The
 * Eval functions log bad input and return nullopt.
 */
#include "game/level/Curves.h"

#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/platform/Log.h"
#include "game/level/CurveRelatedExtensions.h"

using engine::Mat4;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

namespace {

// Rows are control points 0..3, columns the powers 1, t, t^2, t^3.
constexpr Mat4 kBezierBasis = Mat4::FromRows({1, -3, 3, -1}, {0, 3, -6, 3}, {0, 0, 3, -3}, {0, 0, 0, 1});
// Each row is the derivative of the same row above: 1 - 3t + 3t^2 - t^3 becomes -3 + 6t - 3t^2.
constexpr Mat4 kBezierDerivativeBasis =
    Mat4::FromRows({-3, 6, -3, 0}, {3, -12, 9, 0}, {0, 6, -9, 0}, {0, 0, 3, 0});
// At t = 0 the weights are 1/6, 2/3, 1/6 and 0, so the curve passes near its control points, not
// through them.
constexpr Mat4 kBsplineBasis = Mat4::FromRows({1.0f / 6, -0.5f, 0.5f, -1.0f / 6}, {2.0f / 3, 0, -1, 0.5f},
                                              {1.0f / 6, 0.5f, 0.5f, -0.5f}, {0, 0, 0, 1.0f / 6});
// At t = 0 only the second point has weight and at t = 1 only the third, so a window's curve runs
// between its middle two points.
constexpr Mat4 kCatmullRomBasis =
    Mat4::FromRows({0, -0.5f, 1, -0.5f}, {1, 0, -2.5f, 1.5f}, {0, 0.5f, 2, -1.5f}, {0, 0, -0.5f, 0.5f});

constexpr int kAveragePasses = 10;
constexpr float kAverageBlend = 0.5f;

Mat4 Geometry(const Vec3 (&p)[4]) {
  return Mat4::FromColumns(
      CurveRelatedExtensions::ToVector4(p[0], 1), CurveRelatedExtensions::ToVector4(p[1], 1),
      CurveRelatedExtensions::ToVector4(p[2], 1), CurveRelatedExtensions::ToVector4(p[3], 1));
}

// An upper bound that spares reallocation: 7 Bezier points at 10 steps reserve 70 for 21 samples.
// The cast comes first so that the product is not computed in int.
size_t ResultCapacity(int steps, size_t count) { return static_cast<size_t>(steps) * count; }

// Index of the lower sample for a parameter u measured in intervals; NaN and out-of-range values
// land on an end instead of overflowing the conversion to int.
size_t LowerIndex(float u, size_t n) {
  // Needs n >= 2, or the unsigned subtraction wraps; callers handle 0 and 1 samples themselves.
  // Stopping at n - 2 keeps index + 1 valid.
  const float last = static_cast<float>(n - 2);
  float i = std::trunc(u);
  if (!(i > 0.0f)) i = 0.0f;
  if (i > last) i = last;
  return static_cast<size_t>(i);
}

}  // namespace

Mat4 Curves::CurvePoint::FrameMatrix() const {
  return Mat4::FromColumns({N, 0}, {B, 0}, {T, 0}, {0, 0, 0, 1});
}

Quat Curves::CurvePoint::ToQuaternion() const { return CurveRelatedExtensions::ToQuaternion(FrameMatrix()); }

// Compares the squared distance, so points closer than 1e-4 count as equal.
bool Curves::Approx(Vec3 lhs, Vec3 rhs) { return (lhs - rhs).SqrLength() < 1e-8f; }

void Curves::AppendSegment(CurvePoints& out, const Vec3 (&ctrl)[4], Vec3 initNormal, int steps,
                           bool skipFirst) {
  const Mat4 g = Geometry(ctrl);
  const Mat4 q = g * kBezierBasis;
  const Mat4 d = g * kBezierDerivativeBasis;
  Vec3 previousNormal = initNormal;
  for (int i = 0; i <= steps; ++i) {
    // With 0 steps there is only the start sample; avoid 0 / 0.
    const float t = steps > 0 ? static_cast<float>(i) / static_cast<float>(steps) : 0.0f;
    const Vec4 powers{1, t, t * t, t * t * t};
    const Vec4 p = q * powers;
    CurvePoint point;
    point.V = {p.x / p.w, p.y / p.w, p.z / p.w};
    point.T = (d * powers).XYZ().Normalized();
    // Carries the previous normal along instead of deriving one from curvature, which vanishes on
    // straight stretches. With T = (0, 0, 1) and previous normal (1, 0, 0), B is (0, -1, 0) and N
    // stays (1, 0, 0). The previous normal must not be parallel to T, since their cross product is
    // then zero.
    point.B = Vec3::Cross(previousNormal, point.T).Normalized();
    point.N = Vec3::Cross(point.T, point.B).Normalized();
    // Runs from 0 to 1 within this segment and starts again in the next, so it is no position
    // along the whole curve.
    point.t = t;
    previousNormal = point.N;
    // A chained segment's first sample repeats the last point already in the list; it is still
    // computed because its normal feeds the next sample.
    if (i > 0 || !skipFirst) out.push_back(point);
  }
}

Curves::CurvePoints Curves::CoreBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 initNormal, int steps) {
  CurvePoints segment;
  if (steps < 0) return segment;
  segment.reserve(static_cast<size_t>(steps) + 1);
  AppendSegment(segment, {p0, p1, p2, p3}, initNormal, steps, false);
  return segment;
}

std::optional<Curves::CurvePoints> Curves::EvalBezier(const std::vector<Vec3>& P, int steps,
                                                      Vec3 initNormal) {
  // Neighbouring segments share an end point, so 4, 7 or 10 points make 1, 2 or 3 segments.
  if (P.size() < 4 || P.size() % 3 != 1) {
    engine::Log::Error("evalBezier must be called with 3n+1 control points.");
    return std::nullopt;
  }
  if (steps < 1) {
    engine::Log::Error("evalBezier needs at least 1 step per segment.");
    return std::nullopt;
  }
  CurvePoints result;
  result.reserve(ResultCapacity(steps, P.size()));
  for (size_t k = 0; k < P.size() / 3; ++k) {
    const Vec3 ctrl[4] = {P[3 * k], P[3 * k + 1], P[3 * k + 2], P[3 * k + 3]};
    const bool chained = !result.empty();
    AppendSegment(result, ctrl, chained ? result.back().N : initNormal, steps, chained);
  }
  return result;
}

Curves::CurvePoints Curves::ChainWindows(const std::vector<Vec3>& P, int steps, Vec3 initNormal,
                                         const Mat4& conversion) {
  CurvePoints result;
  result.reserve(ResultCapacity(steps, P.size()));
  // The window slides by one point: 6 points give 3 windows, and at 10 steps 31 samples. Adding to
  // idx avoids unsigned wrap-around when P is short.
  for (size_t idx = 0; idx + 3 < P.size(); ++idx) {
    const Mat4 bezier = Geometry({P[idx], P[idx + 1], P[idx + 2], P[idx + 3]}) * conversion;
    const Vec3 ctrl[4] = {bezier.Column(0).XYZ(), bezier.Column(1).XYZ(), bezier.Column(2).XYZ(),
                          bezier.Column(3).XYZ()};
    const bool chained = !result.empty();
    AppendSegment(result, ctrl, chained ? result.back().N : initNormal, steps, chained);
  }
  return result;
}

// Smooths the frames in place and leaves V and t alone. The closing point is not put back, so 41
// samples come out as 40. The list must not be empty on entry; EvalBspline guarantees at least two
// samples.
void Curves::AverageFrames(CurvePoints& curve) {
  // The list is treated as a closed loop whose last point repeats the first.
  curve.pop_back();
  const size_t count = curve.size();
  for (int pass = 0; pass < kAveragePasses; ++pass) {
    for (size_t idx = 0; idx < count; ++idx) {
      const size_t prev = idx == 0 ? count - 1 : idx - 1;
      const size_t next = idx + 1 == count ? 0 : idx + 1;
      // Points already visited in this pass are read with their new frames.
      const Quat r = Quat::Slerp(curve[next].ToQuaternion(), curve[prev].ToQuaternion(), kAverageBlend);
      const Mat4 m = Mat4::Rotate(r);
      curve[idx].N = m.Column(0).XYZ().Normalized();
      curve[idx].B = m.Column(1).XYZ().Normalized();
      curve[idx].T = m.Column(2).XYZ().Normalized();
    }
  }
}

std::optional<Curves::CurvePoints> Curves::EvalBspline(const std::vector<Vec3>& P, int steps, bool averageBNT,
                                                       Vec3 initNormal) {
  if (P.size() < 4) {
    engine::Log::Error("evalBspline must be called with 4 or more control points.");
    return std::nullopt;
  }
  if (steps < 1) {
    engine::Log::Error("evalBspline needs at least 1 step per segment.");
    return std::nullopt;
  }
  // Solves bezierPoints * kBezierBasis = points * kBsplineBasis for the Bezier points. The matrix
  // is the same for every call, so it is built once.
  static const Mat4 conversion = kBsplineBasis * kBezierBasis.Inverse();
  CurvePoints result = ChainWindows(P, steps, initNormal, conversion);
  if (averageBNT) AverageFrames(result);
  return result;
}

std::optional<Curves::CurvePoints> Curves::EvalCRspline(const std::vector<Vec3>& P, int steps,
                                                        Vec3 initNormal) {
  if (P.size() < 4) {
    engine::Log::Error("evalCRspline must be called with 4 or more control points.");
    return std::nullopt;
  }
  if (steps < 1) {
    engine::Log::Error("evalCRspline needs at least 1 step per segment.");
    return std::nullopt;
  }
  static const Mat4 conversion = kCatmullRomBasis * kBezierBasis.Inverse();
  return ChainWindows(P, steps, initNormal, conversion);
}

Vec3 Curves::LerpTranslation(const CurvePoints& curve, float t) {
  const size_t n = curve.size();
  if (n == 0) {
    engine::Log::Error("Lerped curve has zero point");
    return {};
  }
  if (n == 1) return curve[0].V;
  // The negated test maps NaN to the start.
  const float c = !(t > 0.0f) ? 0.0f : (t > 1.0f ? 1.0f : t);
  // Samples count as evenly spaced, whatever their real distances. With 5 samples, t = 0.6 gives u
  // = 2.4: index 2 and fraction 0.4. At t = 1 the index stays at 3 and the fraction becomes 1,
  // which gives the last point.
  const float u = c / (1.0f / static_cast<float>(n - 1));
  const size_t i = LowerIndex(u, n);
  const float f = engine::Clamp01(u - static_cast<float>(i));
  return curve[i].V + (curve[i + 1].V - curve[i].V) * f;
}

Quat Curves::LerpOrientation(const CurvePoints& curve, float t) {
  const size_t n = curve.size();
  if (n == 0) {
    engine::Log::Error("Lerped curve has zero point");
    return Quat::Identity();
  }
  if (n == 1) return curve[0].ToQuaternion();
  // Not clamped here: Slerp clamps its parameter, so t outside [0, 1] holds the end rotations.
  const float u = t / (1.0f / static_cast<float>(n - 1));
  const size_t i = LowerIndex(u, n);
  // LowerIndex turns a NaN into index 0, and the 0 here completes that: the result is the first
  // sample's rotation.
  const float s = std::isnan(u) ? 0.0f : u - static_cast<float>(i);
  return Quat::Slerp(curve[i].ToQuaternion(), curve[i + 1].ToQuaternion(), s);
}
