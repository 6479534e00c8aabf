// The fields of the packed words of the note store: the five per-note
// words (beamw, accw, slurw, restw, ornw, tables of notestore.h) and the
// three words of a chord note (crdat, crdacc, crdorn).  Every bit of these
// words is named here and nowhere else; code reads and writes them only
// through the named fields with the operations of base/bit_fields.h:
//
//   testbit(notes.accw[v][ip], accw::beamBreak)          one flag
//   setbit(w, restw::rest);  clearbit(w, slurw::clefChange)
//   getbits(w, accw::stemShrinkIndex)                    a field's value
//   setbits(w, beamw::beamHeightAdjust, h + 30)          store a value
//
// Each entry gives the first bit (and the width of a field), the meaning,
// who sets it and who reads it.  "Reader" is the second-pass symbol reader
// (input/), "assembly" the bar assembly (bar/bar_assembly, beam_groups),
// "bar writer" bar/bar_writer, "chords" bar/chords, "beams" marks/beam_writer,
// "notes" marks/single_notes, "driver" tex/second_pass.  Writers not built
// yet are named by what they write (slur, grace, ornament, xtuplet writer).
//
// Four bits used to carry two meanings each in accw (27, 28, 29, 30: a
// stem shrink shared them with the xtuplet dot, "Ao", "A" and the head
// exchange); each second meaning now has a free bit of its own
// (restw::xtupletDot, restw::accidentalsInOrder, ornw::accidentalAuto,
// beamw::headDown), so a note may combine them.
#pragma once

#include <string_view>

#include "base/bit_fields.h"

namespace beamw {
using base::BitField;
using base::BitFlag;
// Bits 0-7: index of the note's event in its bar.  Set by the assembly; read
// by everyone who goes from a note to its event (base::eventOf).
inline constexpr BitField eventIndex{0, 8};
// Bit 8: note head shifted left, written in "\loff{}" (the "e" option; restw::headsLeft
// is set with it).  Reader; bar writer, chords.
inline constexpr BitFlag headLeft{8};
// Bit 9: note head shifted right, in "\roff{}" (the "r" option; restw::headsRight
// with it).  Reader; bar writer.
inline constexpr BitFlag headRight{9};
// Bit 10: a chord's main note: its chord notes follow it in the chord table.
// Reader ("z"); bar writer, beams, chords, slur writer.
inline constexpr BitFlag chordMain{10};
// Bits 11-16: height adjustment of a forced beam starting here, value + 30;
// 0 when none was given.  Reader ("[" n), assembly (handed on past a
// leading rest); beams.
inline constexpr BitField beamHeightAdjust{11, 6};
// Bits 17-22: slope adjustment of that beam, value + 30, 0 when none.  As above.
inline constexpr BitField beamSlopeAdjust{17, 6};
// Bits 23-26: slur slot of a slur from the main note to a grace group of the
// "W" form, which is written later.  Grace writer at the main note; grace
// writer at the group.
inline constexpr BitField graceSlurSlot{23, 4};
// Bit 27: the main note is printed one level lower, its head exchanged with
// a chord note a second below (stem up).  Chords; chords, beams, notes.
inline constexpr BitFlag headDown{27};
// Bit 28: a key change takes effect at this note.  Reader ("K+0"); driver,
// assembly, bar writer.
inline constexpr BitFlag keyChange{28};
// Bit 29: a grace group of the "A" form follows this note.  Reader ("GA"),
// bar writer (a "W" group that has no room becomes "A"); bar writer, grace writer.
inline constexpr BitFlag graceAfter{29};
// Bit 30: the note lies inside a forced beam.  Reader; beams (kneed ends).
inline constexpr BitFlag inForcedBeam{30};
// Bit 31: a grace group of the "W" form follows this note; excludes bit 29.
// Reader ("GW"), bar writer; bar writer, grace writer.
inline constexpr BitFlag graceAfterW{31};
}  // namespace beamw

