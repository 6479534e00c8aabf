// Macros "MR", "MS", "MP" and the "M" that ends a recording.
#pragma once

namespace input {

// Called with charq on the "M" that starts the symbol.
void readMacroSymbol();
// Searches the current line, from column `from`, for the "M" that ends the
// open recording (the first "M" outside a literal TeX string) and records
// where the macro's text ends.
void recordingHook(int from);
// At the end of the input: a recording must have been closed.
void checkNoOpenRecording();

}  // namespace input
