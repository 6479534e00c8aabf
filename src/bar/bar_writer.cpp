#include "bar/bar_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "bar/accidentals.h"
#include "bar/bar_assembly.h"
#include "bar/beam_groups.h"
#include "bar/chords.h"
#include "bar/figured_bass.h"
#include "bar/grace_notes.h"
#include "bar/ornaments.h"
#include "barmarks.h"
#include "barassembly.h"
#include "barclefs.h"
#include "barwriter.h"
#include "base/index.h"
#include "base/note_queries.h"
#include "beamstate.h"
#include "figures.h"
#include "base/diagnostics.h"
#include "base/fixed_format.h"
#include "base/bit_fields.h"
#include "input/clefs.h"
#include "input/score_commands.h"
#include "layoutrecords.h"
#include "literals.h"
#include "marks/beam_writer.h"
#include "marks/dynamics_writer.h"
#include "marks/single_notes.h"
#include "marks/slur_writer.h"
#include "notestore.h"
#include "notewords.h"
#include "scorecommands.h"
#include "scorelayout.h"
#include "secondpass.h"
#include "setup.h"
#include "tex/note_helpers.h"
#include "tex/preamble.h"
#include "tex/tex_output.h"

BarWriter barwr;

void resetBarWriterBar() {
  barwr.nextAsk.fill(1);
  for (std::string& text : barwr.restText) text.clear();
  barwr.restFermata.fill(false);
  barwr.nask = 0;
  barwr.ask.fill(BarAsk{0.0, 0.0, 0.0});
  barwr.clefSpace.fill(0.0);
  barwr.graceSpace.fill(0.0);
  barwr.afterGraceWidth.fill(0.0);
  barwr.afterGraceRoom.fill(0.0);
  barwr.repeatTime = -1.0;
  barwr.keyChangeTime = -1.0;
  barwr.spaceBeam.fill(1);
  barwr.spaceInBeam.fill(false);
  barwr.curBeam.fill(1);
  barwr.inBeam.fill(false);
  barwr.requests.widths.clear();
  barwr.requests.asks.clear();
}

