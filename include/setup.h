// The setup section: the shape of the score, read by both passes.
#pragma once

#include <array>
#include <string>

#include "capacities.h"

struct Setup {
  int nv;           // staves, 1..12
  int noinst;       // instruments, 1..nv
  std::array<int, limits::maxStaves + 1> nsperi;  // nsperi[i]: staves of instrument i (1-based)
  int mtrnum;       // meter numerator: beats per bar
  int mtrden;       // meter denominator as a duration code (0,1,2,3,4,6,8,16)
  int mtrnump;      // printed numerator
  int mtrdenp;      // printed denominator
  double xmtrnum0;  // pickup in beats of the denominator; 0 for none
  int isig;         // key signature: sharps > 0, flats < 0
  int npages;       // pages; 0 lets zub choose
  int nsyst;        // systems; bars per system when npages is 0
  int musicsize;    // staff size in points
  double fracindent;  // indentation of the first system, fraction of the line width
  int lenbar;       // full bar length in ticks
  int lenbar0;      // pickup length in ticks, 0 for none
  std::array<std::string, limits::maxStaves + 1> inameq;  // inameq[i]: name of instrument i, at most 79 characters
  std::array<int, limits::maxStaves + 1> inameLine;       // inameLine[i]: input line of that name (1-based)
  std::string clefq;   // clef letters of staves 1..nv, in input order
  std::string sepsymq; // per staff: '|' when the next staff is of the same instrument, '&' after an instrument's last
  std::string pathq;   // output directory, "" for the working directory; ends in '/', ':' or '\'
  int lpath;           // characters of pathq
  bool firstClefTreble;  // the first clef letter is 't'
  bool hasType0;         // literal TeX lines stood before the numbers
};

extern Setup setup;

// Per pass: nothing read yet.
void resetSetupPass();
