// Resampling of 8-bit pictures with alpha for this target's drawing code (icons at the screen's
// scale, the splash's logo): each output pixel the mean of samples spread over the area it
// covers, each sample interpolated between the four pixels around it, with premultiplied alpha
// so that transparent pixels lend no colour. Channel order is the caller's; alpha comes last.
#pragma once
#include <cstddef>
#include <cstdint>

// A picture of 4-byte pixels, rows `stride` bytes apart.
struct PixelView {
  const uint8_t* bytes;
  int width, height;
  size_t stride;
};

// Output pixel (x, y) of `p` drawn `step` times smaller (below 1: larger), from taps × taps
// samples: out[0..2] the mean colour times alpha (0..255), out[3] the mean alpha (0..1).
void meanOver(const PixelView& p, int x, int y, double step, int taps, double out[4]);
