// A generator of large scores for the benchmarks: a deterministic model of
// blocks, voices and bars with mixed rhythms, written out as a .zub file or
// loaded straight into the note store.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct GenOptions {
  int bars = 600;           // bars of the piece (4/4)
  int staves = 12;          // staves, one instrument each
  int secondVoices = 0;     // staves 1..secondVoices also carry a second voice
  int barsPerBlock = 8;     // bars of one input block
  int systems = 0;          // systems of the setup; 0: one per 5 bars
  int pages = 0;            // pages of the setup; 0: as many as the staves need
  int musicsize = 16;       // staff size in points
  unsigned seed = 1;        // the rhythms are a function of the seed alone
  // false: the voices of a bar share one rhythmic family (duple, or triplets),
  // as in most written music; true: every voice picks any rhythm in every bar.
  bool independent = false;
  // false: no bar holds a triplet (for scores that must typeset while
  // xtuplets cannot be drawn yet).
  bool triplets = true;
};

struct GenNote {
  int ticks;        // duration as the note store holds it (xtuplet members 0, the last the group's total)
  std::string text; // the note's symbol in the input
};

struct GenVoice {
  int staff;                                // staff (1-based)
  bool second;                              // the staff's second voice
  std::vector<std::vector<GenNote>> bars;   // the voice's notes, bar by bar
};

struct GenBlock {
  std::vector<GenVoice> voices;  // in input order: each staff's first voice, then its second
};

// Fills in the systems and pages left at 0.
void resolve(GenOptions& opt);
std::vector<GenBlock> generate(const GenOptions& opt);
// The score as input text, lines of at most 120 characters.  A score too long
// for the input's 1,999 lines is still written; zub then refuses it.
std::string toZub(const GenOptions& opt, const std::vector<GenBlock>& blocks);

}  // namespace bench
