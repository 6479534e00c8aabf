// The score's options for accidentals (the "A" command with "b", "s" and
// "d"), read by the bar writer's space pass and the chord writer.
#pragma once

struct AccidentalOptions {
  double accfit;        // margin of the fit test before a note, note-head widths; 0.9, "As" makes it 1,000,000
  double accwidth;      // accidental width of the space pass, note-head widths; 0.7, "Ab" makes it accfit
  bool bigAccidentals;  // "Ab": the document asks for big accidentals ("\bigaccid")
  bool dotsMoved;       // "Ad": dots of a two-voice staff's first voice move clear of the other voice
};

// The value of accfit that means no accidental ever fits before its note.
constexpr double accfitNever = 1000000.0;

extern AccidentalOptions accopt;

// Per pass: the defaults, no option given.
void resetAccidentalOptionsPass();
