// Logical to physical pixels (see scale.h): integer arithmetic only, so that both targets
// round alike.
#include "common/scale.h"

namespace {
int scaledRounded(long long value, int multiplier, int divisor) {
  const long long product = value * multiplier;
  return int(product >= 0 ? (product + divisor / 2) / divisor : -((-product + divisor / 2) / divisor));
}
}  // namespace

int physicalPixels(int logical, int dpi) { return scaledRounded(logical, dpi > 0 ? dpi : 96, 96); }

int rescaledPixels(int pixels, int fromDpi, int toDpi) {
  if (fromDpi <= 0) fromDpi = 96;
  if (toDpi <= 0) toDpi = 96;
  return fromDpi == toDpi ? pixels : scaledRounded(pixels, toDpi, fromDpi);
}