namespace bar {

using base::getbits;
using base::testbit;

constexpr double tol = 0.001;  // every comparison of times allows this much

using base::at;
using base::eventOf;
using base::findChord;

using base::beamw;
using base::accw;
using base::slurw;
using base::restw;
using base::ornw;
static int notedur(int ivx, int ip) { return notes.notedur[at(ivx)][at(ip)]; }
static bool isRest(int ivx, int ip) { return testbit(restw(ivx, ip), restw::rest); }
static bool isChord(int ivx, int ip) { return testbit(beamw(ivx, ip), beamw::chordMain); }

static int firstOf(int ivx) { return barasm.firstNote[at(ivx)]; }
static int lastOf(int ivx) { return barasm.lastNote[at(ivx)]; }
static int eventNote(int j) { return barasm.evnote[at(j)]; }
static int eventVoice(int j) { return barasm.evvoice[at(j)]; }

// The staff of a voice in this bar.  A voice on no staff means the voice
// tables and the bar's events disagree.
static int staffOfVoice(int ivx) {
  int iv = ivx >= 1 && ivx <= limits::maxVoices ? barasm.staffOf[at(ivx)] : 0;
  if (iv >= 1) return iv;
  base::msgout("Trouble finding iv!, ivx,nvmx,ivmx:");
  std::string values = std::to_string(ivx);
  for (int k = 1; k <= setup.nv; ++k)
    values += " " + std::to_string(notes.nvmx[at(k)]) + " " + std::to_string(notes.ivmx[at(k)][1]) + " " +
              std::to_string(notes.ivmx[at(k)][2]);
  base::internalError(values);
}

static double timeOf(int ivx, int ip) { return barasm.evtime[at(eventOf(ivx, ip))]; }
static double evdurOf(int ivx, int ip) { return barasm.evdur[at(eventOf(ivx, ip))]; }
static int middleAt(int ivx, int ip) { return tex::ncmid(staffOfVoice(ivx), timeOf(ivx, ip)); }

static char stemOf(int ivx, int ip) {
  int iv = staffOfVoice(ivx);
  return tex::noteStemDir(notes.nolev[at(ivx)][at(ip)], middleAt(ivx, ip), slurw(ivx, ip), notes.nvmx[at(iv)], ivx,
                          setup.nv);
}

// Whether a note lies in one of the voice's beams of the bar.  Such a note
// has no flag to make room for.  (Until beams are drawn its flag is drawn,
// but the room is what the beamed note will need.)
static bool inBeam(int ivx, int ip) {
  for (int b = 1; b <= barasm.nbeam[at(ivx)]; ++b)
    if (ip >= barasm.beamfirst[at(ivx)][at(b)] && ip <= barasm.beamlast[at(ivx)][at(b)]) return true;
  return false;
}

// A rest of a full bar is centred in its bar at the next bar line, unless it
// is blank, not to be centred ("o"), or stands in a pickup bar.
static bool isWholeBarRest(int ivx, int ip) {
  if (!isRest(ivx, ip) || testbit(slurw(ivx, ip), slurw::blankRest) || testbit(restw(ivx, ip), restw::restNotCentred)) return false;
  if (notedur(ivx, ip) != barasm.frame.fullBar) return false;
  return !(barasm.frame.barInBlock == 1 && barasm.frame.lenbar0 > 0);
}

using tex::separatorBefore;

// Space of a step of t ticks in the bar's system, without a squeeze.
static double stepSpace(double t) { return squeezedSpace(t, barasm.frame.eonk, barasm.frame.spacemul); }

std::string sectionSpace(double v) { return fmt::fixedReal(v, 4, 2); }

// One request per time.  A request at the time of the last one replaces it
// only when it is larger; the replaced values stay in the system's totals.
void addask(double time, double space, double room) {
  if (barwr.nask > 0) {
    BarAsk& last = barwr.ask[at(barwr.nask)];
    if (std::fabs(last.time - time) < tol) {
      if (last.space >= space) return;
      last = BarAsk{time, space, room};
      barwr.requests.widths.push_back(WidthRequest{space, room});
      return;
    }
  }
  if (barwr.nask == maxBarAsks) refuseCapacity("extra-space requests in one bar", maxBarAsks);
  barwr.ask[at(++barwr.nask)] = BarAsk{time, space, room};
  barwr.requests.widths.push_back(WidthRequest{space, room});
}

// Room before a note with grace notes: after a bar line or a repeat sign the
// bar line's room; otherwise the space from the previous note's start, group
// by group back from the note's own, each step at its group's unsqueezed
// space.
double eskb4(int ip, int ivx, int j, int g, double repeatTime) {
  double t = std::round(barasm.evtime[at(j)]);
  if (ip == firstOf(ivx) || (repeatTime >= 0 && std::fabs(t - repeatTime) < tol)) return records.barspace;
  double p = t - notedur(ivx, ip - 1);
  double r = 0.0;
  for (int h = g; h >= 1; --h) {
    double step = barasm.grpstep[at(h)];
    if (p + tol > barasm.grptime[at(h)]) return r + stepSpace(step) * std::round((t - p) / step);
    r += stepSpace(step) * std::round((t - barasm.grptime[at(h)]) / step);
    t = std::round(barasm.grptime[at(h)]);
  }
  base::internalError("Problem in eskb4.  Send files to Dr. Kep");
}

// A single user shift before a note: its points added to the request at
// the note's time (every voice makes room there), counted in the system's
// fixed width.
static void addUserShiftAsk(int ivx, double time) {
  std::size_t v = at(ivx);
  int k = 1;
  while (k <= notes.nsingle[v] && std::fabs(notes.singleTime[v][at(k)] - (time + barasm.barStart)) >= tol) ++k;
  if (k > notes.nsingle[v]) base::internalError("You should note BEEE here in addask!");
  double shift = notes.singleShift[v][at(k)];
  sp.fixedSum += shift;
  if (barwr.nask > 0 && std::fabs(barwr.ask[at(barwr.nask)].time - time) < tol) {
    barwr.ask[at(barwr.nask)].space += shift;
    return;
  }
  if (barwr.nask == maxBarAsks) refuseCapacity("extra-space requests in one bar", maxBarAsks);
  barwr.ask[at(++barwr.nask)] = BarAsk{time, shift, 0.0};
}

// Space pass over group g: for every note that has something in front of it
// (a shifted head, a clef sign, an accidental, grace notes, an arpeggio, or
// the flag, dot or shifted head of the note before it), whether the room the
// spacing gave it is enough; every shortfall becomes a request.
static void spacePass(int g, bool clefGroup) {
  double pts = sp.ptsPerUnit;
  for (int j = barasm.grpfirst[at(g)]; j <= barasm.grplast[at(g)]; ++j) {
    int ivx = eventVoice(j), ip = eventNote(j);
    int iv = staffOfVoice(ivx);
    double w = records.headwidth;
    double a = cmds.accwidth * (testbit(ornw(ivx, ip), ornw::cautionary) ? 1.4 : 1.0);
    double time = barasm.evtime[at(j)];
    bool first = ip == firstOf(ivx);
    int prev = ip - 1;
    std::uint32_t aw = accw(ivx, ip), rw = restw(ivx, ip), ow = ornw(ivx, ip), sw = slurw(ivx, ip);
    bool chord = isChord(ivx, ip);

    // Beams and chords: a chord's stem side is its beam's, and its
    // accidentals' offset comes from placing them (twentieths of a head).
    std::size_t v = at(ivx);
    int sb = barwr.spaceBeam[v];
    if (sb <= barasm.nbeam[v] && ip == barasm.beamfirst[v][at(sb)]) barwr.spaceInBeam[v] = true;
    int co = 0;
    bool Cc = false;
    bool chordArpeggio = false;
    if (chord) {
      char side = barwr.spaceInBeam[v] ? barasm.beamside[v][at(sb)] : stemOf(ivx, ip);
      co = prepareChord(ivx, ip, side, false);
      Cc = getbits(aw, accw::accidental) != 0 && !testbit(aw, accw::accidentalHidden);
      int first = 0, last = 0;
      findChord(ivx, ip, first, last);
      for (int k = first; k <= last; ++k) {
        if (testbit(notes.crdat[at(k)], crdat::hasAccidental) && !testbit(notes.crdat[at(k)], crdat::accidentalHidden)) Cc = true;
        if (testbit(notes.crdat[at(k)], crdat::arpeggio)) chordArpeggio = true;
      }
    }
    if (barwr.spaceInBeam[v] && sb <= barasm.nbeam[v] && ip == barasm.beamlast[v][at(sb)]) {
      ++barwr.spaceBeam[v];
      barwr.spaceInBeam[v] = false;
    }

    bool accidental = !chord && getbits(aw, accw::accidental) != 0 && !testbit(aw, accw::accidentalHidden);
    bool A = accidental || testbit(ow, ornw::leftParen);
    bool R = testbit(ow, ornw::arpeggio) || chordArpeggio;
    bool graceBefore = testbit(sw, slurw::grace) && graceGroupAt(ivx, ip, false) != 0;
    bool graceAfterPrev = !first && (testbit(beamw(ivx, prev), beamw::graceAfter) || testbit(beamw(ivx, prev), beamw::graceAfterW));
    bool G = graceBefore || graceAfterPrev;
    bool K = clefGroup && testbit(sw, slurw::clefChange);
    bool P = false, D = false, E = false;
    if (!first) {
      double d = evdurOf(ivx, prev);
      P = (!isRest(ivx, prev) && d > tol && d < 16 - tol && stemOf(ivx, prev) == 'u' && !inBeam(ivx, prev)) ||
          testbit(ornw(ivx, prev), ornw::rightParen);
      D = tex::isDotted(ivx, prev);
      E = testbit(restw(ivx, prev), restw::headsRight);
    }
    if (ivx == 1) {
      if (testbit(sw, slurw::leftRepeat) || testbit(sw, slurw::rightRepeat)) barwr.repeatTime = time;
      if (testbit(beamw(ivx, ip), beamw::keyChange)) barwr.keyChangeTime = time;
    }
    bool needed = testbit(rw, restw::headsLeft) || testbit(ow, ornw::shiftBefore) || testbit(rw, restw::roomBefore) || E || G || A || K || P || D || R || Cc;
    if (!needed) continue;

    bool atRepeat = barwr.repeatTime >= 0 && std::fabs(time - barwr.repeatTime) < tol;
    bool atKey = barwr.keyChangeTime >= 0 && std::fabs(time - barwr.keyChangeTime) < tol;
    double Q = w;
    double q = 0.0;
    double graceSpace = 0.0;
    int graceGroup = 0;
    if (G) {
      int k = graceBefore ? graceGroupAt(ivx, ip, false) : graceGroupAt(ivx, ip - 1, true);
      if (k == 0) base::internalError("Problem finding grace index in makeabar");
      graceGroup = k;
      int first1 = notes.grfirst[at(k)];
      double s = graceHeads(k, notes.grmult[at(k)] == 0);
      graceSpace = s * w + ((A || Cc) ? a * w : 0.0);
      q = s * w + 0.2 * w + (notes.gracc[at(first1)] != 0 ? 0.5 * w : 0.0);
      Q += q;
    }
    if (K) {
      barwr.clefSpace[at(iv)] = ((A || Cc) ? a * w : 0.0) + (G ? q : 0.0);
      Q += 2.0 * w;
    }
    if (E) Q += 1.0 * w;
    else if (P || D) Q += 0.7 * w;
    if (atRepeat) Q += 0.17 * w;
    if (R) Q += 1.7 * w;
    double need = Q + 0.3 * w;

    // The room is the distance to the previous note, or after a bar line or
    // a repeat sign the bar line's room, or nothing at a key change.
    double room;
    bool fromPrevious = !first && !atRepeat && !atKey;
    if (fromPrevious) room = barasm.xpos[at(ivx)][at(ip)] - barasm.xpos[at(ivx)][at(prev)];
    else room = atKey ? 0.0 : records.barspace;
    if (!fromPrevious) need -= w;
    int local = ip - firstOf(ivx) + 1;
    if (G && !atKey && (local < 3 || notedur(ivx, ip - 2) >= 1)) room = eskb4(ip, ivx, j, g, barwr.repeatTime);

    // How far the accidental stands left of its note.
    double s = 0.0;
    if (chord) {
      s = std::max(testbit(rw, restw::headsLeft) ? w : 0.0, co * 0.05 * w);
    } else if (A) {
      int f = static_cast<int>(getbits(aw, accw::accidentalHShift));
      int u = f > 0 && f < 108 ? 107 - f : 0;
      if (testbit(beamw(ivx, ip), beamw::headLeft)) u = std::max(u, 20);
      s = u * 0.05 * w;
    }
    double total = need + s;
    if (G) barwr.graceSpace[at(graceGroup)] = graceSpace + s;
    if (K) barwr.clefSpace[at(iv)] += s;
    if (!first && testbit(restw(ivx, prev), restw::headsLeft) && !isChord(ivx, prev)) total -= w;

    double t = total + ((A || Cc) ? cmds.accfit * w : 0.0);
    if (t < room * pts) {
      if (accidental) base::setbit(notes.accw[at(ivx)][at(ip)], accw::accidentalFits);
    } else {
      double x = total + ((A || Cc) ? a * w : 0.0);
      if (x > room * pts) addask(time, x, room);
    }
    if (testbit(ow, ornw::shiftBefore)) addUserShiftAsk(ivx, time);
  }
}

// A repeat or double bar inside the bar, at the first note of group g of
// voice 1: its bar line before the section, with the bar number held back
// (the bar line counts a bar), and a key change there.
static void writeMidBarLine(int g) {
  int j = barasm.grpfirst[at(g)];
  if (eventVoice(j) != 1) return;
  int ip = eventNote(j);
  std::uint32_t sw = slurw(1, ip);
  bool left = testbit(sw, slurw::leftRepeat), right = testbit(sw, slurw::rightRepeat), dbl = testbit(sw, slurw::doubleBar);
  if (!left && !right && !dbl && !testbit(sw, slurw::heavyDoubleBar)) return;
  if (!left && !right && !dbl) base::internalError("Unexpected mid-bar repeat command R*");
  double hw = records.headwidth;
  tex::writeLine("\\advance\\barno-1%");
  // The sign's width; the bar line's elastic width comes on top of the system's.
  double sign = 0.0;
  if (left && right) {
    tex::writeLine("\\leftrightrepeat");
    sign = 2.0 * hw;
  } else if (left) {
    tex::writeLine("\\leftrepeat");
    sign = 1.32 * hw;
  } else if (right) {
    tex::writeLine("\\rightrepeat");
    sign = 1.32 * hw;
  } else {
    // The double bar is drawn as wide as at a bar line; counted as nothing
    // it ran its system past the line.
    tex::writeLine("\\doublebar");
    sign = 0.47 * hw;
  }
  barwr.requests.widths.push_back(WidthRequest{sign, -records.barspace});
  int key = sp.key;
  if (input::keyChangeAt(ip, key)) {
    tex::writeLine("\\generalsignature{" + std::string(key < 0 ? "-" : "") + std::to_string(std::abs(key)) + "}%");
    tex::writeLine("\\zchangecontext\\addspace{-.5\\afterruleskip}%");
    sp.key = key;
    // After the double bar's room the new key takes half of it again.
    barwr.requests.widths.push_back(WidthRequest{0.0, -0.5 * records.barspace});
  }
}

// A clef change at a note inside the bar (slurw::clefChange; the driver has
// already taken those at the bar start) holds from the note's time on.  The
// entries of a staff stay in time order, whichever voice changes the clef.
void noteClefChanges(int barInBlock) {
  for (int iv = 1; iv <= setup.nv; ++iv) {
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      int first = barInBlock == 1 ? 1 : notes.barend[at(ivx)][at(barInBlock - 1)] + 1;
      int last = notes.barend[at(ivx)][at(barInBlock)];
      double time = 0.0;
      for (int ip = first; ip <= last; time += notedur(ivx, ip), ++ip) {
        std::uint32_t sw = notes.slurw[at(ivx)][at(ip)];  // the bar is not assembled yet
        if (!testbit(sw, slurw::clefChange)) continue;
        int& c = barclefs.count[at(iv)];
        if (c == limits::maxClefChangesPerBar) {
          base::msgout("Too many clef changes in one bar of staff " + std::to_string(iv) + " (limit is " +
                         std::to_string(limits::maxClefChangesPerBar - 1) + ")!");
          base::errstop();
        }
        int e = ++c;
        auto& times = barclefs.time[at(iv)];
        auto& levels = barclefs.level[at(iv)];
        for (; e > 2 && times[at(e - 1)] > time; --e) {
          times[at(e)] = times[at(e - 1)];
          levels[at(e)] = levels[at(e - 1)];
        }
        times[at(e)] = time;
        levels[at(e)] = input::clefMiddleLevel(getbits(sw, slurw::clefNumber));
      }
    }
  }
}

