// The TeX text of the marks around a note (ornaments, trills, arpeggios,
// caesuras and breath marks, moved dots, user shifts, the segno) and of
// grace notes before, after and at the end of a bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace {

// The lines of the piece from its first bar to its end, joined with the
// line breaks removed (the "%" that ends each line is kept out).
std::string musicOf(const std::string& score) {
  ZubRun r = runJob(score);
  EXPECT_EQ(r.status, 0) << r.console;
  std::string text;
  bool on = false;
  for (const std::string& line : lines(r.files["job.tex"])) {
    if (line == "% Bar count 1") on = true;
    if (!on || line.rfind("% Bar count", 0) == 0 || line == "\\bar") continue;
    if (line == "\\Endpiece") break;
    text += !line.empty() && line.back() == '%' ? line.substr(0, line.size() - 1) : line + "\n";
  }
  return text;
}

struct Fragment {
  const char* body;
  const char* text;  // must stand in the bar's TeX as it is
};

void expectFragments(const std::vector<Fragment>& cases) {
  for (const Fragment& c : cases) {
    std::string music = musicOf(oneStaffScore(c.body));
    EXPECT_NE(music.find(c.text), std::string::npos) << c.body << "\n" << music;
  }
}

// Articulations next to the head away from the stem; accents, fermatas and
// trills above, clear of the stem, or above the beam; a fermata of a note
// of 48 ticks or more in its wide form.
TEST(OrnamentWriter, PlacesMarksByStemBeamAndLength) {
  expectFragments({
      {"c44 o. d e f45 o. /", "\\lpz c\\qu c"},                      // stem up: dot below
      {"c44 o. d e f45 o. /", "\\upz{'f}\\ql f"},                    // stem down: dot above
      {"c44 o_ d e f /", "\\lst c\\qu c"},                           // tenuto below an up stem
      {"c84 d e o> f g a b c /", "\\qb1d\\usf{'g}\\qb1{`e}"},        // accent over the beam, at least 5 over the middle
      {"c84 d e o>-10 f g a b c /", "\\lsf{'c}\\qb1{`e}"},           // shifted below -7: the accent under the note
      {"c24 of c of | c04 of | c24d of c4 /", "\\fermataup{'g}\\hu{`c}"},
      {"c24 of c of | c04 of | c24d of c4 /", "\\Fermataup{'g}\\wh{`c}"},
      {"c24 of c of | c04 of | c24d of c4 /", "\\Fermataup{'g}\\hup{`c}"},
      {"c44 ofd d e f /", "\\fermatadown c\\qu c"},                  // below, at the note on an up stem
      {"c44 d ou+2 e f /", "\\upz{''b}\\qu{``d}"},                   // a shift of 2 levels
      {"c44 oes? d oe? e f /", "\\qsharp{'g}\\qu{`c}\\qedit{'g}\\qu{`d}"},
      {"c44 o( d o) e f /", "\\lpn c\\qu c\\rpn d\\qu d"},
  });
}

// A trill: "tr" alone for length 0, else the wavy line over that many note
// skips, "\trille" without "tr" for "Tt".
TEST(OrnamentWriter, TrillsWithAndWithoutTheirLine) {
  expectFragments({
      {"c44 oT3 d e f /", "\\Trille{'g}{3.0}\\qu{`c}"},
      {"c44 oT0 d e f /", "\\zcharnote{'g}{\\it tr}\\qu{`c}"},
      {"c44 oTt.5 d e f /", "\\trille{'g}{.5}\\qu{`c}"},
      {"c84 oT d e f g a b c /", "\\ibu1e0\\zcharnote{'g}{\\it tr}\\qb1{`c}"},
  });
}

// The ornament of a chord note goes with the chord note: above the chord
// from its highest note, below it from its lowest.
TEST(OrnamentWriter, MarksOfChordNotes) {
  expectFragments({
      {"c44 zg zc5 om d e f /", "\\zq{`g}\\mordent{'''d}\\zq{`c}\\qu{`c}"},
      {"c44 zg oT0 zc5 d e f /", "\\zcharnote{`d}{\\it tr}\\zq g\\zq{''c}"},
      {"c45 o. zg zc4 d e f /", "\\zq g\\zq c\\upz{'c}\\ql c"},
  });
}

// An arpeggio joins the two notes marked "?" that sound together: from
// one level below the lower, (n + 1) / 2 interlines high for n levels,
// raised a level when n is odd; across two staves the lower staff's note
// is counted down by the staff distance.
TEST(OrnamentWriter, Arpeggios) {
  expectFragments({
      {"c44 ? zg ? zc5 d e f /", "\\arpeggio{-6}2\\zq{`g}\\zq{''c}\\qu{`c}"},
      {"c44 ? zc5 ? d e f /", "\\arpeggio{-3}4\\zq{'c}\\qu{`c}"},
      {"c44 ? ze ? d e f /", "\\raisearp{-3}2\\zq e\\qu c"},
  });
  std::string piano = "2 1 4 4 4 4 0 0 1 1 20 0\nPiano\nbt\n./\nc23 ? c2 /\ne24 ? f2 /\n";
  std::string music = musicOf(piano);
  EXPECT_NE(music.find("|\\arpeggio{-18}9\\hu e"), std::string::npos) << music;
}

