#include "tex/second_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "bar/bar_assembly.h"
#include "bar/bar_writer.h"
#include "bar/figured_bass.h"
#include "bar/tie_continuation.h"
#include "barclefs.h"
#include "bardisplay.h"
#include "base/index.h"
#include "beamstate.h"
#include "blockstate.h"
#include "figures.h"
#include "hairpins.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/bit_fields.h"
#include "input/block_reader.h"
#include "input/clefs.h"
#include "input/score_commands.h"
#include "input/setup_reader.h"
#include "inputline.h"
#include "layout/bar_display.h"
#include "layout/spacing.h"
#include "layout/system_fill.h"
#include "layoutrecords.h"
#include "linestore.h"
#include "macros.h"
#include "midi/midi_score.h"
#include "notestore.h"
#include "notewords.h"
#include "runstate.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "secondpass.h"
#include "setup.h"
#include "slurtables.h"
#include "slurwriter.h"
#include "tex/assemble.h"
#include "tex/breaks.h"
#include "tex/instrument_names.h"
#include "tex/preamble.h"
#include "tex/tex_output.h"
#include "tex/titles.h"
#include "texout.h"

SecondPass sp;

void resetSecondPassSystem() {
  sp.fixedSum = 0.0;
  sp.roomSum = 0.0;
  sp.sysAsk.clear();
  sp.pendingHard.clear();
}

void resetSecondPassPass() {
  sp.ibarcnt = 0;
  sp.ibaroff = 0;
  sp.isyst = 0;
  sp.ipage = 1;
  sp.sysOnPage = 0;
  sp.nextSystemBar = 1;
  sp.fracindent = 0.0;
  sp.ptsPerUnit = 0.0;
  sp.slopeFactor = 0.0;
  sp.eonk = 0.0;
  sp.spacemul = 1.0;
  resetSecondPassSystem();
  sp.sysfill.fill(0.0);
  sp.barEndFlag = false;
  sp.endRoom.fill(0.0);
  sp.lastEvdur.fill(0.0);
  sp.afterGraceWidth = 0.0;
  sp.afterGraceRoom = 0.0;
  sp.grpstep = 0.0;
  sp.grpsqz = 1.0;
  sp.endSymbol = 'E';
  sp.key = 0;
  sp.meterNum = 0;
  sp.meterDen = 0;
  sp.clefs.clear();
  sp.rbase = 3;
  sp.tiePending = false;
  sp.voltaOpen = false;
  sp.nvolta = 0;
  sp.largeInForce = false;
  sp.largeAllowed = true;
  sp.afterMultibar = false;
  sp.mbrestOffset = 0.0;
  sp.beats = BeatGrouping{1, 1};
}