// A group that opens with a clef change: each changing staff's instrument
// gets its new clef line, then the new clefs count as shown (the signs are
// written at their notes).
static void writeGroupClefs(int g) {
  for (int j = barasm.grpfirst[at(g)]; j <= barasm.grplast[at(g)]; ++j) {
    int ivx = eventVoice(j), ip = eventNote(j);
    std::uint32_t sw = slurw(ivx, ip);
    if (!testbit(sw, slurw::clefChange)) continue;
    int iv = staffOfVoice(ivx);
    sp.clefs[at(iv - 1)] = input::clefLetterOf(getbits(sw, slurw::clefNumber));
    tex::wsclef(iv, sp.clefs);
  }
  tex::writeLine("\\zubnewclefs");
}

// A shift in points as "\off" writes it: F4.1 from 9.95 on, else F3.1.
static std::string offPoints(double x) { return fmt::fixedReal(x, x >= 9.95 ? 4 : 3, 1); }

// The extra-space marks a voice owes up to time t: each request of this
// group is written as an "\ask" mark and registered for its system; a request of an
// earlier group is passed over (its section has already taken the room).
static void writeAsks(int ivx, int g, double t) {
  int& k = barwr.nextAsk[at(ivx)];
  for (; k <= barwr.nask && barwr.ask[at(k)].time - tol < t; ++k) {
    const BarAsk& a = barwr.ask[at(k)];
    if (a.time > barasm.grptime[at(g)] - tol) {
      tex::addstr(tex::askMark);
      barwr.requests.asks.push_back(AskRequest{a.space, a.space > 0 ? a.room : -a.room});
    }
  }
}