namespace accw {
using base::BitField;
using base::BitFlag;
// Bits 0-2: the accidental: 1 flat, 2 sharp, 3 natural, + 4 doubled; 0 none.
// Reader ("f", "s", "n"); bar writer, chords.
inline constexpr BitField accidental{0, 3};
// Bit 3: the accidental fits in the space before its note and is written in
// its big form.  Bar writer (space pass); bar writer, chords.
inline constexpr BitFlag accidentalFits{3};
// Bits 4-9: vertical accidental shift v in levels, v + 32; 0 none.  Reader; bar writer.
inline constexpr BitField accidentalVShift{4, 6};
// Bits 10-16: horizontal accidental shift h in head widths, (h + 5.35) x 20
// rounded; 0 none, 107 is h = 0.  Reader, chords (placement); bar writer, chords.
inline constexpr BitField accidentalHShift{10, 7};
// Bit 17: the accidental is not printed (the "i" option).  Reader; bar writer.
inline constexpr BitFlag accidentalHidden{17};
// Bit 18: the xtuplet's note counts twice ("D", and "F" with bit 19).
// Reader; layout (fnote), assembly, beams, xtuplet writer.
inline constexpr BitFlag xtupletDouble{18};
// Bit 19: the "F" form of a doubled xtuplet note: one more beam line here
// and at the next note.  Reader; assembly, beams.
inline constexpr BitFlag xtupletF{19};
// Bit 20: the beam breaks after this note ("]-[").  Reader; bar writer, beams.
inline constexpr BitFlag beamBreak{20};
// Bit 21: the beam starts again at this note, after a break.  Reader; bar writer, beams.
inline constexpr BitFlag beamRestart{21};
// Bits 22-26: number printed over the xtuplet instead of its count (1-15).
// Reader ("x" ... "n" n); xtuplet writer.
inline constexpr BitField xtupletAltNumber{22, 5};
// Bit 27: a stem shrink is given for this note ("S", or a sticky "S" n ":").
// Reader; bar writer ("\stemlength").
inline constexpr BitFlag stemShrink{27};
// Bits 28-30: its index, (shrink - 0.5) x 2 rounded, shrink 0.5 to 4.  As bit 27.
inline constexpr BitField stemShrinkIndex{28, 3};
// Bit 31: the main note is printed one level higher, its head exchanged
// with a chord note a second above (stem down).  Chords; chords, beams, notes.
inline constexpr BitFlag headUp{31};
}  // namespace accw

