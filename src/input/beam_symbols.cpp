// Forced beams "[" ... "]": the beam's options on its first note, and the
// voice's forced-beam list that the bar assembly reads.
#include <string>

#include "blockstate.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/numbers.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "notewords.h"

namespace input {

using base::setbit;
using base::setbits;

// A new entry of the voice's forced-beam list, starting at the voice's
// present time (the start of the next note), with no direction given.
static void openForcedBeam(int column) {
  int k = newForcedBeam(blk.ivx, column);
  std::size_t v = markVoice();
  notes.fbdir[v][static_cast<std::size_t>(k)] = 'x';
  notes.fbstart[v][static_cast<std::size_t>(k)] = notes.vtime[v];
  notes.fbend[v][static_cast<std::size_t>(k)] = notes.vtime[v];
  blk.beamOpen = true;
  blk.beamFromJ = false;
}

// Up to three signed integers: the height and slope adjustments (each
// stored + 30 in beamw) and a third adjustment (slurw::beamExtraLines).
static char readBeamNumber(int& numbers, char sign, int ip) {
  if (numbers == 3 || !isDigit(peekChar())) inputError(numbers == 3 ? in.iccount : in.iccount + 1, "Illegal character after [!");
  nextChar();
  char c = ' ';
  int x = signOf(sign) * readBodyInt(c);
  ++numbers;
  if (numbers == 1) setbits(noteWord(notes.beamw, ip), beamw::beamHeightAdjust, x + 30);
  if (numbers == 2) setbits(noteWord(notes.beamw, ip), beamw::beamSlopeAdjust, x + 30);
  if (numbers == 3) setbits(noteWord(notes.slurw, ip), slurw::beamExtraLines, x);
  return c;
}

// "[" and its options, which all go to the beam's first note, the next
// note of the voice: "u", "l", "f" the direction (the last one counts),
// "j" (continues a beam ended with "]j"), "h", ":", "m" and a multiplicity
// 1 to 4, and the signed numbers.  An unsigned digit is refused with the
// note about the old form.
void readBeamStart() {
  int column = in.iccount;
  if (blk.beamOpen) inputError(column, "Started forced beam while another was open!");
  openForcedBeam(column);
  std::size_t v = markVoice();
  int k = notes.fbcount[v];
  int ip = nextNote();
  int numbers = 0;
  char c = nextChar();
  while (c != ' ') {
    int col = in.iccount;
    if (isDigit(c))
      inputError(col, "After \"[\", digits must now be preceeded by \"+\" or \"-\"!",
                 {"You will have to edit older sources to meet this rqmt,",
                  "but it was needed to allow 2-digit height adjustments.",
                  "Sorry for the inconvenience.  --The Management"});
    switch (c) {
      case 'u':
      case 'l':
      case 'f': notes.fbdir[v][static_cast<std::size_t>(k)] = c; break;
      case 'j':
        setbit(noteWord(notes.restw, ip), restw::beamJumpStart);
        blk.beamFromJ = true;
        break;
      case 'h': setbit(noteWord(notes.slurw, ip), slurw::beamFlat); break;
      case ':': break;
      case 'm': {
        char m = nextChar();
        if (m < '1' || m > '4') inputError(in.iccount, "Forced multiplicity for a beam must be 1, 2, 3, or 4!");
        setbit(noteWord(notes.slurw, ip), slurw::beamMultGiven);
        setbits(noteWord(notes.slurw, ip), slurw::beamMult, m - '0');
        break;
      }
      case '+':
      case '-':
        c = readBeamNumber(numbers, c, ip);
        continue;
      default: inputError(col, "Illegal character after [!");
    }
    c = nextChar();
  }
}

// "]" ends the open beam at the last note: its end time is the voice's
// present time.  A beam opened with "j" that ends off a bar line marks the
// next note.  What may follow: a blank; "j" (the beam continues later);
// "[" (a new beam starts at once); "-[" (a beam break, then a new beam).
void readBeamEnd() {
  int column = in.iccount;
  if (!blk.beamOpen) inputError(column, "Forced beam stop with no corresponding start!");
  std::size_t v = markVoice();
  int ip = lastNote();
  notes.fbend[v][static_cast<std::size_t>(notes.fbcount[v])] = notes.vtime[v];
  if (blk.beamFromJ && notes.vtime[v] != blk.barStart) setbit(noteWord(notes.restw, ip + 1), restw::afterJumpBeam);
  blk.beamOpen = false;
  blk.beamFromJ = false;
  char c = nextChar();
  if (c == ' ') return;
  if (c == 'j') {
    setbit(noteWord(notes.restw, ip), restw::beamContinues);
  } else if (c == '[') {
    setbit(noteWord(notes.slurw, ip), slurw::beamRestartNow);
    openForcedBeam(in.iccount);
  } else if (c == '-') {
    if (nextChar() != '[') inputError(in.iccount, "Only sequence allowed here is \"[ \"!");
    if (peekChar() != ' ') inputError(in.iccount + 1, "Only sequence allowed here is \"[ \"!");
    setbit(noteWord(notes.accw, ip), accw::beamBreak);
    setbit(noteWord(notes.accw, ip + 1), accw::beamRestart);
    openForcedBeam(in.iccount);
  } else {
    inputError(in.iccount, "\"]\" must be followed by blank, \"j\", \"-\", or \"[\"!");
  }
  if (nextChar() != ' ') inputError(in.iccount, "This character must be a blank!");
}

}  // namespace input