// The literal TeX the score puts before note ip of voice ivx: a long one
// (71 characters or more) on a line of its own, a shorter one in the line.
static void writeLiteral(int ivx, int ip) {
  for (int i = 1; i <= literals.count; ++i) {
    const LiteralEntry& e = literals.entry[at(i)];
    if (e.ivx != ivx || e.ip != ip) continue;
    if (e.text.size() >= 71) {
      tex::flushOutbuf();
      tex::writeLine(e.text + "%");
    } else {
      tex::addstr(e.text);
    }
    return;
  }
  base::internalError("Problem finding index for literal string");
}

// A shortened stem (the "S" option): MusiXTeX's stem length for this note,
// back to the normal length at the note after one.
static void writeStemLength(int ivx, int ip) {
  std::uint32_t aw = accw(ivx, ip);
  if (testbit(aw, accw::stemShrink)) {
    int k = getbits(aw, accw::stemShrinkIndex);
    tex::addstr("\\stemlength{" + fmt::fixedReal(4.66 - (k + 1) * 0.5 * 0.667, 4, 2) + "}");
  } else if (ip > 1 && testbit(accw(ivx, ip - 1), accw::stemShrink)) {
    tex::addstr("\\stemlength{4.66}");
  }
}

// The ornaments of a note, with the place of its stem.  On a dotted note
// ")" is the parenthesis after the dot, which the note macro draws.
static void writeNoteOrnaments(int ivx, int ip, std::uint32_t ow, int middle) {
  std::uint32_t orn = ow & base::maskOf(ornw::ornaments) & ~base::maskOf(ornw::segno);
  if (tex::isDotted(ivx, ip)) orn &= ~base::maskOf(ornw::rightParen);
  if (orn == 0) return;
  const MarkedNote& m = barmarks.note;
  int level = notes.nolev[at(ivx)][at(ip)];
  bool chord = isChord(ivx, ip);
  OrnamentPlace p{ivx,   ip,    level, middle, m.side, m.duration, isRest(ivx, ip),
                  chord && level == notes.chordbot[at(ivx)][at(ip)], chord && level == notes.chordtop[at(ivx)][at(ip)],
                  chord, 0,     m.floor};
  tex::addstr(ornamentText((ow & ~base::maskOf(ornw::ornaments)) | orn, p));
}

