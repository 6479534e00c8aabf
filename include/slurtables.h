// The slur tables: one record of three packed words per slur or tie mark
// of the input, filled by the second-pass reader and consumed by the slur
// writer.  A record waits in the table until its slur is closed, so the
// tables live for the whole pass and a slur may close in a later block.
// Records are 1-based, in input order.  The words are written and read
// only through base::setbits / base::getbits.
//
// slurtag:   bit 0 (reader only) the record waits for the level of the next
//            note ("(" before its note); bits 3-10 ip; bit 11 the record
//            opens a slur (clear: it closes the open one of the same staff,
//            voice and identifier); bit 12 voice within the staff - 1; bits
//            13-17 staff; bits 19-25 identifier (1 tie "t", 32 no identifier,
//            else the identifier's character code); bit 26 a direction was
//            given; bit 27 direction up; bits 28-31 slot (writer).
// slurpos:   bit 0 the mark is on a chord note; bits 1-2 that chord note's
//            head shifts "e", "r"; bit 3 option "t"; bit 4 option "b"
//            (dotted); bits 6-11 vertical adjustment + 32; bits 12-18
//            horizontal shift in tenths + 64; bits 19-25 level of the note
//            (0 for a rest); bits 26-29 the "p" toggles +s, -s, +t, -t.
// slurshape: bit 0 midheight or shape letter given; bit 1 curve given;
//            bits 2-7 midheight + 32, or shape code + 32 ("f" 4, "h" 5,
//            "H" 6); bits 8-10, 11-13 the curve parameters; bits 14-21 and
//            22-29 written by the postscript writer.
#pragma once

#include <array>
#include <cstdint>

#include "capacities.h"

struct SlurTables {
  int nslur;                                                     // records in the table
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurtag;    // identity and state
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurpos;    // position of the mark
  std::array<std::uint32_t, limits::maxSlurRecords + 1> slurshape;  // midheight, shape and curve
  int npending;          // records that wait for their note's level (slurtag bit 0)
  bool ordinarySlurs;    // false once postscript slurs are on ("Ap"); read by the slur readers and writers
};

extern SlurTables slurs;

// Per pass: no records, ordinary slurs.
void resetSlurTablesPass();
