// Reading the body character by character: the line source (the input file
// or a macro being played), the character reader and its recording hook,
// and the input-error report with the reader's position.
#pragma once

#include <initializer_list>
#include <string_view>

namespace input {

// Takes the next character into target.  At column 128 it first fetches a
// line (from the macro being played, or the file); when that raises the
// end-of-input flag it returns at once with target unchanged.
void take(char& target);
// Takes characters into target until one is not a blank (or the input ends).
void takeNonBlank(char& target);
// Steps back one column, so the character just taken is taken again.
void untake();
// Fetches the next line of the file into lineq (setup readers); false at the end.
bool fetchFileLine();

// The bar an error report shows: bars completed in earlier blocks plus those
// completed so far in this voice of the block, plus one, less the display
// offset, so a pickup bar is bar 0.
int barForMessage();
// Reports an input error at column of the current line and stops.
[[noreturn]] void inputError(int column, std::string_view message);
// The same, with one more line after the report (for example "ASCII code: 35").
[[noreturn]] void inputError(int column, std::string_view message, std::string_view extra);
// The same, with several more lines.
[[noreturn]] void inputError(int column, std::string_view message, std::initializer_list<std::string_view> extra);
// A warning the console and log have shown, in editor form on standard
// error at the current line and column.
void inputWarning(std::string_view message);

}  // namespace input
