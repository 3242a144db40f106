// Logical pixels and the pixels of a screen. Sizes the program keeps (the page's window size,
// the minimum, the splash, an item icon's 48) are logical: 96 to the inch. A monitor scaled to
// 150 % has 144 dots per inch, one at 200 % 192; its pixels are what the window system counts
// where it does not scale by itself (see platform/main_window.h).
#pragma once

// `logical` pixels as physical ones at `dpi`: rounded to the nearest, halves away from zero,
// as the system's own MulDiv rounds. A DPI that is not positive counts as 96.
int physicalPixels(int logical, int dpi);

// A size in the pixels of one scale as the pixels of another (the same logical size).
int rescaledPixels(int pixels, int fromDpi, int toDpi);
