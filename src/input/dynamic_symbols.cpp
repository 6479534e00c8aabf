// Dynamics "D": marks, text dynamics and hairpins, with their offsets,
// kept in the dynamics list of the block.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "blockstate.h"
#include "base/diagnostics.h"
#include "dynamics.h"
#include "base/bit_fields.h"
#include "input/lexer.h"
#include "input/mark_symbols.h"
#include "input/note_store.h"
#include "input/numbers.h"
#include "input/symbol_cursor.h"
#include "inputline.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "slurtables.h"

DynamicsList dyns;

void resetDynamicsBlock() {
  dyns.ndyn = 0;
  dyns.dynw.fill(0);
  dyns.dynw2.fill(0);
  dyns.ntext = 0;
  dyns.textKey.fill(0);
  dyns.text.fill(std::string());
}

void resetDynamicsPass() {
  resetDynamicsBlock();
  dyns.crescOpen.fill(false);
  dyns.decrescOpen.fill(false);
}

namespace input {

using base::setbit;
using base::setbits;

// The marks in code order, 1 to 12.
static constexpr std::array<std::string_view, 12> markNames = {"pppp", "ppp", "pp", "p",   "mp",  "mf",
                                                               "f",    "fp",  "sfz", "ff", "fff", "ffff"};

static int markCode(std::string_view mark) {
  for (std::size_t k = 0; k < markNames.size(); ++k)
    if (markNames[k] == mark) return static_cast<int>(k) + 1;
  return -1;
}

// The code of a hairpin symbol, from the hairpins open in the voice.  A
// symbol of the kind that is open closes it, otherwise it opens one; a
// symbol of the other kind while one is open stops the run.  Ordinary
// slurs: 13 any start, 14 end of "<", 15 end of ">"; postscript slurs: 13
// start of "<", 14 start of ">", 15 any end.
static int hairpinCode(char kind) {
  std::size_t v = markVoice();
  bool& mine = kind == '<' ? dyns.crescOpen[v] : dyns.decrescOpen[v];
  bool other = kind == '<' ? dyns.decrescOpen[v] : dyns.crescOpen[v];
  if (other) {
    base::msgout("");
    base::msgout("Started one kind of hairpin while other is on");
    base::errstop();
  }
  bool ordinary = slurs.ordinarySlurs;
  if (!mine) {
    mine = true;
    return ordinary || kind == '<' ? 13 : 14;
  }
  mine = false;
  if (!ordinary) return 15;
  return kind == '<' ? 14 : 15;
}

// A text dynamic: the characters between double quotes on this line, of
// which 24 are kept.  Called on the opening quote; leaves iccount on the
// closing one.
static std::string readDynamicText() {
  int open = in.iccount;
  std::string text;
  for (;;) {
    if (in.iccount >= limits::lineLength) inputError(open, "Dynamic text must be terminated with double quote!");
    char c = nextChar();
    if (c == '"') break;
    if (static_cast<int>(text.size()) < limits::dynamicTextLength) text += c;
  }
  text.resize(static_cast<std::size_t>(limits::dynamicTextLength), ' ');
  return text;
}

struct DynOffsets {
  bool vGiven = false;
  int v = 0;          // levels
  bool hGiven = false;
  int h = 0;          // tenths of a note-head width
};

// After the mark or text: a blank, or a signed integer vertical offset
// (at most 63 either way), then a blank or a signed decimal horizontal
// offset (at most 25.5 either way), then a blank.
static DynOffsets readDynamicOffsets(char c) {
  DynOffsets o;
  if (c == ' ') return o;
  if (c != '+' && c != '-') inputError(in.iccount, "Expected \"+\", \"-\", or blank here!");
  int sign = signOf(c);
  if (!isDigit(peekChar())) inputError(in.iccount + 1, "Expected integer here for vertical offset!");
  nextChar();
  int vcol = in.iccount;
  double v = sign * readBodyNumber(c);
  if (!(std::fabs(v) < 63.5)) inputError(vcol, "Vertical offset for dynamic mark must be (-63,63)!");
  o.v = checkedInt(v, -63, 63, vcol);
  o.vGiven = true;
  if (c == ' ') return o;
  if (c != '+' && c != '-') inputError(in.iccount, "Expected \"+\", \"-\", or blank here!");
  sign = signOf(c);
  if (!startsNumber(peekChar())) inputError(in.iccount + 1, "Expected number here for horizontal offset!");
  nextChar();
  int hcol = in.iccount;
  double h = sign * readBodyNumber(c);
  if (std::fabs(h) > 25.5) inputError(hcol, "Horizontal offset for dynamic mark must be (-25.5,25.5)!");
  o.h = checkedInt(h * 10.0, -255, 255, hcol);
  o.hGiven = true;
  if (c != ' ') inputError(in.iccount, "There should be a blank here!");
  return o;
}

// "D" and a mark of 1 to 4 characters up to the first sign or blank, or
// "D" and a text in double quotes, then the offsets.  The last note read
// gets restw::dynamic and ornw::marked, and the list one entry.  ")" is not
// taken as a mark: it has no code of its own.
void readDynamic() {
  int column = in.iccount;
  int ip = lastNote();
  if (ip == 0) inputError(column, "Dynamic must follow a note in the same voice!");
  int code = dynText;
  std::string text;
  char c = nextChar();
  if (c == '"') {
    text = readDynamicText();
    c = nextChar();
  } else {
    std::string mark;
    while (c != ' ' && c != '+' && c != '-') {
      if (mark.size() == 4) inputError(in.iccount, "Wrong length for dynamic mark!");
      mark += c;
      c = nextChar();
    }
    if (mark.empty()) inputError(in.iccount, "Wrong length for dynamic mark!");
    if (mark == "<" || mark == ">") {
      code = run.pass == 2 ? hairpinCode(mark[0]) : dynHairpinStart;
    } else {
      code = markCode(mark);
      if (code < 0) inputError(column + 1, "Illegal dynamic mark!");
    }
  }
  DynOffsets o = readDynamicOffsets(c);

  setbit(noteWord(notes.restw, ip), restw::dynamic);
  setbit(noteWord(notes.ornw, ip), ornw::marked);
  int k = newDynamic(column);
  std::uint32_t& w = dyns.dynw[static_cast<std::size_t>(k)];
  std::uint32_t& w2 = dyns.dynw2[static_cast<std::size_t>(k)];
  w = w2 = 0;
  setbits(w, dynw::voice, blk.ivx);
  setbits(w, dynw::note, ip);
  setbits(w, dynw::code, code);
  if (o.vGiven) {
    setbit(w, dynw::vGiven);
    setbits(w, dynw::vOffset, o.v + 64);
  }
  if (o.hGiven) {
    setbit(w2, dynw2::hGiven);
    setbits(w2, dynw2::hOffset, o.h + 256);
  }
  if (code == dynText) {
    int t = newDynamicText(column);
    dyns.textKey[static_cast<std::size_t>(t)] = ip * 16 + blk.ivx;
    dyns.text[static_cast<std::size_t>(t)] = text;
  }
}

}  // namespace input
