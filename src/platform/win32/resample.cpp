// Resampling (see resample.h).
#include "platform/win32/resample.h"

#include <algorithm>

namespace {

// The picture at (x, y), its own pixel units, clamped to its edges: bilinear between the four
// pixels around it, premultiplied.
void sample(const PixelView& p, double x, double y, double out[4]) {
  // Positions past the picture, such as -0.25 at the left edge, fall on its edge pixels.
  x = std::clamp(x, 0.0, double(p.width - 1));
  y = std::clamp(y, 0.0, double(p.height - 1));
  const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, p.width - 1), y1 = std::min(y0 + 1, p.height - 1);
  const double fx = x - x0, fy = y - y0;
  const int xs[2] = {x0, x1}, ys[2] = {y0, y1};
  const double wx[2] = {1 - fx, fx}, wy[2] = {1 - fy, fy};
  for (int c = 0; c < 4; ++c) out[c] = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const uint8_t* q = p.bytes + size_t(ys[j]) * p.stride + size_t(xs[i]) * 4;
      // Colour is weighted by alpha, so transparent pixels add no colour. out[3] is the coverage
      // from 0 to 1 that logoBitmap blends over the background.
      const double w = wx[i] * wy[j], a = q[3] / 255.0;
      for (int c = 0; c < 3; ++c) out[c] += w * q[c] * a;
      out[3] += w * a;
    }
}

}  // namespace

// Output pixel x covers source span x * step to (x + 1) * step, sampled on a taps-by-taps grid.
// The -0.5 moves the grid to pixel centres. For example, step 2 with taps 2 gives x = 0 samples at
// 0.25 * 2 - 0.5 = 0 and 0.75 * 2 - 0.5 = 1, which are exactly source pixels 0 and 1.
void meanOver(const PixelView& p, int x, int y, double step, int taps, double out[4]) {
  double one[4];
  for (int c = 0; c < 4; ++c) out[c] = 0;
  for (int j = 0; j < taps; ++j)
    for (int i = 0; i < taps; ++i) {
      sample(p, (x + (i + 0.5) / taps) * step - 0.5, (y + (j + 0.5) / taps) * step - 0.5, one);
      for (int c = 0; c < 4; ++c) out[c] += one[c];
    }
  // The mean divides by all taps * taps samples.
  const double n = double(taps) * taps;
  for (int c = 0; c < 4; ++c) out[c] /= n;
}
