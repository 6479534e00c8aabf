// The characters of the symbol being read, for every symbol reader, and
// the note a mark applies to.  A symbol lies within the current line: past
// column 128 it reads as blanks.
#pragma once

#include <cstdint>
#include <string>

#include "base/characters.h"
#include "blockstate.h"
#include "inputline.h"
#include "notestore.h"

namespace input {

using base::charAt;
// Takes the symbol's next character (a blank at the line's end).
inline char nextChar() {
  if (in.iccount >= limits::lineLength) return ' ';
  return in.lineq[static_cast<std::size_t>(++in.iccount)];
}
inline char peekChar() { return charAt(in.iccount + 1); }

using base::asciiLine;
using base::isDigit;
using base::isNoteLetter;
using base::signOf;
using base::startsNumber;

// The voice being read and its notes: the last one read (0 before the
// first of the block) and the one to come.
inline std::size_t markVoice() { return static_cast<std::size_t>(blk.ivx); }
inline int lastNote() { return notes.nn[markVoice()]; }
inline int nextNote() { return notes.nn[markVoice()] + 1; }
// A packed word of note ip of the voice being read.  The next note's words
// exist before it is read (they were cleared at the voice start), so marks
// that apply to it are set ahead; past the last row there is no note to mark.
inline std::uint32_t& noteWord(VoiceNotes<std::uint32_t>& table, int ip) {
  static std::uint32_t beyond = 0;
  if (ip < 0 || ip > maxNotesPerVoice) return beyond = 0;
  return table[markVoice()][static_cast<std::size_t>(ip)];
}
// Staff voice of the voice being read: 1 first, 2 second.
inline int staffVoice() { return blk.ivx == blk.iv ? 1 : 2; }

}  // namespace input