namespace tex {

using base::at;

// The first note of staff iv's first voice in bar k of the block.
static int firstNoteOfBar(int ivx, int k) { return notes.barend[at(ivx)][at(k - 1)] + 1; }

// Space of a step of t ticks in the current system, in spacing units.
static double squeezedSpace(double t) { return t > 0 ? bar::squeezedSpace(t, sp.eonk, sp.spacemul) : 0.0; }

static void deriveBeatGrouping() {
  sp.beats = bar::beatGrouping(setup.mtrnum, setup.mtrden);
}

// Closing a system: the elemskip it really got is what its line leaves for
// its elastic width once the extra fixed width its bars asked for is taken
// off and the room that width already had is taken back (layout::systemElemskip),
// and its "\ask" values and hard spaces become final with it.
static void closeSystem() {
  const SystemRecord& s = records.system[at(sp.isyst)];
  layout::SystemLine line{records.linewidth * (1.0 - sp.fracindent), setup.musicsize, records.barspace, s.nbars,
                          s.fixed, s.elastic, sp.fixedSum, -sp.roomSum};
  double fill = layout::systemElemskip(line);
  // Extra space asked for inside the bars can take more than the line has:
  // the system then keeps a tenth of its planned elemskip and runs long,
  // rather than getting a negative one that TeX would turn into garbage.
  if (!(fill > 0.1 * s.elemskip)) {
    if (run.texon && !run.optimize) {
      std::string text = "System " + std::to_string(sp.isyst) + " is too full; its notes will stand closer than planned.";
      base::msgout("WARNING: " + text);
      base::editorReport(0, 0, "warning", text);
    }
    fill = 0.1 * s.elemskip;
  }
  sp.sysfill[at(sp.isyst)] = fill;
  for (const AskRequest& a : sp.sysAsk) {
    double v = a.space / fill - std::fabs(a.room);
    if (a.room > 0 && v < 0) v = 0;
    texout.askValues.push_back(v);
  }
  for (const HardSpace& h : sp.pendingHard) texout.hardspaces.push_back(std::max(h.width - fill * h.room, 0.0));
  resetSecondPassSystem();
}


// The level at which the open upward slur of the top staff's last voice
// ends, when its closing mark has been read already; 0 otherwise.
static int topSlurEndLevel() {
  int top = setup.nv;
  int second = notes.nvmx[at(top)] == 2 ? 1 : 0;
  for (int k = 1; k <= slurs.nslur; ++k) {
    std::uint32_t tag = slurs.slurtag[at(k)];
    if (base::testbit(tag, slurtag::opens) || base::getbits(tag, slurtag::staff) != top ||
        base::getbits(tag, slurtag::voiceInStaff) != second || base::getbits(tag, slurtag::id) != slurwr.topslurid)
      continue;
    return base::getbits(slurs.slurpos[at(k)], slurpos::level);
  }
  return 0;
}

// System start, from the second system on: the break macros with the change
// forms the bar needs, then the system's own numbers.
static void startSystem(int k) {
  int ip1 = firstNoteOfBar(1, k);
  // Ties still open end with the old system (postscript slurs with "l").
  sp.tiePending = false;
  if (bar::tiesCrossBreak()) bar::continueTies(sp.tiePending);
  if (sp.isyst > 0) closeSystem();
  ++sp.isyst;
  bar::startFigureSystem(sp.isyst);
  const SystemRecord& s = records.system[at(sp.isyst)];
  sp.fracindent = sp.isyst == 1 ? setup.fracindent : s.fracindent;
  sp.eonk = s.eonk;
  sp.spacemul = s.spacemul;
  sp.slopeFactor = setup.musicsize * s.elastic * 2.98156 / records.linewidth;

  if (sp.isyst > 1) {
    bool newPage = sp.sysOnPage == 0;
    int newKey = sp.key;
    bool keyChange = input::keyChangeAt(ip1, newKey);
    // The bar number goes up over an upward slur of the top staff that runs
    // through the break (the slur writer keeps topslurlevel), and back after.
    int raise = 0;
    if (slurwr.topslurlevel >= 1) {
      if (needsTopSlurLookup(sp.ibarcnt - sp.ibaroff, slurwr.topslurlevel, std::abs(sp.key)))
        slurwr.topslurlevel = std::max(slurwr.topslurlevel, topSlurEndLevel());
      raise = writeBarNumberRaise(slurwr.topslurlevel, input::clefMiddleLevel(input::clefNumberOf(sp.clefs.back())), sp.rbase);
    }
    bool movementWritten = false;
    if (cmds.movement.pending) {
      int code = movementEndCode(base::testbit(notes.slurw[1][at(ip1)], slurw::doubleBar), base::testbit(notes.slurw[1][at(ip1)], slurw::rightRepeat),
                                 sp.endSymbol);
      writeMovementBreak(cmds.movement, code, sp.meterNum, sp.meterDen, keyChange, newKey, records.linewidth);
      movementWritten = true;
      if (keyChange) keyChange = false;  // the movement break wrote the new key
    }
    bool meterChange = cmds.meterChanged && k == 1;
    SystemChange c{newPage, keyChange, newKey, meterChange, sp.meterNum, sp.meterDen, movementWritten};
    PageChange pc{records.page[at(sp.ipage > 1 ? sp.ipage - 1 : 1)].sysgap, sp.largeInForce,
                  records.page[at(sp.ipage)].staffdist, sp.largeAllowed};
    sp.largeInForce = writeSystemBreak(c, pc);
    if (raise >= 1) writeRaiseReset(sp.rbase);
    if (movementWritten && cmds.movement.continueBars) writeLine("\\startbarno1");
    cmds.movement.pending = false;
    sp.key = newKey;
  }
  // The first bar of the next system, and the page count.
  sp.nextSystemBar = sp.isyst < records.nsyst ? records.system[at(sp.isyst + 1)].firstBar : limits::maxBars + 2;
  ++sp.sysOnPage;
  if (sp.sysOnPage == records.page[at(sp.ipage)].nsystp) {
    sp.sysOnPage = 0;
    ++sp.ipage;
  }
  slurwr.topslurlevel = 0;
  // The ties ended above start again in the new system.
  if (sp.tiePending) bar::continueTies(sp.tiePending);
}

// Staff iv's first voice changes its clef at the first note of bar k.
static bool clefChangesAt(int iv, int k) {
  return notes.nn[at(iv)] >= firstNoteOfBar(iv, k) && base::testbit(notes.slurw[at(iv)][at(firstNoteOfBar(iv, k))], slurw::clefChange);
}

// Clef changes at the start of bar k: on each changing staff the new clef
// sign in a note section of its own, then the staff's instrument gets its
// new clef line.  The entry mark and the change marks are used up.
static void writeClefChanges(int k) {
  base::clearbit(notes.slurw[1][at(firstNoteOfBar(1, k))], slurw::clefEntry);
  for (int iv = 1; iv <= setup.nv; ++iv) {
    if (!clefChangesAt(iv, k)) continue;
    std::uint32_t& w = notes.slurw[at(iv)][at(firstNoteOfBar(iv, k))];
    if (!cmds.movement.pending) writeLine("\\znotes" + setup.sepsymq.substr(0, at(iv - 1)) + clefsign(w) + "\\en%");
    sp.clefs[at(iv - 1)] = input::clefLetterOf(base::getbits(w, slurw::clefNumber));
    base::clearbit(w, slurw::clefChange);
    wsclef(iv, sp.clefs);
  }
  writeLine("\\zubnewclefs");
}

// The text of volta n of the piece, up to its first blank.
static std::string voltaText(int n) {
  return n >= 1 && n <= cmds.nvolta ? cmds.voltaText[at(n)] : std::string();
}


// What the bar writer asked of the system, added to its totals in the
// order it arose, so that the sums come out as the requests were made.
static void takeBarRequests(const BarRequests& r) {
  for (const WidthRequest& w : r.widths) {
    sp.fixedSum += w.points;
    sp.roomSum += w.room;
  }
  sp.sysAsk.insert(sp.sysAsk.end(), r.asks.begin(), r.asks.end());
}

// The bar's music: the clefs in force at its start and the changes inside
// it, its event list, spacing groups and beams, then its text; what its
// writing asked of the system goes into the system's totals.
static void assembleAndWriteBar(int k) {
  std::array<int, limits::maxStaves + 1> start{};
  for (int iv = 1; iv <= setup.nv; ++iv) start[at(iv)] = input::clefMiddleLevel(input::clefNumberOf(sp.clefs[at(iv - 1)]));
  resetBarClefsBar(start);
  bar::noteClefChanges(k);
  bool pickup = blk.block == 1 && k == 1 && setup.lenbar0 > 0;
  BarFrame frame{k, sp.ibarcnt - sp.ibaroff, pickup ? setup.lenbar0 : setup.lenbar, setup.lenbar,
                 blk.block == 1 ? setup.lenbar0 : 0, sp.beats, sp.eonk, sp.spacemul};
  bar::assemble(frame);

  bar::BarWriteFrame write{0, 0.0};
  if (blk.mrest > 0 && k == blk.mrestBar) {
    write.multibarBars = blk.mrest;
    write.multibarOffset = sp.mbrestOffset;
  }
  takeBarRequests(bar::makeabar(write));
}

// The bar-line marks of voice 1's first note of the bar.
static BarLineMarks barLineMarks(int ip1) {
  std::uint32_t w = notes.slurw[1][at(ip1)];
  BarLineMarks m{};
  m.heavyDouble = base::testbit(w, slurw::heavyDoubleBar);
  m.lineEnd = base::testbit(notes.ornw[1][at(ip1)], ornw::lineEnd);
  m.doubleBar = base::testbit(w, slurw::doubleBar);
  m.leftRepeat = base::testbit(w, slurw::leftRepeat);
  m.rightRepeat = base::testbit(w, slurw::rightRepeat);
  return m;
}

// Where bar k of the block stands: its first note in voice 1, whether it
// starts a system (and a page), whether it is a multibar rest, and the key
// and meter changes at its bar line.
struct BarStart {
  int ip1;           // voice 1's first note of the bar
  bool newSystem;    // the bar starts a system
  bool newPage;      // ... and that system starts a page (from the second system on)
  bool multibar;     // the bar is a multibar rest
  int oldKey;        // key in force before the bar
  int newKey;        // key in force from the bar on
  bool keyChange;    // a key change at a bar line inside a system
  bool keyAtStart;   // a key change at the bar line that starts a system
  bool meterChange;  // a meter change at a bar line inside a system
  int shown;         // the bar's number as printed
};

// Counting the bar: its number is written and shown, and a multibar rest
// moves the display offset on by the bars it stands for.
static BarStart countBar(int k) {
  BarStart b{};
  b.ip1 = firstNoteOfBar(1, k);
  ++sp.ibarcnt;
  b.newSystem = sp.ibarcnt == sp.nextSystemBar;
  b.newPage = b.newSystem && sp.isyst > 0 && sp.sysOnPage == 0;
  int shown = sp.ibarcnt - sp.ibaroff;
  b.shown = shown;
  writeBarCount(shown);

  b.multibar = blk.mrest > 0 && k == blk.mrestBar;
  if (b.multibar) {
    if (!run.optimize) layout::showMultibarRest(shown, shown + blk.mrest - 1);
    sp.ibaroff -= blk.mrest - 1;
  } else if (!run.optimize) {
    layout::showBar(shown);
  }

  b.oldKey = sp.key;
  b.newKey = sp.key;
  b.keyChange = !b.newSystem && input::keyChangeAt(b.ip1, b.newKey);
  b.keyAtStart = b.newSystem && input::keyChangeAt(b.ip1, b.newKey);
  b.meterChange = !b.newSystem && cmds.meterChanged && k == 1 && sp.ibarcnt > 1;
  return b;
}

// Room at the bar line for the last notes of the previous bar (a hard
// space, settled when the system closes) and the clef changes at the bar
// start.  After a multibar rest, a clef change there needs room in the
// rest's text instead.
static void writeRoomAtBarLine(int k, const BarStart& b) {
  bool clefMark = base::testbit(notes.slurw[1][at(b.ip1)], slurw::clefEntry);
  if (sp.afterMultibar && clefMark) writeAfterMultibarRest(setup.musicsize);
  bool followsMultibar = sp.afterMultibar;
  sp.afterMultibar = b.multibar;
  if (!sp.barEndFlag && !clefMark) return;

  double hw = records.headwidth;
  double need = 0;
  for (int iv = 1; iv <= setup.nv; ++iv)
    for (int kv = 1; kv <= notes.nvmx[at(iv)]; ++kv)
      need = std::max(need, hw * (0.3 + sp.endRoom[at(notes.ivmx[at(iv)][at(kv)])]));
  if (clefMark)
    for (int iv = 1; iv <= setup.nv; ++iv)
      if (clefChangesAt(iv, k) && std::fabs(sp.lastEvdur[at(iv)] - sp.grpstep) < 0.001) need += 2.3 * hw;
  double room = sp.ptsPerUnit * squeezedSpace(sp.grpstep * sp.grpsqz) - hw;
  if (!followsMultibar && !cmds.movement.pending && (need > room || sp.afterGraceWidth > 0)) {
    writeLine(std::string(hardspaceMark));
    HardSpace h{};
    if (need - room <= sp.afterGraceWidth - sp.afterGraceRoom * sp.ptsPerUnit) {
      h = {hw + sp.afterGraceWidth, sp.afterGraceRoom};
    } else {
      h = {hw + need, squeezedSpace(sp.grpstep * sp.grpsqz)};
    }
    sp.pendingHard.push_back(h);
    sp.fixedSum += h.width;
    sp.roomSum += h.room;
  }
  if (clefMark) writeClefChanges(k);
}

// The bar line: its kind from voice 1's first note, with the bar symbol
// that ended the previous block on the block's first bar; the voltas that
// end and start at it; inside a system the "\bar" itself, unless a change
// form draws its own.
static BarLineMarks writeBarLineAndVoltas(int k, const BarStart& b) {
  BarLineMarks marks = barLineMarks(b.ip1);
  if (k == 1 && !cmds.movement.pending) {
    addEndSymbol(sp.endSymbol, marks);
    sp.endSymbol = 'E';
  }
  sp.fixedSum += writeBarLine(marks, b.newSystem, cmds.movement.pending, records.headwidth, sp.endSymbol);

  std::uint32_t w = notes.slurw[1][at(b.ip1)];
  if (base::testbit(w, slurw::voltaEnd) && sp.voltaOpen) {
    writeVoltaEnd(base::testbit(w, slurw::voltaClosed));
    sp.voltaOpen = false;
  }
  if (base::testbit(w, slurw::voltaStart)) {
    ++sp.nvolta;
    writeVoltaStart(voltaText(sp.nvolta));
    sp.voltaOpen = true;
  }
  if (!b.newSystem && sp.ibarcnt > 1 && !b.keyChange && !b.meterChange) writeLine("\\bar");
  return marks;
}

// A system start (break macros, the system's numbers), the meter's beat
// grouping, the room a multibar rest leaves for what stands at its start,
// the change forms of a key or meter change inside a system, a left repeat
// at a system start, and the "Ae" marks around a page's systems.
static void writeStartsAndChanges(int k, const BarStart& b, const BarLineMarks& marks) {
  if (b.newSystem) startSystem(k);
  if (k == 1 && cmds.meterChanged) deriveBeatGrouping();
  sp.mbrestOffset = 0;
  if (b.multibar) {
    BreakKind where = !b.newSystem ? BreakKind::InsideSystem : b.newPage ? BreakKind::PageStart : BreakKind::SystemStart;
    sp.mbrestOffset = multibarRestOffset(where, sp.ibarcnt == 1 && !marks.leftRepeat, b.keyChange || b.keyAtStart,
                                         cmds.meterChanged && k == 1, sp.meterDen != 0, b.oldKey, b.newKey,
                                         setup.musicsize);
  }
  if (b.keyChange || b.meterChange) {
    writeBarChange(b.keyChange, b.newKey, b.meterChange, sp.meterNum, sp.meterDen);
    sp.key = b.newKey;
    // The new key stands in the bar line's room and takes half of it again
    // after it: the bar line's room shrinks by half.
    if (b.keyChange && !b.meterChange) sp.roomSum += 0.5 * records.barspace;
  }
  // MusiXTeX draws a left repeat at a system start after the room that
  // follows the clefs and key, and gives it a bar line's room again after
  // it: the system pays for the sign and for that room.
  if (b.newSystem && marks.leftRepeat) {
    writeSystemStartLeftRepeat();
    sp.fixedSum += 1.32 * records.headwidth;
    sp.roomSum -= records.barspace;
  }
  if (b.newSystem && cmds.eqMarks) {
    int onPage = sp.sysOnPage == 0 ? records.page[at(sp.ipage - 1)].nsystp : sp.sysOnPage;
    int pageSystems = sp.sysOnPage == 0 ? onPage : records.page[at(sp.ipage)].nsystp;
    writeEqMark(onPage == 1, onPage + 1 == pageSystems);
  }
}

// A user shift after the last note of a voice leaves its space after the
// bar; the system gets the width back.
static void writeShiftAfterBar(int k) {
  double shift = 0;
  for (int iv = 1; iv <= setup.nv; ++iv)
    for (int kv = 1; kv <= notes.nvmx[at(iv)]; ++kv) {
      int ivx = notes.ivmx[at(iv)][at(kv)];
      int last = notes.barend[at(ivx)][at(k)];
      if (last < 1 || !base::testbit(notes.restw[at(ivx)][at(last)], restw::shiftAfter)) continue;
      for (int i = 1; i <= notes.nsingle[at(ivx)]; ++i)
        if (std::fabs(notes.singleTime[at(ivx)][at(i)] - barasm.barEnd) < 0.001)
          shift = std::max(shift, notes.singleShift[at(ivx)][at(i)]);
    }
  if (shift > 0) {
    writeUserShiftSpace(shift);
    sp.fixedSum -= shift;
  }
}

// One bar of the block, step by step in the order its text stands.
static void writeBar(int k) {
  // The figures of the bar just written leave the list.
  if (k > 1) bar::alignFiguresToBar(blk.block == 1 && k == 2 && setup.lenbar0 > 0 ? setup.lenbar0 : setup.lenbar);
  BarStart b = countBar(k);
  writeRoomAtBarLine(k, b);
  if (b.newSystem) sp.ptsPerUnit = records.system[at(sp.isyst + 1)].elemskip;
  BarLineMarks marks = writeBarLineAndVoltas(k, b);
  bool pageStart = b.newSystem && (sp.isyst == 0 || sp.sysOnPage == 0);
  int page = sp.ipage;
  writeStartsAndChanges(k, b, marks);
  // Page numbers count from the page where the block of their "P" starts.
  if (k == 1) writePageNumbers();
  // A title block or a header waiting for its page stands above the page's first bar.
  if (pageStart && titlesOrHeaderPending())
    writetitles(TitleFrame{records.page[at(page)].sysgap, setup.nv, setup.sepsymq, sp.largeInForce});
  assembleAndWriteBar(k);
  bool pickup = blk.block == 1 && k == 1 && setup.lenbar0 > 0;
  midi::takeBar(midi::MidiBar{pickup ? setup.lenbar0 : setup.lenbar, b.multibar ? blk.mrest : 0, b.shown, pickup});
  writeShiftAfterBar(k);
}

static BlockHook blockHook = nullptr;

void setBlockHook(BlockHook hook) { blockHook = hook; }

// Reads the next block into the note store; false at the end of the input.
static bool readNextBlock() {
  midi::beforeBlock();
  if (input::readBlock() != input::BlockResult::Block) return false;
  midi::takeBlock();
  if (cmds.meterChanged) {
    sp.meterNum = setup.mtrnump;
    sp.meterDen = setup.mtrdenp;
  }
  sp.largeAllowed = cmds.largeFormAllowed;
  return true;
}

// The bar symbol after voice 1's last note belongs to the next block's first bar line.
static void endBlock() { sp.endSymbol = cmds.blockEndSymbol; }

// Where a trial that writes systems one after another stands in the block
// in the note store: the next bar to write, 0 when a block is to be read.
static int trialNextBar = 0;

// Where the pass stands in the systems and pages just before bar ib, when
// the systems are those of the records: the systems started, the page and
// the current system's numbers, as the system starts before ib left them.
void placeBeforeBar(int ib) {
  int isyst = 0;
  while (isyst < records.nsyst && records.system[at(isyst + 1)].firstBar < ib) ++isyst;
  sp.isyst = isyst;
  sp.nextSystemBar = isyst < records.nsyst ? records.system[at(isyst + 1)].firstBar : limits::maxBars + 2;
  sp.ipage = 1;
  sp.sysOnPage = isyst;
  while (sp.ipage <= records.npages && sp.sysOnPage >= records.page[at(sp.ipage)].nsystp) {
    sp.sysOnPage -= records.page[at(sp.ipage)].nsystp;
    ++sp.ipage;
  }
  resetSecondPassSystem();
  trialNextBar = 0;
  if (isyst == 0) {
    sp.fracindent = 0.0;
    sp.ptsPerUnit = 0.0;
    return;
  }
  const SystemRecord& s = records.system[at(isyst)];
  sp.fracindent = isyst == 1 ? setup.fracindent : s.fracindent;
  sp.eonk = s.eonk;
  sp.spacemul = s.spacemul;
  sp.slopeFactor = setup.musicsize * s.elastic * 2.98156 / records.linewidth;
  sp.ptsPerUnit = s.elemskip;
}

// The bar that starts the next system closes this one, and is written
// whole: the next call goes on after it.
double writeUntilSystemCloses(int isys) {
  for (;;) {
    if (trialNextBar == 0) {
      if (!readNextBlock()) break;
      trialNextBar = 1;
    }
    while (trialNextBar <= blk.barsInBlock) {
      writeBar(trialNextBar++);
      if (sp.isyst > isys) return sp.sysfill[at(isys)];
    }
    endBlock();
    trialNextBar = 0;
  }
  if (sp.isyst == isys) closeSystem();
  return sp.sysfill[at(isys)];
}

void secondPass(bool final) {
  if (!run.optimize) {
    base::consoleRaw("");
    base::consoleOut("Starting second ZUB pass");
    base::consoleRaw("");
    base::logRaw("Starting second ZUB pass");
  }
  ++run.ncalls;
  run.pass = 2;
  run.texon = final;
  input::resetReadersPass();
  resetTexOutPass();
  resetScoreCommandsPass();
  resetSecondPassPass();
  resetBarDisplayPass();
  resetBeamWriterPass();
  resetSlurWriterPass();
  resetHairpinsPass();

  input::readSetup();
  // What the first pass learnt of the whole score that the preamble needs.
  bool psSlurs = score.postscript;
  int titleFlags = score.titleFlags;
  resetScoreLayoutPass();
  startScoreLayoutAfterSetup(setup.nv, setup.isig);
  sp.key = records.key1;
  sp.meterNum = setup.mtrnump;
  sp.meterDen = setup.mtrdenp;
  sp.clefs = setup.clefq;
  sp.rbase = barNumberBase(records.key1, setup.clefq.back());
  deriveBeatGrouping();

  PreambleValues frame{};
  frame.jobname = run.jobname;
  frame.linewidth = records.linewidth;
  frame.pageheight = records.pageheight;
  frame.musicsize = setup.musicsize;
  frame.key = records.key1;
  frame.meterNum = setup.mtrnump;
  frame.meterDen = setup.mtrdenp;
  frame.fracindent = setup.fracindent;
  frame.barspace = records.barspace;
  frame.staffdist = records.page[1].staffdist;
  frame.titleBlock = titleFlags != 0;
  frame.psSlurs = psSlurs;
  sp.largeInForce = preamble(frame);
  if (run.texon) warnWideNames(frame.linewidth, static_cast<double>(std::lround(frame.linewidth * frame.fracindent)));
  // Figures: "\fixdrop" chooses each system's drop below the lowest staff.
  figs.figFlag = records.figbass == 1;
  bar::startFigureDrops(setup.musicsize);
  midi::startPass(records.key1);
  // The pickup is bar 0.
  if (setup.lenbar0 > 0) writeLine("\\advance\\barno by -1");
  sp.ibaroff = setup.lenbar0 > 0 ? 1 : 0;

  int block = 0;
  for (;;) {
    if (blockHook) blockHook(++block);
    if (!readNextBlock()) break;
    for (int k = 1; k <= blk.barsInBlock; ++k) writeBar(k);
    endBlock();
  }

  // A right repeat that ends the piece is wider than the final double bar
  // the last system has room for.
  if (sp.isyst > 0 && sp.endSymbol == 'r') sp.fixedSum += 1.32 * records.headwidth - 4.5;
  if (sp.isyst > 0) closeSystem();
  if (!final) return;
  int lastPage = sp.sysOnPage == 0 ? sp.ipage - 1 : sp.ipage;
  bar::endFigureDrops(sp.isyst);
  writeEndOfPiece(sp.voltaOpen, sp.endSymbol, records.page[at(std::max(lastPage, 1))].sysgap, sp.largeInForce);
  assemble(setup.pathq, run.jobname);
  if (!run.optimize) {
    std::string name = setup.pathq + run.jobname + ".tex";
    for (auto out : {base::consoleRaw, base::logRaw}) {
      out("");
      out(" Writing " + name);
      out(" Done with second ZUB pass.  Now run TeX");
    }
  }
}

}  // namespace tex