// A dot the score moves ("d" and numbers; the shifts are the voice's list in
// note order), and on a two-voice staff with "Ad" the dot of the first
// (lower) voice's dotted note on a line, moved from the space above the
// line, where the other voice's notes and dots stand, to the space below.
static void writeMovedDot(int ivx, int ip, int middle) {
  std::size_t v = at(ivx);
  double x = 0.0, y = 0.0;
  bool shifted = testbit(restw(ivx, ip), restw::dotShift);
  if (shifted) {
    int k = 0;
    for (int i = 1; i <= ip; ++i)
      if (testbit(restw(ivx, i), restw::dotShift)) ++k;
    if (k > notes.ndotmv[v]) base::internalError("Problem finding dot shift");
    x = notes.dotxshift[v][at(k)];
    y = notes.dotyshift[v][at(k)];
  }
  int iv = staffOfVoice(ivx);
  bool moved = cmds.dotsMoved && notes.nvmx[at(iv)] == 2 && ivx <= setup.nv && tex::isDotted(ivx, ip) &&
               (notes.nolev[v][at(ip)] - middle) % 2 == 0;
  if (moved) y -= 2.0;
  if (shifted || moved) tex::addstr(dotText(x, y, testbit(slurw(ivx, ip), slurw::doubleDot) ? 1 : 0));
}

// Grace notes after a voice's last note in the bar: the room up to the bar
// line (the steps of the groups from the note on, less a note head) against
// their width and half a head.  When they do not fit, their need is left
// for the next bar line and a "W" group becomes an "A" group, set right
// after its note; a "W" group that fits is set at the end of the bar.
static void graceBeforeBarLine(int g, int j) {
  int ivx = eventVoice(j), ip = eventNote(j);
  int k = graceGroupAt(ivx, ip, true);
  if (k == 0) base::internalError("Problem finding grace index at \"do 77\"");
  double units = 0.0;
  double barLength = barasm.barEnd - barasm.barStart;
  for (int h = g; h <= barasm.ngrp; ++h) {
    double start = std::max(barasm.evtime[at(j)], barasm.grptime[at(h)]);
    double end = h < barasm.ngrp ? barasm.grptime[at(h + 1)] : barLength;
    units += groupSpace(h) * std::round(end - start) / barasm.grpstep[at(h)];
  }
  double hw = records.headwidth;
  double room = units * sp.ptsPerUnit - hw;
  double heads = graceHeads(k, false);
  double width = heads * hw + 0.5 * hw;
  barwr.graceSpace[at(k)] = (heads + 0.2) * hw;
  if (room >= width) return;
  barwr.afterGraceWidth[at(ivx)] = width;
  barwr.afterGraceRoom[at(ivx)] = units;
  std::uint32_t& bw = notes.beamw[at(ivx)][at(ip)];
  if (testbit(bw, beamw::graceAfterW)) {
    base::clearbit(bw, beamw::graceAfterW);
    base::setbit(bw, beamw::graceAfter);
  }
}