namespace slurw {
using base::BitField;
using base::BitFlag;
// Bit 0: a slur or tie starts or ends here.  Reader; bar writer, slur writer.
inline constexpr BitFlag slurMark{0};
// Bit 1: the mark is a tie.  Reader; slur writer.
inline constexpr BitFlag tie{1};
// Bit 2: forced beam option "h" (horizontal) at its first note.  Reader; beams.
inline constexpr BitFlag beamFlat{2};
// Bit 3: double dot.  Reader; notes, beams, chords.
inline constexpr BitFlag doubleDot{3};
// Bit 4: a grace group belongs to this note: before it, or after it when
// beamw::graceAfter or graceAfterW is set.  Reader ("G"); bar writer.
inline constexpr BitFlag grace{4};
// Bits 5, 6, 8, 25, 26 (voice 1): bar-line marks of "R": left repeat, right
// repeat, double bar, option "b", heavy double bar "D".  Reader; driver,
// assembly, bar writer.
inline constexpr BitFlag leftRepeat{5};
inline constexpr BitFlag rightRepeat{6};
inline constexpr BitFlag doubleBar{8};
inline constexpr BitFlag barOptionB{25};
inline constexpr BitFlag heavyDoubleBar{26};
// Bit 7 (voice 1): a volta with a text starts here.  Reader ("V"); driver.
inline constexpr BitFlag voltaStart{7};
// Bit 9 (voice 1): a volta ends here; with bit 10 closed ("b"), else open ("x").
// Reader; driver.
inline constexpr BitFlag voltaEnd{9};
inline constexpr BitFlag voltaClosed{10};
// Bit 11: the staff's clef changes at this note; bits 12-14 the new clef
// number (0-7).  Reader ("C"); driver (cleared once written at a bar start),
// bar writer, tex::clefsign.
inline constexpr BitFlag clefChange{11};
inline constexpr BitField clefNumber{12, 3};
// Bit 15: where a clef change is entered in the score (the changing note, or
// the first note of staves 1 up to it that starts at its time).  Reader;
// assembly (moved to the first event of its time slice), driver, bar writer.
inline constexpr BitFlag clefEntry{15};
// Bit 16: type-1 literal TeX strings stand before this note.  Reader; bar writer.
inline constexpr BitFlag literalTex{16};
// Bit 17: forced stem direction is up (valid with bit 30).  Reader; tex::noteStemDir.
inline constexpr BitFlag stemUp{17};
// Bit 18: the "a" option: the note is never beamed automatically; an
// xtuplet starting here gets no drawn beam.  Reader; assembly, beams.
inline constexpr BitFlag noAutoBeam{18};
// Bit 19: a whole-bar rest ("rp"; a bare "r" after one inherits it).  Reader; notes.
inline constexpr BitFlag wholeBarRest{19};
// Bit 20: the forced beam restarts at once after this note ("][").  Reader; beams.
inline constexpr BitFlag beamRestartNow{20};
// Bit 21: a forced beam multiplicity is given; bits 22-24 hold it (1-4).
// Reader ("[m"); assembly.
inline constexpr BitFlag beamMultGiven{21};
inline constexpr BitField beamMult{22, 3};
// Bits 27-28: third number of a forced beam: extra lines that start and end
// at once.  Reader, assembly (handed on past a leading rest); beams.
inline constexpr BitField beamExtraLines{27, 2};
// Bit 29: a blank rest (time kept, nothing printed).  Reader; notes, bar writer.
inline constexpr BitFlag blankRest{29};
// Bit 30: the stem direction is forced (bit 17 gives it).  Reader; tex::noteStemDir, beams.
inline constexpr BitFlag stemForced{30};
// Bit 31: the xtuplet is printed without its number ("xn").  Reader, beams
// (handed on past a leading rest); beams, xtuplet writer.
inline constexpr BitFlag xtupletNoNumber{31};
}  // namespace slurw

namespace restw {
using base::BitField;
using base::BitFlag;
// Bit 0: this is a rest.  Reader; everyone.
inline constexpr BitFlag rest{0};
// Bit 1: the xtuplet number has a level shift; bits 2-6 hold it + 16.
// Reader ("n" sign n); xtuplet writer.
inline constexpr BitFlag xtupletShift1Given{1};
inline constexpr BitField xtupletShift1{2, 5};
// Bit 7: the xtuplet number has a horizontal shift; bits 9-13 hold it in tenths + 16.
inline constexpr BitFlag xtupletShift2Given{7};
inline constexpr BitField xtupletShift2{9, 5};
// Bit 8: "d" after the xtuplet count, or on a member: the note is dotted
// within its xtuplet (1.5 units, the next note 0.5).  Reader; layout
// (fnote), beams, chords.
inline constexpr BitFlag xtupletDot{8};
// Bit 14: the xtuplet bracket is flipped ("nf").  Reader; xtuplet writer.
inline constexpr BitFlag xtupletFlip{14};
// Bit 15: an "X" shift of the "S" form starts here.  Reader ("XS"); bar writer.
inline constexpr BitFlag userShiftS{15};
// Bit 16: a user-defined group shift starts here; bit 17: one ends here.
// Reader ("X:"); bar writer.
inline constexpr BitFlag groupShiftStart{16};
inline constexpr BitFlag groupShiftEnd{17};
// Bit 18: a single user shift after the voice's last note applies after
// this note.  Reader; driver, bar writer.
inline constexpr BitFlag shiftAfter{18};
// Bit 19: the note's dot is shifted (amounts in the dot-shift list).  Reader; bar writer.
inline constexpr BitFlag dotShift{19};
// Bit 20: a head of the note (or chord) stands right of the stem: the "r"
// option, or set by chords for a chord with its stem up.  Reader, chords;
// bar writer, chords.
inline constexpr BitFlag headsRight{20};
// Bit 21: read by the bar writer's space pass as a note that needs room
// before it; no reader or writer sets it yet.
inline constexpr BitFlag roomBefore{21};
// Bit 22: "Ao" on the main note: the chord's accidentals are placed in chord
// order, no other order tried.  Reader; chords.
inline constexpr BitFlag accidentalsInOrder{22};
// Bit 23: the forced beam ends here and goes on in another voice ("]j").
// Reader; beams.
inline constexpr BitFlag beamContinues{23};
// Bit 24: a forced beam opened with "j" (picking up a jumped beam) starts here.
// Reader; assembly, bar writer, beams.
inline constexpr BitFlag beamJumpStart{24};
// Bit 25: the "o" option of a rest: not centred in its bar.  Reader; bar writer, notes.
inline constexpr BitFlag restNotCentred{25};
// Bit 26: a dynamic mark belongs to this note.  Reader ("D"); bar writer, beams, dynamics writer.
inline constexpr BitFlag dynamic{26};
// Bit 27: a head stands left of the stem: the "e" option, or set by chords
// for a chord with its stem down.  Reader, chords; bar writer, chords.
inline constexpr BitFlag headsLeft{27};
// Bit 28: an xtuplet starts here.  Reader ("x"), beams (handed on past a
// leading rest); bar writer, beams.
inline constexpr BitFlag xtupletStart{28};
// Bit 29: a new spacing group starts here.  Assembly; assembly.
inline constexpr BitFlag groupStart{29};
// Bit 30: the note after the end of a "j" forced beam that does not end on a
// bar line.  Reader; assembly.
inline constexpr BitFlag afterJumpBeam{30};
// Bit 31: the "c" option (ornw::cautionary is set with it).  Reader.
inline constexpr BitFlag cautionary{31};
}  // namespace restw

