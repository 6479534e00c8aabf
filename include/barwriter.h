// The bar writer's own state while it writes one bar: per voice which
// extra-space requests it has written and the voice's whole-bar rest; for
// the bar the extra-space requests themselves, the room a clef change takes
// before its note, and what the bar asks of its system (handed to the
// driver when the bar is written).  Everything here lives for one bar.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "barassembly.h"
#include "capacities.h"
#include "notestore.h"

// An extra space a note needs in front of it, asked for with an "\ask" mark
// in every voice that reaches its time.
struct BarAsk {
  double time;   // ticks from the bar start
  double space;  // points the note needs, or a user shift in points
  double room;   // spacing units it already has (0 for a user shift)
};

// At most one request per time, so never more than the bar has events.
constexpr int maxBarAsks = maxBarEvents;

// Width the bar takes from its system beyond the planned spacing: an extra
// space asked for, or a repeat sign or double bar inside the bar.
struct WidthRequest {
  double points;  // fixed width added, points
  double room;    // spacing units of room it already had (taken back from the elastic width; negative adds)
};

// An "\ask" mark written in the bar; its value is known when its system closes.
struct AskRequest {
  double space;  // points
  double room;   // spacing units already there
};

// What writing the bar asks of its system, for the driver to add to the
// system's totals in the order it arose.
struct BarRequests {
  std::vector<WidthRequest> widths;  // in writing order
  std::vector<AskRequest> asks;      // the "\ask" marks, in writing order
};

struct BarWriter {
  // Per voice [ivx].
  PerVoice<int> nextAsk;        // next entry of ask[] not yet written in this voice
  PerVoice<std::string> restText;  // the voice's whole-bar rest, written at the next bar line
  PerVoice<bool> restFermata;   // that rest carries a fermata

  // The bar's extra-space requests [1..nask], in time order, one per time.
  int nask;
  std::array<BarAsk, maxBarAsks + 1> ask;

  std::array<double, limits::maxStaves + 1> clefSpace;  // clefSpace[iv]: points a clef sign is moved left, 0 none
  // graceSpace[k]: points grace group k of the block stands left of its note (space pass), or
  // left of the bar end for a "W" group written after the bar's last section.
  std::array<double, limits::maxGraceGroups + 1> graceSpace;
  // Grace notes after a voice's last note that do not fit before the bar line [ivx]:
  PerVoice<double> afterGraceWidth;  // points they need, 0 when they fit or there are none
  PerVoice<double> afterGraceRoom;   // spacing units they have up to the bar line
  double repeatTime;     // time of a mid-bar repeat of voice 1 in the bar, ticks; -1 when none
  double keyChangeTime;  // time of a mid-bar key change of voice 1, ticks; -1 when none
  // Beams of each voice [ivx] as the bar's passes walk them.
  PerVoice<int> spaceBeam;     // space pass: the voice's beam group it is at (1-based)
  PerVoice<bool> spaceInBeam;  // space pass: inside that group
  PerVoice<int> curBeam;       // writing pass: the voice's beam group it is at (1-based)
  PerVoice<bool> inBeam;       // writing pass: a drawn beam of the voice is open
  BarRequests requests;        // what the bar has asked of its system so far
};

extern BarWriter barwr;

// Per bar: nothing asked, no rests kept, no clef room, no repeat or key change seen.
void resetBarWriterBar();