// The notes of voice ivx in group g, in time order, with "\sk" on every
// step at which the voice has nothing.  The octave of pitch letters starts
// afresh, as MusiXTeX's does, with every staff and voice of a section.
// Around each note, in this order: fill, a user shift before it, its
// extra-space marks, a figure, a clef sign, literal TeX, an arpeggio, a
// beam start, a chord's stems, slurs and grace notes, an ornament slur,
// dynamics and chord notes, MIDI, a caesura, ornaments, the accidental,
// shifted dots, the stem length, the note itself, a user shift after it,
// grace notes after it; after the group, the figures still due before its
// end.  A rest's dynamics come before its beam start, which may write the
// rest itself.
static void writeVoice(int g, int ivx, bool clefGroup) {
  int iv = staffOfVoice(ivx);
  double step = barasm.grpstep[at(g)];
  double t = barasm.grptime[at(g)];
  tex::lastOctave = 0;
  for (int j = barasm.grpfirst[at(g)]; j <= barasm.grplast[at(g)]; ++j) {
    if (eventVoice(j) != ivx) continue;
    int ip = eventNote(j);
    std::uint32_t sw = slurw(ivx, ip);
    while (t + tol < barasm.evtime[at(j)]) {
      figuresBefore(t, step);
      tex::addstr("\\sk");
      t += step;
    }
    figuresBefore(t, step);
    std::uint32_t rw = restw(ivx, ip);
    if (testbit(rw, restw::userShiftS) || testbit(rw, restw::groupShiftStart)) tex::addstr(userShiftText(false, ivx, ip));
    writeAsks(ivx, g, t);
    figureAtNote(t);
    if (clefGroup && testbit(sw, slurw::clefChange)) {
      double off = barwr.clefSpace[at(iv)];
      if (off > 0) tex::addstr("\\off{-" + offPoints(off) + "pt}");
      tex::addstr(tex::clefsign(sw));
      if (off > 0) tex::addstr("\\off{" + offPoints(off) + "pt}");
    }
    if (testbit(sw, slurw::literalTex)) writeLiteral(ivx, ip);
    int middle = tex::ncmid(iv, barasm.evtime[at(j)]);
    int voices = notes.nvmx[at(iv)];
    std::size_t v = at(ivx);
    std::uint32_t aw = accw(ivx, ip), bw = beamw(ivx, ip);
    if (testbit(ornw(ivx, ip), ornw::arpeggio)) {
      std::string arp = arpeggioText(barasm.evtime[at(j)], iv, notes.nolev[v][at(ip)], middle);
      if (!arp.empty()) tex::addstr(arp);
    }
    // The dynamics of a rest hang from the staff, whatever beam it starts.
    bool dynamic = testbit(restw(ivx, ip), restw::dynamic);
    if (dynamic && isRest(ivx, ip)) marks::putdyn(ivx, ip, middle, 0);

    // A beam starts (or starts again after a break) at this note; a leading
    // rest of the group is all the start writes for its note.
    int ib = barwr.curBeam[v];
    bool justStarted = false;
    if (ib <= barasm.nbeam[v] && (ip == barasm.beamfirst[v][at(ib)] || testbit(aw, accw::beamRestart))) {
      if (testbit(restw(ivx, ip), restw::beamJumpStart)) {
        marks::pickUpJumpedBeam(ivx);
        barwr.inBeam[v] = true;
      } else {
        double sqz = barasm.grpsqz[at(g)];
        marks::BracketSpacing spacing{sqz, stepSpace(barasm.grpstep[at(g)] / sqz), g};
        std::string start = marks::writeBeamStart(ivx, ip, ib, spacing);
        if (testbit(bw, beamw::headLeft)) start = "\\loff{" + start + "}";
        else if (testbit(bw, beamw::headRight)) start = "\\roff{" + start + "}";
        tex::addstr(start);
        if (beams.beamState[v] == 1 || beams.beamState[v] == 2) {
          t += step;
          continue;
        }
        barwr.inBeam[v] = true;
        justStarted = true;
      }
    }
    bool chord = isChord(ivx, ip);
    char side = barwr.inBeam[v] ? barasm.beamside[v][at(ib)] : stemOf(ivx, ip);
    barmarks.note = MarkedNote{ivx, ip, side, barwr.inBeam[v], writtenDuration(ivx, ip), middle, 0};
    if (chord) prepareChord(ivx, ip, side, true);
    // Slurs and ties after the chord's stem pass, before its notes; the
    // level the writer returns is what ornaments above the note must clear.
    if (testbit(sw, slurw::slurMark)) {
      char beamSide = barwr.inBeam[v] ? barasm.beamside[v][at(ib)] : 'u';
      barmarks.note.floor = marks::writeSlurs(marks::SlurNote{ivx, ip, iv, middle, barwr.inBeam[v], beamSide, barasm.evdur[at(j)]});
    }
    if (!isRest(ivx, ip)) marks::passUnderHairpin(ivx, ip, middle, barwr.inBeam[v] ? ib : 0);
    if (dynamic && !isRest(ivx, ip)) marks::putdyn(ivx, ip, middle, barwr.inBeam[v] ? ib : 0);
    if (chord) {
      writeChordNotes(ivx, ip, writtenDuration(ivx, ip), middle);
      aw = accw(ivx, ip);
    }
    // Grace notes before the note: its own group, or a "W" group after the
    // note before it; then a slur to a group after it starts here.
    if (ip != firstOf(ivx) && testbit(beamw(ivx, ip - 1), beamw::graceAfterW)) dograce(ivx, ip - 1, true, middle, false);
    if (testbit(sw, slurw::grace) && graceGroupAt(ivx, ip, false) != 0) {
      int group = dograce(ivx, ip, false, middle, false);
      if (notes.grslur[at(group)]) graceSlurEnd(ivx, ip, group, side, barasm.evdur[at(j)], middle);
    }
    if (testbit(ornw(ivx, ip), ornw::graceSlurred)) graceSlurStart(ivx, ip, side, middle);

    // A fermata on a whole-bar rest goes with the rest to the next bar line.
    std::uint32_t ow = ornw(ivx, ip);
    bool wholeBar = isWholeBarRest(ivx, ip);
    if (wholeBar && (testbit(ow, ornw::fermata) || testbit(ow, ornw::fermataBelow))) {
      barwr.restFermata[at(ivx)] = true;
      ow &= ~(base::maskOf(ornw::fermata) | base::maskOf(ornw::fermataBelow));
    }
    if (testbit(ow, ornw::caesura)) tex::addstr(putbc(ivx, ip));
    writeNoteOrnaments(ivx, ip, ow, middle);

    // The note's accidental, with its shifts; a head shifted left takes it along.
    if (getbits(aw, accw::accidental) != 0 && !testbit(aw, accw::accidentalHidden)) {
      int field = getbits(aw, accw::accidentalHShift);
      int h = field != 0 ? field - 107 : 0;
      if (testbit(bw, beamw::headLeft) && !chord) h -= 20;
      tex::addstr(accidentalText(h, getbits(aw, accw::accidentalVShift), aw, notes.nolev[v][at(ip)], middle, testbit(ow, ornw::cautionary)));
    }
    writeMovedDot(ivx, ip, middle);
    writeStemLength(ivx, ip);

    std::string text;
    if (barwr.inBeam[v]) {
      if (ip == barasm.beamlast[v][at(ib)] || testbit(aw, accw::beamBreak)) {
        text = marks::beamend(ivx, ip, ib);
        if (!testbit(aw, accw::beamBreak)) {
          marks::endBeamGroup(ivx);
          ++barwr.curBeam[v];
          barwr.inBeam[v] = false;
        }
      } else if (justStarted) {
        text = marks::beamn1(ivx, ip, ib);
      } else {
        text = marks::writeBeamMiddle(ivx, ip, ib);
      }
    } else if (wholeBar) {
      barasm.wholerest[at(ivx)] = true;
      barwr.restText[at(ivx)] = marks::writenote(ivx, ip, middle, voices, setup.nv);
      t += barasm.frame.fullBar;
      continue;
    } else {
      text = marks::writenote(ivx, ip, middle, voices, setup.nv);
      if (ivx == 1 && !isRest(ivx, ip)) lowerFiguresForNote(ip, middle, stemOf(ivx, ip));
    }
    if (!text.empty()) {
      if (testbit(bw, beamw::headLeft)) text = "\\loff{" + text + "}";
      else if (testbit(bw, beamw::headRight)) text = "\\roff{" + text + "}";
      tex::addstr(text);
    }
    if (testbit(rw, restw::userShiftS) || testbit(rw, restw::groupShiftEnd)) tex::addstr(userShiftText(true, ivx, ip));
    if (ip == lastOf(ivx) && (testbit(bw, beamw::graceAfter) || testbit(bw, beamw::graceAfterW))) graceBeforeBarLine(g, j);
    if (testbit(beamw(ivx, ip), beamw::graceAfter)) dograce(ivx, ip, true, middle, false);
    t += step;
  }
  figuresAfterGroup(barasm.evtime[at(barasm.grplast[at(g)])] + step, t, step);
}

