// The program's two trace sinks. Both discard their text: the program keeps no log.
// Tests may watch them through an observer.
#pragma once
#include <string>

enum class TraceLevel { Info, Error };

void traceInfo(const std::string& text);
void traceError(const std::string& text);

using TraceObserver = void (*)(TraceLevel level, const std::string& text);
void setTraceObserver(TraceObserver observer);  // null to stop watching
