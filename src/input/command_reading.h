// Helpers shared by the readers of the score-level commands: characters of
// the current symbol, where the reader stands in the block, and the small
// number forms the commands use.  A symbol is taken from the current line
// only: it ends at the line's end as at a blank.
#pragma once

#include <string>

#include "blockstate.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"

namespace input::cmd {

// Voice 1 has not read a note of this block yet.
inline bool voiceOneBeforeFirstNote() { return blk.ivx == 1 && notes.nn[1] == 0; }
// Still in voice 1 of the first block, before its first bar is complete.
inline bool atTopOfFirstBlock() { return blk.block == 1 && blk.ivx == 1 && blk.nbarb == 0; }
// The bar the reader stands in, counted as the first pass counts bars
// (a multibar rest is one bar): the bar of the next note of the voice.
inline int currentBar() { return blk.barsBefore + blk.nbarb + 1; }

// A run of digits whose first digit is the current character: its value,
// at most maxDigitsValue, with iccount and stop on the character after it.
int readDigits(char& stop);
// The current character must be the blank that ends the symbol.
void expectBlank(char c);
// The text of the next input line, whole (a title or header line), at most
// keep characters without trailing blanks.  The rest of the current line is
// skipped, and so is the text line.
std::string takeTextLine(int keep);

// The readers of the separate source files, each called with iccount on
// the command's first character.
void readLineBreak();          // "L" (break_command.cpp)
void readTitle();              // "T" (text_commands.cpp)
void readPageNumbers();        // "P"
void readSizeOrText();         // "h", "l", "w": page height or line width, header or text line
void readGlobalOptions();      // "A" (global_options.cpp)

}  // namespace input::cmd
