#include "tex/pass_checkpoint.h"

#include <array>

#include "barclefs.h"
#include "barmarks.h"
#include "barwriter.h"
#include "beamstate.h"
#include "blockstate.h"
#include "dynamics.h"
#include "figures.h"
#include "hairpins.h"
#include "inputline.h"
#include "linestore.h"
#include "literals.h"
#include "macros.h"
#include "midiinput.h"
#include "notestore.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "secondpass.h"
#include "setup.h"
#include "slurtables.h"
#include "slurwriter.h"
#include "tex/note_helpers.h"
#include "texout.h"

namespace tex {

// The note store's own fields that outlive a block: the readers' relative
// pitches and transposition, and which staves have had a second voice.
struct NoteStorePassFields {
  decltype(NoteStore::lastlev) lastlev;
  decltype(NoteStore::lastlevs) lastlevs;
  decltype(NoteStore::secondVoiceSeen) secondVoiceSeen;
  decltype(NoteStore::levelTranspose) levelTranspose;
};

// Of the texts, a trial keeps only the output line being built (its length
// decides where later lines break) and the flags; the lists it fills are
// for the final assembly, which a trial never reaches.
struct TexOutTrialFields {
  bool readmodPending;
  bool needPoi;
  bool needBbm;
  std::string outbuf;
};

struct PassState {
  int inext;
  int ioff;
  InputLine in;
  MacroTable macros;
  Setup setup;
  BlockState blk;
  NoteStorePassFields notes;
  SlurTables slurs;
  SlurWriter slurwr;
  DynamicsList dyns;
  FigureList figs;
  LiteralList literals;
  ScoreCommands cmds;
  ScoreLayout score;
  SecondPass sp;
  BeamWriterState beams;
  HairpinState hairpins;
  BarWriter barwr;
  BarMarks barmarks;
  BarClefs barclefs;
  MidiInput midiin;
  int lastOctave;
  char lastStemDir;
  TexOutTrialFields texout;
};

PassCheckpoint takeCheckpoint() {
  auto s = std::make_shared<PassState>(PassState{
      linestore.inext, linestore.ioff, in, macros, setup, blk,
      NoteStorePassFields{notes.lastlev, notes.lastlevs, notes.secondVoiceSeen, notes.levelTranspose}, slurs, slurwr,
      dyns, figs, literals, cmds, score, sp, beams, hairpins, barwr, barmarks, barclefs, midiin, lastOctave, lastStemDir,
      TexOutTrialFields{texout.readmodPending, texout.needPoi, texout.needBbm, texout.outbuf}});
  return PassCheckpoint{s};
}

void restoreCheckpoint(const PassCheckpoint& c) {
  const PassState& s = *c.state;
  linestore.inext = s.inext;
  linestore.ioff = s.ioff;
  in = s.in;
  macros = s.macros;
  setup = s.setup;
  blk = s.blk;
  notes.lastlev = s.notes.lastlev;
  notes.lastlevs = s.notes.lastlevs;
  notes.secondVoiceSeen = s.notes.secondVoiceSeen;
  notes.levelTranspose = s.notes.levelTranspose;
  slurs = s.slurs;
  slurwr = s.slurwr;
  dyns = s.dyns;
  figs = s.figs;
  literals = s.literals;
  cmds = s.cmds;
  score = s.score;
  sp = s.sp;
  beams = s.beams;
  hairpins = s.hairpins;
  barwr = s.barwr;
  barmarks = s.barmarks;
  barclefs = s.barclefs;
  midiin = s.midiin;
  lastOctave = s.lastOctave;
  lastStemDir = s.lastStemDir;
  resetTexOutPass();
  texout.readmodPending = s.texout.readmodPending;
  texout.needPoi = s.texout.needPoi;
  texout.needBbm = s.texout.needBbm;
  texout.outbuf = s.texout.outbuf;
}

}  // namespace tex
