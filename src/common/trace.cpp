// Trace sinks: discard, unless a test watches.
#include "common/trace.h"

#include <atomic>

// Atomic, so a test may set it while other threads trace.
static std::atomic<TraceObserver> observer{nullptr};

void setTraceObserver(TraceObserver o) { observer = o; }

void traceInfo(const std::string& text) {
  // Loaded once, so a concurrent clear cannot cause a call through null.
  if (TraceObserver o = observer) o(TraceLevel::Info, text);
}

void traceError(const std::string& text) {
  if (TraceObserver o = observer) o(TraceLevel::Error, text);
}