// Room after a voice's last note before the bar line, in note-head widths:
// a head shifted right needs a whole head, a dot 0.7, the flag of an up
// stem half a head; the largest of them counts.
static double roomAfterLastNote(int ivx, int ip) {
  if (isWholeBarRest(ivx, ip)) return 0.0;
  double r = 0.0;
  if (testbit(restw(ivx, ip), restw::headsRight)) r = 1.0;
  if (tex::isDotted(ivx, ip)) r = std::max(r, 0.7);
  if (!isRest(ivx, ip) && notedur(ivx, ip) < 16 && stemOf(ivx, ip) == 'u' && !inBeam(ivx, ip))
    r = std::max(r, 0.5);
  return r;
}

// What the next bar line needs: per voice the room after its note in the
// bar's last group (0 for a voice whose last note starts earlier, far from
// the bar line), and the spacing of the bar's last note and group.
static void leaveForNextBar() {
  sp.endRoom.fill(0.0);
  sp.afterGraceWidth = 0.0;
  sp.afterGraceRoom = 0.0;
  int last = barasm.ngrp;
  for (int iv = 1; iv <= setup.nv; ++iv) {
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      int ip = lastOf(ivx);
      if (ip < firstOf(ivx)) continue;
      int j = eventOf(ivx, ip);
      if (last >= 1 && j >= barasm.grpfirst[at(last)]) sp.endRoom[at(ivx)] = roomAfterLastNote(ivx, ip);
      if (sp.endRoom[at(ivx)] > 0) sp.barEndFlag = true;
      sp.lastEvdur[at(ivx)] = barasm.evdur[at(j)];
      if (barwr.afterGraceWidth[at(ivx)] > 0) {
        sp.barEndFlag = true;
        sp.afterGraceWidth = barwr.afterGraceWidth[at(ivx)];
        sp.afterGraceRoom = barwr.afterGraceRoom[at(ivx)];
      }
    }
  }
  if (last >= 1) {
    sp.grpstep = barasm.grpstep[at(last)];
    sp.grpsqz = barasm.grpsqz[at(last)];
  }
}

// "W" grace groups after the last notes of the bar, in a section of no
// width of their own at the bar's end.
static void writeGraceAtBarEnd() {
  bool any = false;
  for (int ivx = 1; ivx <= limits::maxVoices; ++ivx) {
    int ip = lastOf(ivx);
    if (barasm.staffOf[at(ivx)] >= 1 && ip >= firstOf(ivx) && testbit(beamw(ivx, ip), beamw::graceAfterW)) any = true;
  }
  if (!any) return;
  tex::flushOutbuf();
  tex::addstr("\\znotes");
  for (int iv = 1; iv <= setup.nv; ++iv) {
    if (iv > 1) tex::addstr(separatorBefore(iv));
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      int ip = lastOf(ivx);
      if (k == 2) tex::addstr("\\nextvoice");
      if (ip >= firstOf(ivx) && testbit(beamw(ivx, ip), beamw::graceAfterW))
        dograce(ivx, ip, true, middleAt(ivx, ip), true);
    }
  }
  tex::addstr("\\en");
  tex::flushOutbuf();
}

