// Xtuplet marks: the number over or under an xtuplet, and the bracket of
// an xtuplet whose notes are not beamed.  The beam writers call them at the
// xtuplet's first note, after the group's fit; each appends its text.
#pragma once

#include <string>

namespace marks {

// What the bar writer knows of the section that holds an xtuplet's first
// note: its space per step is unit x second elemskips (the squeeze ratio
// and the spacing function's value at the unsqueezed step).
struct BracketSpacing {
  double unit;    // squeeze ratio of the section
  double second;  // spacing function at the section's step over that ratio
  int segment;    // the section (spacing group) of the bar
};

// The number of xtuplet beams.tupletIndex[ivx] of beam group ib, whose first
// note is ip and multiplicity m: on the beam side when the xtuplet's middle
// lies near the middle line, else on the heads' side (flipped by "nf");
// its level and side are kept for the bracket.  write false: only those.
// reads: notes, barasm, beams, records.headwidth, sp; writes: beams.tupletLevel, tupletSide
void xtupletNumber(std::string& text, int ivx, int ip, int ib, int m, bool write);

// The bracket of that xtuplet when its beam is not drawn: from its first
// to its last note, sloped like the notes, above or below them with the
// number.
// reads: notes, barasm, beams, sp.slopeFactor
void xtupletBracket(std::string& text, int ivx, int ip, const BracketSpacing& spacing);

}  // namespace marks
