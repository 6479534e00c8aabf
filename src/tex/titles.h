// The title block (instrument line, title, composer) and the page header,
// written once each through "\titles" of zub.tex inside a "\zcharnote" on
// the top staff, at the first bar of the page they belong to; and the page
// numbers with their running header.
#pragma once

#include <string>

namespace tex {

// What the title lines need of the layout and the page.
struct TitleFrame {
  double sysgap;         // the page's system gap, interlines (half the gap g)
  int nv;                // staves
  std::string stavesep;  // separator after each staff, staff 1 first
  bool largeForm;        // the page is in the large staff-distance form
};

// x with one decimal in the narrowest of three widths: 2 columns below
// 0.95 (".5"), 4 from 9.95 on ("12.0"), else 3 ("7.2").
std::string addreal(double x);

// Writes the pending title block, or else the pending header alone, and
// clears what it wrote.  Nothing is written unless one of them is pending;
// the lines reach the working copy only when texon.
void writetitles(const TitleFrame& f);

// Page numbers from the page where the block of a "P" starts, with the
// centred running header it asked for; then clears the request.
void writePageNumbers();

// A title block or a header is waiting for its page.
bool titlesOrHeaderPending();

}  // namespace tex
