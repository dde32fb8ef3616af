#pragma once
// Piecewise-cubic curves (Bezier, uniform B-spline, Catmull-Rom) sampled into points that carry a
// moving frame, and lookups of a position or an orientation along such a sample list.
#include <optional>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class Curves {
 public:
  // One sample: position, unit tangent, normal and binormal (N = T x B), and the sample's
  // parameter inside the segment that produced it (i / steps, restarting in every segment).
  struct CurvePoint {
    engine::Vec3 V{};
    engine::Vec3 T{};
    engine::Vec3 N{};
    engine::Vec3 B{};
    float t = 0;

    // The frame matrix with columns (N, 0), (B, 0), (T, 0), (0, 0, 0, 1).
    [[nodiscard]] engine::Mat4 FrameMatrix() const;
    // Orientation of the frame (not normalised; see CurveRelatedExtensions::ToQuaternion).
    [[nodiscard]] engine::Quat ToQuaternion() const;
  };
  using CurvePoints = std::vector<CurvePoint>;

  Curves() = delete;

  // True when the squared distance is below 1e-8.
  [[nodiscard]] static bool Approx(engine::Vec3 lhs, engine::Vec3 rhs);

  // A sampled curve has s * steps + 1 points for s segments; the list belongs to the caller.
  // Each returns no list (and logs an error) for a wrong control-point count or steps below 1.
  // P needs 3n + 1 points, n >= 1; consecutive segments share their joint point.
  [[nodiscard]] static std::optional<CurvePoints> EvalBezier(const std::vector<engine::Vec3>& P, int steps,
                                                             engine::Vec3 initNormal);
  // P needs at least 4 points. averageBNT smooths the frames as a closed loop and drops the last
  // point.
  [[nodiscard]] static std::optional<CurvePoints> EvalBspline(const std::vector<engine::Vec3>& P, int steps,
                                                              bool averageBNT, engine::Vec3 initNormal);
  // P needs at least 4 points; the curve runs through P[1] .. P[count - 2].
  [[nodiscard]] static std::optional<CurvePoints> EvalCRspline(const std::vector<engine::Vec3>& P, int steps,
                                                               engine::Vec3 initNormal);

  // Position and orientation at t in [0, 1] over the whole list (t outside is clamped). Both
  // touch only two points and allocate nothing; an empty list logs an error and gives the zero
  // vector or the identity rotation.
  [[nodiscard]] static engine::Vec3 LerpTranslation(const CurvePoints& curve, float t);
  [[nodiscard]] static engine::Quat LerpOrientation(const CurvePoints& curve, float t);

 protected:
  // The steps + 1 samples of one cubic Bezier segment; empty for negative steps, the start sample
  // alone for 0 steps. initNormal is used as passed, not normalised.
  [[nodiscard]] static CurvePoints CoreBezier(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                              engine::Vec3 p3, engine::Vec3 initNormal, int steps);

 private:
  // Samples one segment onto the end of out; skipFirst drops the sample that repeats the end of
  // the previous segment (it is still computed, since the next frame is carried from it).
  static void AppendSegment(CurvePoints& out, const engine::Vec3 (&ctrl)[4], engine::Vec3 initNormal,
                            int steps, bool skipFirst);
  // Converts every window of four points with the basis change `conversion` into a Bezier
  // segment and chains the segments.
  static CurvePoints ChainWindows(const std::vector<engine::Vec3>& P, int steps, engine::Vec3 initNormal,
                                  const engine::Mat4& conversion);
  static void AverageFrames(CurvePoints& curve);
};
