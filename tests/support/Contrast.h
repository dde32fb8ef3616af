#pragma once
// Luminance contrast as the accessibility guidelines measure it: relative luminance of sRGB
// colours, and the ratio (lighter + 0.05) / (darker + 0.05), from 1:1 to 21:1.
#include <algorithm>
#include <cmath>

// Relative luminance of an sRGB colour with channels from 0 to 1: 0 black to 1 white.
inline double Luminance(double r, double g, double b) {
  auto linear = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

inline double ContrastRatio(double luminanceA, double luminanceB) {
  return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}