namespace ornw {
using base::BitField;
using base::BitFlag;
// Bits 0-21 (less 4): one bit per ornament kind; the ornament of input
// letter c is kind(ornamentKind(c)).  Reader ("o" letter); bar writer,
// beams, ornament writer.
inline constexpr BitField ornaments{0, 22};
// The letters of kinds 0-13 in bit order; ">" is kind 19, "^" kind 20.
inline constexpr std::string_view kindLetters = "(stmgx+Tupf._)";
// The kind of an ornament letter, -1 for a letter that is none.
constexpr int ornamentKind(char c) {
  std::size_t k = kindLetters.find(c);
  if (k != std::string_view::npos) return static_cast<int>(k);
  return c == '>' ? 19 : c == '^' ? 20 : -1;
}
constexpr BitFlag kind(int k) { return BitFlag{k}; }
inline constexpr BitFlag leftParen{0};    // "("
inline constexpr BitFlag segno{4};        // "g": a segno (voice 1; its height in notes.segnoHeight; bar writer)
inline constexpr BitFlag trill{7};        // "T"
inline constexpr BitFlag fermata{10};     // "f"
inline constexpr BitFlag staccato{11};    // "."
inline constexpr BitFlag tenuto{12};      // "_"
inline constexpr BitFlag rightParen{13};  // ")": also a dot in parentheses ("m" suffix) for notes
inline constexpr BitFlag fermataBelow{14};  // "fd", in place of bit 10
inline constexpr BitFlag trillVariant{15};  // "Tt", in place of bit 7
inline constexpr BitFlag editorialSharp{16};    // "es"
inline constexpr BitFlag editorialFlat{17};     // "ef"
inline constexpr BitFlag editorialNatural{18};  // "en"
inline constexpr BitFlag editorialCautionary{21};  // "e?", or a trailing "?"
// Bit 22: the ornament's level was fixed by the beam start writer (also in
// crdorn).  Beams; ornament writer.
inline constexpr BitFlag beamSideLevel{22};
// Bit 23: the note has at least one ornament or dynamic mark.  Reader; beams.
inline constexpr BitFlag marked{23};
// Bit 24: the grace group after this note is slurred to it.  Reader; bar writer, grace writer.
inline constexpr BitFlag graceSlurred{24};
// Bit 25: an ornament of the note is in the ornament-shift list.  Reader; ornament writer.
inline constexpr BitFlag ornamentShifted{25};
// Bit 26: a single user shift applies before this note.  Reader; bar writer.
inline constexpr BitFlag shiftBefore{26};
// Bit 27: an arpeggio ends at this note ("?").  Reader; bar writer.
inline constexpr BitFlag arpeggio{27};
// Bit 28: a caesura or breath mark (in the caesura list).  Reader; bar writer.
inline constexpr BitFlag caesura{28};
// Bit 29 (voice 1): the "z" bar-line option of "R".  Reader; driver.
inline constexpr BitFlag lineEnd{29};
// Bit 30: "A" on the main note: its accidental is placed with the chord's
// and then moved by its given shift.  Reader; chords.
inline constexpr BitFlag accidentalAuto{30};
// Bit 31: the "c" option: cautionary accidental, wider in the space pass.
// Reader; bar writer.
inline constexpr BitFlag cautionary{31};
}  // namespace ornw

