// The state of the beam writers: what each voice's open beam looks like
// (its fitted height and slope, its xtuplets and restarts), the scratch of
// the beam fit, a beam that jumps from one voice to another, and the levels
// on the beam side that the ornament and dynamics writers read back.
// Voices (ivx) and notes (ip) are 1-based as in the note store; levels are
// staff positions (middle C 29); x values are in the bar's spacing units.
#pragma once

#include <array>

#include "capacities.h"
#include "notestore.h"

// A beam group lies within one bar of one voice, so no list of the fit can
// hold more entries than a voice has notes.
constexpr int maxBeamNotes = maxNotesPerVoice;

struct BeamWriterState {
  // Per voice [ivx], kept from call to call.
  PerVoice<int> beamState;    // 0 normal; 1 the group's first note is a rest; 2 that rest is written and
                              // the beam starts at the next note; 4 a one-note xtuplet waits for beamend
  PerVoice<bool> beamOn;      // a drawn beam is open
  PerVoice<int> beamHeight;   // level given as the pitch argument of the beam-start macro
  PerVoice<int> beamSlope;    // slope argument of the beam-start macro, -9..9 after the fit's clamp
  PerVoice<bool> tupletOn;    // an xtuplet of the voice is open
  PerVoice<bool> endFlip;     // the group's last note lies on the far side of the beam line (kneed beam)
  PerVoice<int> tupletIndex;  // xtuplet of the current group now being written, 0 before the first
  PerVoice<int> tupletCount;  // xtuplets the fit found in the current group
  PerVoiceList<int, maxBeamNotes> tupletNotes;      // [ivx][k]: notes of xtuplet k of the group
  PerVoiceList<int, maxBeamNotes> tupletNumber;     // [ivx][k]: number to print: its notes + one per accw::xtupletDouble
  PerVoiceList<double, maxBeamNotes> tupletOffset;  // [ivx][k]: x of its number from its first note, spacing units
  PerVoice<int> restartCount;  // restart notes (accw::beamRestart) in the current group
  PerVoice<int> restartNext;   // restart entries used so far; the next one is restartNext + 1
  PerVoiceList<int, maxBeamNotes> restartIndex;  // [ivx][k]: fitted-note index of the k-th restart note
  PerVoiceList<int, maxBeamNotes> restartLevel;  // [ivx][k]: level of the beam line at that note, after the fit
  PerVoice<int> tupletLevel;  // level of the current xtuplet's number, after the score's shift
  PerVoice<int> tupletSide;   // its side: 1 above the notes, -1 below
  PerVoice<double> slopeMedian;  // median pair slope of the last fit (levels per spacing unit), for brackets
  PerVoice<double> fitOrigin;    // xpos of the group's first note when it was fitted: the x origin of the fit

  // The fit lists of the voice's current group, kept until its next fit:
  // a group that starts with a rest reads them again at its next note,
  // after other voices have fitted their own beams.
  PerVoice<int> nBeamNotes;                          // non-rest notes of the group
  PerVoiceList<int, maxBeamNotes> beamNoteIp;        // [ivx][k]: their ip, k = 1..nBeamNotes
  PerVoiceList<double, maxBeamNotes> beamNoteX;      // [ivx][k]: their xpos minus fitOrigin
  PerVoice<double> sumX;       // sum of beamNoteX
  PerVoice<double> sumLevels;  // sum of the notes' levels

  // A beam that goes on in another voice ("]j" ... "[j").
  bool jumpOn;     // the beam of jumpVoice is open and waits for another voice
  int jumpVoice;   // voice whose beam continues elsewhere
  int jumpTarget;  // voice that picked it up, 0 until one has

  int lastMult;  // multiplicity of the last non-rest note the middle writer wrote

  // Levels on the beam side, per voice, in the order the start writers of
  // the bar stored them: for the ornament writer (ornw::beamSideLevel marks its
  // notes) and the dynamics writer (a dynamic under an "l" beam).
  PerVoice<int> sideLevels;                       // levels stored for the voice in this bar
  PerVoiceList<int, maxNotesPerVoice> sideLevel;  // [ivx][k]: the level, k = 1..sideLevels
  PerVoiceList<int, maxNotesPerVoice> sideLevelIp;  // [ivx][k]: ip of the note it belongs to
  PerVoice<bool> sideLevelSet;                    // at least one level was stored for the voice
};

extern BeamWriterState beams;

// Per pass: no beam open, no jump, nothing fitted.
void resetBeamWriterPass();
// Per bar (the bar writer's start of bar): every voice with beamOn true,
// tupletOn false and no beam-side levels.
void resetBeamWriterBar();
