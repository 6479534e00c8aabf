// The slur tables: one record of three packed words per slur or tie mark
// of the input, filled by the second-pass reader and consumed by the slur
// writer.  A record waits in the table until its slur is closed, so the
// tables live for the whole pass and a slur may close in a later block;
// the writer removes a record pair from the table as soon as it has drawn
// the slur, so only the marks of the block being written and the slurs
// still open count against the table's size.  Records are 1-based, in
// input order.  The words are read and written only through the named
// fields below and the operations of base/bit_fields.h.
#pragma once

#include <array>
#include <cstdint>

#include "base/bit_fields.h"
#include "capacities.h"

namespace slurtag {
using base::BitField;
using base::BitFlag;
// Bit 0 (reader only): the record waits for the level of the next note ("(" before its note).
inline constexpr BitFlag waitsForLevel{0};
// Bits 3-10: ip of the note the mark belongs to; 0 once an opening record
// has been written (it then only waits for its partner).  Reader; slur writer.
inline constexpr BitField note{3, 8};
// Bit 11: the record opens a slur; clear, it closes the open one of the
// same staff, voice and identifier.  Reader; slur writer, tie continuation.
inline constexpr BitFlag opens{11};
inline constexpr BitField voiceInStaff{12, 1};  // 0 first voice, 1 second.  Reader; writers.
inline constexpr BitField staff{13, 5};         // staff iv.  Reader; writers.
// Bits 19-25: identifier: 1 a tie "t", 32 a slur without one, else the
// identifier's character code.  Reader; writers.
inline constexpr BitField id{19, 7};
inline constexpr int tieId = 1;     // the identifier of a tie "t"
inline constexpr int plainId = 32;  // the identifier of a slur without one
inline constexpr BitFlag dirGiven{26};  // "u", "d" or "l" was given.  Reader; slur writer.
// Bit 27: direction up: given "u", or (set by the writer) chosen up.  Reader, slur writer; tie continuation.
inline constexpr BitFlag up{27};
// Bits 28-31: MusiXTeX slur slot n (0-11; its number is 11 - n), stored
// when the opening record is written.  Slur writer; slur writer, tie continuation.
inline constexpr BitField slot{28, 4};
// Whether two records belong to one slur: the same staff, voice and identifier.
inline bool sameSlur(std::uint32_t a, std::uint32_t b) {
  return base::getbits(a, staff) == base::getbits(b, staff) &&
         base::getbits(a, voiceInStaff) == base::getbits(b, voiceInStaff) && base::getbits(a, id) == base::getbits(b, id);
}
}  // namespace slurtag

namespace slurpos {
using base::BitField;
using base::BitFlag;
inline constexpr BitFlag chordNote{0};       // the mark is on a chord note, not the main note
inline constexpr BitFlag chordHeadLeft{1};   // that chord note's head is shifted "e"
inline constexpr BitFlag chordHeadRight{2};  // that chord note's head is shifted "r"
// Bit 3: option "t"; with postscript slurs it makes the slur a tie.
inline constexpr BitFlag optionT{3};
inline constexpr BitFlag dotted{4};          // option "b": a dotted slur
inline constexpr BitField height{6, 6};      // vertical adjustment in levels + 32
inline constexpr BitField shift{12, 7};      // horizontal shift in tenths of a note head + 64
// Bits 19-25: level of the note or chord note the mark is on; 0 (or above
// 60) for a rest.  Reader; slur writer, bar-number raise.
inline constexpr BitField level{19, 7};
// Bits 26-29: the "p" toggles, in this order: +s, -s, +t, -t.
inline constexpr BitField toggles{26, 4};
}  // namespace slurpos

namespace slurshape {
using base::BitField;
using base::BitFlag;
inline constexpr BitFlag shapeGiven{0};    // a midheight or a shape letter is given
inline constexpr BitFlag curveGiven{1};    // ":" and two curve parameters are given
// Bits 2-7: midheight + 32, or for a shape letter its code + 32 ("f" 4, "h" 5, "H" 6).
inline constexpr BitField midheight{2, 6};
inline constexpr BitField curve1{8, 3};
inline constexpr BitField curve2{11, 3};
// Bits 14-21 and 22-29: written by the postscript writer with an opening
// record: the level its start macro used and the staff's middle line then;
// read by the tie continuation at a system break.
inline constexpr BitField startLevel{14, 8};
inline constexpr BitField startMiddle{22, 8};
}  // namespace slurshape

struct SlurTables {
  int nslur;                                                     // records in the table
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurtag;    // identity and state
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurpos;    // position of the mark
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurshape;  // midheight, shape and curve
  int npending;          // records that wait for their note's level (slurtag::waitsForLevel)
  bool ordinarySlurs;    // false once postscript slurs are on ("Ap"); read by the slur readers and writers
};

extern SlurTables slurs;

// Per pass: no records, ordinary slurs.
void resetSlurTablesPass();
