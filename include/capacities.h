// Every fixed capacity of zub, in one place.  A table write that could pass
// one of these is checked where it happens and refused with a message.
#pragma once

namespace limits {

constexpr int jobNameLength = 44;      // characters of a job name, extension included
constexpr int lineLength = 128;        // characters kept of an input line
constexpr int maxLines = 1999;         // input lines the line store accepts
constexpr int lineTableSize = 2000;    // entries of the per-line length table
// The text store holds every line that the line limit lets through, plus the
// " /" that the end-of-input repair may add, so no accepted input overflows it.
constexpr int textSize = maxLines * lineLength + 2;
constexpr int instrumentNameLength = 79;  // characters kept of an instrument name
constexpr int pathLength = 40;            // characters kept of the output path line
constexpr int maxStaves = 12;             // staves of a score
constexpr int maxVoices = 12;             // lines of music active in one block
constexpr int maxMacros = 20;             // macros 1 to 20
constexpr int maxSystems = 125;           // systems of a piece
constexpr int maxBars = 600;              // bars of a piece
constexpr int notesPerVoice = 200;        // notes and rests of one voice in one block
constexpr int barsPerBlock = 15;          // bars of one voice in one block
constexpr int maxChordNotes = 193;        // chord notes of one block, all voices
constexpr int maxGraceGroups = 200;       // grace groups of one block
constexpr int maxGraceNotes = 400;        // grace notes of one block, all groups
constexpr int maxForcedBeams = 40;        // forced beams of one voice in one block
constexpr int maxTrills = 18;             // trills of one block
constexpr int maxDotShifts = 200;         // shifted dots of one voice in one block
constexpr int maxOrnamentShifts = 200;    // shifted ornaments of one block
constexpr int maxCaesuras = 200;          // caesura and breath marks of one block
constexpr int maxUserShifts = 200;        // user-defined shifts of one voice in one block
constexpr int maxVoltas = maxBars;        // voltas with a text in a piece
constexpr int maxClefChangesPerBlock = 64;  // clef changes of one staff in one block
constexpr int maxClefChangesPerBar = 8;     // clef changes of one staff in one bar, plus the clef in force at its start
constexpr int maxSingleShifts = 200;      // single user-defined shifts of one voice in one block
constexpr int maxSlurRecords = 202;       // slur and tie marks read and not yet closed by the slur writer
constexpr int maxDynamics = 600;          // dynamic marks and hairpin ends of one block
constexpr int maxDynamicTexts = 100;      // text dynamics of one block
constexpr int dynamicTextLength = 24;     // characters kept of a text dynamic
constexpr int maxFigures = 74;            // figures of one block
constexpr int figureTextLength = 10;      // characters kept of a figure
constexpr int maxXtupletCount = 99;       // notes of one xtuplet
constexpr int maxLevel = 88;              // highest level of a note or chord note (f12); the lowest is 1 (c0)
constexpr int maxMidiVoiceTracks = 15;    // voice tracks of a MIDI file: one per MIDI channel but the percussion channel
constexpr int maxMidiTracks = maxMidiVoiceTracks + 1;  // with the conductor track
constexpr int midiTrackBytes = 262144;    // event bytes of one MIDI track
constexpr int maxMidiMacros = 20;         // MidiMacros 1 to 20
constexpr int maxMidiPlays = 200;         // MidiMacro replays of a piece
constexpr int maxMidiSections = 2 * maxMidiPlays + 1;  // stretches of the track tables the MIDI file is copied from
constexpr int maxMidiCommands = 100;      // sub-commands of the "I" symbols of one block
constexpr int maxMidiChordNotes = 20;     // chord notes of one chord that MIDI plays

static_assert(lineTableSize > maxLines, "the end-of-input repair may add one line");
static_assert(maxMacros <= 32, "recorded macros are bits of one 32-bit word");
static_assert(maxVoices >= maxStaves, "every staff has at least its first voice");
static_assert(notesPerVoice <= 255, "chord notes, slur and dynamic records keep an ip in 8 bits");
static_assert(maxVoices <= 15, "a chord note keeps its voice in 4 bits");
static_assert(maxGraceNotes >= maxGraceGroups, "every grace group has at least one note");
static_assert(maxStaves <= 31, "a slur record keeps its staff in 5 bits");
static_assert(maxMidiVoiceTracks <= 15, "MIDI has 16 channels and one is kept for percussion");
static_assert(maxMidiVoiceTracks >= maxVoices, "every line of music of a block has a track");
static_assert(midiTrackBytes < (1 << 28), "a track length is written in four bytes");
static_assert(instrumentNameLength <= 127, "a MIDI track name's length is one byte");
static_assert(jobNameLength + 26 <= 127, "the MIDI text event's length is one byte");

}  // namespace limits
