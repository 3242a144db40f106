// Divides the X screen into monitors, as a desktop with several of them has (RandR 1.5
// monitors, which GDK lists): one monitor per argument WxH+X+Y, the first the primary and the
// holder of the screen's output (so that the server's own monitor for it goes). Prints
// "monitors N" once the server lists them.
// Usage: set_monitors WxH+X+Y...
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  const Window root = DefaultRootWindow(d);
  int major = 0, minor = 0;
  if (!XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105) {
    std::printf("no RandR 1.5\n");
    return 1;
  }
  XRRScreenResources* resources = XRRGetScreenResources(d, root);
  for (int i = 1; i < argc; ++i) {
    XRRMonitorInfo m = {};
    unsigned w = 0, h = 0;
    int x = 0, y = 0;
    if (std::sscanf(argv[i], "%ux%u+%d+%d", &w, &h, &x, &y) != 4) return 2;
    m.name = XInternAtom(d, ("VANTRELL-" + std::to_string(i)).c_str(), False);
    m.primary = i == 1;
    m.x = x;
    m.y = y;
    m.width = int(w);
    m.height = int(h);
    m.mwidth = int(w) * 254 / 960;  // 96 dots per inch
    m.mheight = int(h) * 254 / 960;
    if (i == 1 && resources && resources->noutput > 0) {
      m.noutput = 1;
      m.outputs = resources->outputs;
    }
    XRRSetMonitor(d, root, &m);
  }
  if (resources) XRRFreeScreenResources(resources);
  XSync(d, False);
  int n = 0;
  XRRMonitorInfo* listed = XRRGetMonitors(d, root, False, &n);
  if (listed) XRRFreeMonitors(listed);
  std::printf("monitors %d\n", n);
  XCloseDisplay(d);
  return 0;
}