// The segno over every staff at the start of a group whose first note in
// voice 1 carries it, as high as the score put it.
static void writeSegno(int g) {
  int j = barasm.grpfirst[at(g)];
  if (eventVoice(j) != 1 || !testbit(ornw(1, eventNote(j)), ornw::segno)) return;
  int h = notes.segnoHeight;
  std::string sign = "\\segnoo" + (h >= 0 && h <= 9 ? std::to_string(h) : "{" + std::to_string(h) + "}") + "9";
  std::string line = "\\znotes" + sign;
  for (int iv = 2; iv <= setup.nv; ++iv) line += separatorBefore(iv) + sign;
  tex::flushOutbuf();
  tex::writeLine(line + "\\en");
}

// The offset of a rest from its normal place, in levels (0 when none given).
static int restOffset(int ivx, int ip) {
  int level = notes.nolev[at(ivx)][at(ip)];
  return level > 50 ? level - 100 : 0;
}

// A multibar rest: one centred rest with its count on every staff at the
// next bar line, and the bar numbers moved on by the bars it stands for.
static void writeMultibarRest(const BarWriteFrame& f) {
  tex::flushOutbuf();
  tex::addstr("\\def\\atnextbar{\\znotes");
  std::string room = f.multibarOffset > 0 ? "{" + fmt::fixedReal(f.multibarOffset, 4, 1) + "}" : std::string("0");
  for (int iv = 1; iv <= setup.nv; ++iv) {
    if (iv > 1) tex::addstr(separatorBefore(iv));
    int height = restOffset(iv, firstOf(iv));
    tex::addstr("\\mbrest" + fmt::texInt(f.multibarBars) + fmt::texInt(height) + room);
  }
  tex::addstr("\\en}");
  tex::flushOutbuf();
  if (f.multibarBars >= 2) tex::writeLine("\\advance\\barno" + fmt::plainInt(f.multibarBars - 1) + "%");
}

// A lifted whole rest is centred by its centring form ("\liftpausc").
static std::string centredRest(std::string text) {
  bool lifted = text.size() >= 11 && (text.compare(1, 9, "liftpause") == 0 || text.compare(1, 9, "liftPAuse") == 0);
  if (lifted && text[10] != 'p') text[9] = 'c';
  return text;
}

// Whole-bar rests: centred in the bar at the next bar line, one
// "\centerbar" per staff that has them.
static void writeWholeBarRests() {
  int lastStaff = 0;
  for (int iv = 1; iv <= setup.nv; ++iv)
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k)
      if (barasm.wholerest[at(notes.ivmx[at(iv)][at(k)])]) lastStaff = iv;
  if (lastStaff == 0) return;
  tex::flushOutbuf();
  tex::addstr("\\def\\atnextbar{\\znotes");
  for (int iv = 1; iv <= lastStaff; ++iv) {
    if (iv > 1) tex::addstr(separatorBefore(iv));
    std::string rests;
    for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
      int ivx = notes.ivmx[at(iv)][at(k)];
      if (!barasm.wholerest[at(ivx)]) continue;
      if (barwr.restFermata[at(ivx)]) rests += "\\fermataup7";
      rests += centredRest(barwr.restText[at(ivx)]);
    }
    if (!rests.empty()) tex::addstr("\\centerbar{" + rests + "}");
  }
  tex::addstr("\\en}");
  tex::flushOutbuf();
}

// The bar's sections, group by group: the segno and clef lines that open
// a group, its "\pnotes" with the space per step, its extra-space
// requests, a bar line inside the bar, then staff after staff and voice
// after voice; after the last group what the next bar line must set.
BarRequests makeabar(const BarWriteFrame& f) {
  resetBarWriterBar();
  resetBeamWriterBar();
  resetBarMarksBar();
  barmarks.staffDistance = 2.0 * (sp.largeInForce ? 10.0 : records.page[at(std::max(sp.ipage, 1))].staffdist);
  tex::lastOctave = 0;
  figs.nextfig = 1;
  for (int g = 1; g <= barasm.ngrp; ++g) {
    sp.barEndFlag = false;
    writeSegno(g);
    int j1 = barasm.grpfirst[at(g)];
    bool clefGroup = testbit(slurw(eventVoice(j1), eventNote(j1)), slurw::clefEntry);
    if (clefGroup) writeGroupClefs(g);
    tex::flushOutbuf();
    tex::addstr("\\pnotes{" + sectionSpace(groupSpace(g)) + "}");
    spacePass(g, clefGroup);
    if (g > 1) writeMidBarLine(g);
    for (int iv = 1; iv <= setup.nv; ++iv) {
      for (int k = 1; k <= notes.nvmx[at(iv)]; ++k) {
        int ivx = notes.ivmx[at(iv)][at(k)];
        if (k == 2) tex::addstr("\\nextvoice");
        else if (iv > 1) tex::addstr(separatorBefore(iv));
        startFigureVoice(ivx);
        writeVoice(g, ivx, clefGroup);
      }
    }
    tex::addstr("\\en");
    tex::flushOutbuf();
  }
  leaveForNextBar();
  writeGraceAtBarEnd();
  if (f.multibarBars > 0) writeMultibarRest(f);
  else writeWholeBarRests();
  return barwr.requests;
}

}  // namespace bar