// A chord note's words, entries [1..ncrd] of the chord table.
namespace crdat {
using base::BitField;
using base::BitFlag;
inline constexpr BitField mainNote{0, 8};  // ip of the main note.  Reader; everyone.
inline constexpr BitField voice{8, 4};     // ivx of the main note.  Reader; everyone.
inline constexpr BitField level{12, 7};    // level of the chord note.  Reader; chords, beams, slur writer.
// Bit 19: an accidental is given; bits 20-22 hold it as accw::accidental
// does (bits 20-21 the code, bit 22 doubled).  Reader; bar writer, chords.
inline constexpr BitFlag hasAccidental{19};
inline constexpr BitField accidental{20, 3};
inline constexpr BitField accidentalCode{20, 2};
inline constexpr BitFlag accidentalDoubled{22};
// Bits 23 / 24: the head stands left / right of the stem ("e" / "r", or
// set by chords for a second).  Reader, chords; chords, slur writer.
inline constexpr BitFlag headLeft{23};
inline constexpr BitFlag headRight{24};
inline constexpr BitFlag arpeggio{25};   // "?" after the chord note.  Reader; bar writer.
// Bit 26: a dot shift is given, crdacc::dotX and dotY hold it.  Reader; chords.
inline constexpr BitFlag dotShift{26};
inline constexpr BitFlag accidentalHidden{27};  // "i".  Reader; bar writer, chords.
inline constexpr BitFlag accidentalAuto{29};    // "A".  Reader; chords.
inline constexpr BitFlag cautionary{31};        // "c".  Reader; chords.
}  // namespace crdat

namespace crdacc {
using base::BitField;
inline constexpr BitField dotX{0, 7};   // horizontal dot shift in tenths + 64.  Reader, chords ("Ad"); chords.
inline constexpr BitField dotY{7, 7};   // vertical dot shift in tenths + 64.  Reader; chords.
inline constexpr BitField accidentalVShift{14, 6};  // as accw::accidentalVShift.  Reader; chords.
inline constexpr BitField accidentalHShift{20, 7};  // as accw::accidentalHShift.  Reader, chords; chords.
inline constexpr BitField accidentalRank{27, 3};    // rank of the accidental from the top.  Chords.
}  // namespace crdacc

// crdorn holds a chord note's ornaments in the layout of ornw bits 0-22:
// use the ornw names on it.

// The side lists' words of the note store.
// ornshift: one shifted ornament.  Reader ("o" letter and a signed number); ornament writer.
namespace ornshift {
using base::BitField;
inline constexpr BitField note{0, 8};        // ip of the note
inline constexpr BitField voice{8, 4};       // its ivx
inline constexpr BitField kind{12, 5};       // the ornament kind: its ornw bit
inline constexpr BitField chordLevel{17, 7}; // level of the chord note it is on, 0 for the main note
inline constexpr BitField shift{25, 6};      // the shift in levels + 32
}  // namespace ornshift

// caesura: one caesura or breath mark.  Reader ("oc", "ob"); caesura writer.
namespace caesura {
using base::BitField;
using base::BitFlag;
inline constexpr BitField key{0, 13};     // ivx + 16 ip of the note
inline constexpr BitField level{13, 6};   // given level + 32, 0 when none
inline constexpr BitField shift{19, 8};   // given horizontal shift x 10 + 128, 0 when none
inline constexpr BitFlag breath{27};      // a breath mark, not a caesura
}  // namespace caesura
