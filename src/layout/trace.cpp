/*
 * Looks up the environment on every call and formats straight to stderr, keeping no state.
 */
#include "layout/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace layout {

// Only presence counts, so a value of 0 also turns the trace on.
bool traceOn() { return std::getenv("ZUB_TRACE_LAYOUT") != nullptr; }

void trace(const char* format, ...) {
  if (!traceOn()) return;
  std::va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

}  // namespace layout
