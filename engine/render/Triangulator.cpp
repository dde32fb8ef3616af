/*
 * Turns an outline into triangles by ear clipping: a corner whose triangle holds no other outline
 * point is cut off, and the rest is treated the same way until three corners remain. Triangulate
 * first drops repeated points, brings the ring to counter-clockwise order and looks for crossing
 * edges. The clipping relies on that order, since a positive Cross then means a convex corner. The
 * ring holds indices into the caller's points, so the output still refers to that array after the
 * ring is reversed or shortened.
 */
#include "engine/render/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct P {
  double x, y;
};

// Twice the signed area of abc, positive for a left turn: (0,0), (1,0), (0,1) gives 1, and
// swapping the last two gives -1.
double Cross(P a, P b, P c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(P p, P a, P b, P c, double eps) {
  return Cross(a, b, p) >= -eps && Cross(b, c, p) >= -eps && Cross(c, a, p) >= -eps;
}

bool Same(P a, P b, double eps) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

// Segments ab and cd cross at a point inside both (touching ends do not count).
bool Cross(P a, P b, P c, P d, double eps) {
  // d1 and d2 tell on which side of ab the points c and d lie, d3 and d4 the same for a and b
  // against cd. Both pairs need opposite signs beyond eps, so collinear overlaps do not count
  // either.
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) &&
         ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps));
}
}  // namespace

// Shoelace sum. The unit square from (0,0) counter-clockwise adds 0, 1, 1 and 0, so the area is 1.
// An empty span gives 0, as the loop and its modulo never run.
double Triangulator::SignedArea(std::span<const Vec2> points) {
  double twice = 0;
  for (size_t i = 0, n = points.size(); i < n; ++i) {
    const Vec2 a = points[i], b = points[(i + 1) % n];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twice * 0.5;
}

TriangulationStatus Triangulator::Triangulate(std::span<const Vec2> points, std::vector<uint32_t>& indices) {
  indices.clear();
  if (points.size() < 3) return TriangulationStatus::Degenerate;

  // Tolerances scale with the outline so that tiny and huge shapes behave alike.
  double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
  for (const Vec2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return TriangulationStatus::Degenerate;
    minX = std::min(minX, static_cast<double>(p.x));
    maxX = std::max(maxX, static_cast<double>(p.x));
    minY = std::min(minY, static_cast<double>(p.y));
    maxY = std::max(maxY, static_cast<double>(p.y));
  }
  const double extent = std::max(maxX - minX, maxY - minY);
  if (extent <= 0) return TriangulationStatus::Degenerate;
  // Lengths scale with the extent and areas with its square: an extent of 100 gives a pointEps of
  // 1e-5 and an areaEps of 1e-6.
  const double pointEps = extent * 1e-7;
  const double areaEps = extent * extent * 1e-10;

  auto at = [&](uint32_t i) { return P{points[i].x, points[i].y}; };

  std::vector<uint32_t> ring;
  ring.reserve(points.size());
  for (uint32_t i = 0; i < points.size(); ++i)
    if (ring.empty() || !Same(at(ring.back()), at(i), pointEps)) ring.push_back(i);
  while (ring.size() > 1 && Same(at(ring.front()), at(ring.back()), pointEps)) ring.pop_back();
  if (ring.size() < 3) return TriangulationStatus::Degenerate;

  double twice = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const P a = at(ring[i]), b = at(ring[(i + 1) % ring.size()]);
    twice += a.x * b.y - b.x * a.y;
  }
  // Lobes of opposite winding cancel in this sum, so a symmetric figure eight ends here, before
  // the crossing test.
  if (std::fabs(twice) * 0.5 <= areaEps) return TriangulationStatus::Degenerate;
  if (twice < 0) std::reverse(ring.begin(), ring.end());

  TriangulationStatus status = TriangulationStatus::Ok;
  // Ear clipping itself cannot see crossing edges; look for them once, up front.
  for (size_t i = 0, m = ring.size(); i < m && status == TriangulationStatus::Ok; ++i) {
    // Edge i + 1 shares a corner with edge i, so the first edge worth testing is i + 2.
    for (size_t j = i + 2; j < m; ++j) {
      if (i == 0 && j == m - 1) continue;  // neighbours through the closing edge
      if (Cross(at(ring[i]), at(ring[(i + 1) % m]), at(ring[j]), at(ring[(j + 1) % m]), areaEps)) {
        status = TriangulationStatus::NotSimple;
        break;
      }
    }
  }
  // A ring of n corners yields at most n - 2 triangles; dropped corners make it fewer.
  indices.reserve((ring.size() - 2) * 3);

  auto isEar = [&](size_t pos) {
    const size_t m = ring.size();
    const uint32_t ia = ring[(pos + m - 1) % m], ib = ring[pos], ic = ring[(pos + 1) % m];
    const P a = at(ia), b = at(ib), c = at(ic);
    // Reflex and flat corners leave here, before the scan over the whole ring.
    if (Cross(a, b, c) <= areaEps) return false;
    for (size_t k = 0; k < m; ++k) {
      const uint32_t iq = ring[k];
      if (iq == ia || iq == ib || iq == ic) continue;
      const P q = at(iq);
      // A point touching a corner (a pinched outline) does not block the ear.
      if (Same(q, a, pointEps) || Same(q, b, pointEps) || Same(q, c, pointEps)) continue;
      if (InTriangle(q, a, b, c, areaEps)) return false;
    }
    return true;
  };

  size_t pos = 0;
  // Each pass removes one corner or breaks out, so the loop ends.
  while (ring.size() > 3) {
    const size_t m = ring.size();
    // Straight-through or spike points add no area: drop them.
    bool dropped = false;
    for (size_t k = 0; k < m; ++k) {
      const size_t p = (pos + k) % m;
      const P a = at(ring[(p + m - 1) % m]), b = at(ring[p]), c = at(ring[(p + 1) % m]);
      if (std::fabs(Cross(a, b, c)) <= areaEps) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(p));
        // After the erase, p is the place of the following corner, or one past the end; the modulo
        // in the scans wraps it.
        pos = p;
        dropped = true;
        break;
      }
    }
    if (dropped) continue;

    size_t ear = m;
    for (size_t k = 0; k < m; ++k) {
      if (isEar((pos + k) % m)) {
        ear = (pos + k) % m;
        break;
      }
    }
    if (ear == m) {
      // No clean ear: the outline crosses itself. Clip the most convex corner to keep going.
      status = TriangulationStatus::NotSimple;
      // Starting at areaEps lets only convex corners win. If there is none, ear stays m and the
      // loop stops with more than three corners, so the final triangle is not added either.
      double best = areaEps;
      for (size_t k = 0; k < m; ++k) {
        const double cr = Cross(at(ring[(k + m - 1) % m]), at(ring[k]), at(ring[(k + 1) % m]));
        if (cr > best) {
          best = cr;
          ear = k;
        }
      }
      if (ear == m) break;
    }
    indices.push_back(ring[(ear + m - 1) % m]);
    indices.push_back(ring[ear]);
    indices.push_back(ring[(ear + 1) % m]);
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
    pos = ear;
  }
  if (ring.size() == 3 && Cross(at(ring[0]), at(ring[1]), at(ring[2])) > areaEps) {
    indices.push_back(ring[0]);
    indices.push_back(ring[1]);
    indices.push_back(ring[2]);
  }
  return status;
}

}  // namespace engine
