// The layout's debugging trace: with ZUB_TRACE_LAYOUT set in the environment,
// the system decisions and the squeeze solver's steps go to standard error.
// It is a developer's aid for tests and benchmarks, not part of the output.
#pragma once

namespace layout {

bool traceOn();
// One trace line, printf style; nothing when the trace is off.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace layout