// Caesura and breath mark with their level and shift; a moved dot; user
// shifts of one note ("S") and of a group (":"), and a single shift that
// asks for room in every voice.
TEST(OrnamentWriter, CaesurasDotsAndShifts) {
  expectFragments({
      {"c44 oc d ob e f /", "\\pcaesura00\\qu c\\pbreath00\\qu d"},
      {"c44 oc+2-1.5 d ob-1 e f /", "\\pcaesura2{-1.5}\\qu c\\pbreath{-1}0\\qu d"},
      {"c44 d e8d+1+0.5 f16 g4 /", "\\makeatletter\\def\\C@Point#1#2{\\ZUBpt{1.0}{.5}0}\\makeatother\\qbp1e"},
      {"c44 XS1.5 d e f /", "\\qu c\\off{9.0pt}\\qu d\\off{-9.0pt}\\qu e"},
      {"c44 X:2 d e X: f /", "\\qu c\\off{12.0pt}\\qu d\\qu e\\off{-12.0pt}\\qu f"},
      {"c44 X1.5 d e f /", "\\qu c\\ast{"},
      {"c44 og d e f /", "\\znotes\\segnoo{12}9\\en\n\\pnotes{2.83}\\qu c"},
      {"c44 og-14 d e f /", "\\znotes\\segnoo{-2}9\\en"},
  });
  // With "Ad" the dot of the lower voice's dotted note on a line goes to the
  // space below the line, out of the upper voice's way.
  std::string music = musicOf("1 1 4 4 4 4 0 0 1 1 20 0\nI\nt\n./\nAd e24d e4 //\ng25d f8 e /\n");
  EXPECT_NE(music.find("\\def\\C@Point#1#2{\\ZUBpt{.0}{-2.0}0}\\makeatother\\hlp e"), std::string::npos) << music;
}

// Grace notes: one before its note, shifted left by the room the space
// pass asked for; two slurred into their note under a fitted beam; a
// group after the bar's last note set after it when the bar has no room
// for it, and in the "W" form at the end of the bar when it has.
TEST(GraceWriter, GroupsBeforeAfterAndAtTheBarEnd) {
  expectFragments({
      {"c44 Ge d e f /", "\\qu c\\shlft8{\\zcu e}\\qu d"},
      {"c44 Gxe d e f /", "\\shlft8{\\grcu e\\off{-\\noteskip}}\\qu d"},
      {"c44 Gm0e d e f /", "\\shlft6{\\zqu e}\\qu d"},
      {"c44 G2sd f e f g /",
       "\\qu c\\settiny\\off{-12.0pt}\\ibu0e9\\islurd0d\\zqb0d\\off{6.0pt}\\tbu0\\zqb0f\\off{6.0pt}\\resetsize\\tslur0e\\qu e"},
      {"c44 G2ef a d e f /", "\\settiny\\off{-12.0pt}\\ibu0f9\\bigfl e\\zqb0e\\off{6.0pt}\\tbu0\\zqb0{'a}"},
      // An octave apart: slope 7 levels a head, 4.5 x 7 limited to 9.
      {"c44 G2c4 c5 d e f /", "\\ibu0f9\\zqb0c\\off{6.0pt}\\tbu0\\zqb0{'c}\\off{6.0pt}\\resetsize"},
      // A sharp on the second of three: 1.4 heads before it, the fit over x = 0, 1.4, 2.4.
      {"c44 G3c4 es g d e f /",
       "\\settiny\\off{-20.4pt}\\ibu0d7\\zqb0c\\off{8.4pt}\\bigsh e\\zqb0e\\off{6.0pt}\\tbu0\\zqb0g\\off{6.0pt}\\resetsize"},
      {"c44 d e f GAg /", "\\qu f\\gaft{1.5}{\\zcu g}\\en"},
      {"c44 d e f GWg /", "\\qu f\\en\\znotes\\shlft9{\\zcu g}\\en"},
      {"c44 d e f GAsg /", "\\islurd0f\\qu f\\gaft{1.5}{\\zcu g\\tslur0g}\\en"},
      {"c84 d e f g a b c GA2d e /",
       "\\qb1c\\settiny\\off{ 8.0pt}\\bsk\\ibu0d5\\zqb0d\\off{6.0pt}\\tbu0\\zqb0e\\off{-14.0pt}\\sk\\resetsize\\en"},
      // A note with a group before it and one after it: each group in its
      // place, its slur started and ended where it belongs.
      {"c44 Gsd e GAsf f g /",
       "\\shlft8{\\islurd0d\\zcu d}\\tslur0e\\islurd0e\\qu e\\gaft{1.5}{\\zcu f\\tslur0f}\\qu f"},
      {"c44 G2sd c e GWs2f g f g /",
       "\\resetsize\\tslur0e\\islurd0e\\qu e\\settiny\\off{-12.0pt}\\ibu0f5\\zqb0f\\off{6.0pt}\\tbu0\\tslur0g\\zqb0g"},
  });
}

// A group after the bar's last note that does not fit before the bar line
// leaves its width for the next bar line, which makes room with a hard space.
TEST(GraceWriter, AfterTheLastNoteTheNextBarLineMakesRoom) {
  std::string music = musicOf(oneStaffScore("c14 d e f g a b c d e f g a b c d GAe | c44 d e f | c d e f | c d e f | c d e f /\n"));
  EXPECT_NE(music.find("\\qb1d\\gaft{1.5}{\\zcu e}\\en\\hardspace{"), std::string::npos) << music;
}

}  // namespace
