// The forms around the bars: bar-line kinds, voltas, system, page and
// movement breaks with their change forms, the end of the piece.
#include <gtest/gtest.h>

#include "bar/bar_assembly.h"

#include "tex/breaks.h"
#include "tex_lines.h"

using Lines = std::vector<std::string>;

// The lines one writer call produces, checked for names the output may not contain.
template <typename F>
static Lines written(F f) {
  // Starting afresh here means the lines returned come from f alone, even when one test calls this
  // many times.
  startTexOutput();
  f();
  Lines out = takeLines();
  EXPECT_TRUE(unknownMacros(out).empty()) << (out.empty() ? "" : out[0]);
  return out;
}

// The marks are given by position: heavy double, line end, double bar, left repeat, right repeat.
// A double bar set beside the heavy one wins. At a system start the left repeat is not drawn by
// this call: alone it turns into a double bar, and with a right repeat only the right one remains.
TEST(BarLine, KindByMarksAndPlace) {
  const double hw = 6.0;
  const struct {
    const char* what;
    tex::BarLineMarks marks;
    bool systemStart;
    const char* line;  // "" for none
    double width;      // extra fixed width in points
  } cases[] = {
      {"plain", {}, false, "", 0},
      {"heavy double bar", {true, false, false, false, false}, false, "\\setdoubleBAR", 0.83 * hw - 0.4},
      {"heavy and thin double bar", {true, false, true, false, false}, false, "\\setdoublebar", 0.47 * hw - 0.4},
      {"line end", {false, true, false, false, false}, false, "\\setzalaligne", -0.4},
      {"double bar", {false, false, true, false, false}, false, "\\setdoublebar", 0.47 * hw - 0.4},
      {"right repeat", {false, false, false, false, true}, false, "\\setrightrepeat", 1.32 * hw - 0.4},
      {"left repeat", {false, false, false, true, false}, false, "\\setleftrepeat", 1.32 * hw - 0.4},
      {"left repeat at a system start", {false, false, false, true, false}, true, "\\setdoublebar",
       0.47 * hw - 0.4},
      {"both repeats", {false, false, false, true, true}, false, "\\setleftrightrepeat", 2 * hw - 0.4},
      {"both repeats at a system start", {false, false, false, true, true}, true, "\\setrightrepeat",
       1.32 * hw - 0.4},
  };
  for (const auto& c : cases) {
    // Preset to 'E' so that the check below shows an ordinary bar line leaves the symbol alone.
    char symbol = 'E';
    double width = 0;
    Lines lines = written([&] { width = tex::writeBarLine(c.marks, c.systemStart, false, hw, symbol); });
    EXPECT_EQ(lines, *c.line ? Lines{c.line} : Lines{}) << c.what;
    // The width is a multiple of hw less 0.4, for example 0.47 * 6 - 0.4 = 2.42 for a double bar.
    // A plain bar gives exactly 0, not -0.4.
    EXPECT_NEAR(width, c.width, 1e-9) << c.what;
    EXPECT_EQ(symbol, 'E') << c.what;
  }
  char symbol = 'E';
  // The third argument says a movement break follows. The line end is then handed on through
  // symbol instead of being written, and 'z' is a letter that both movementEndCode and
  // writeEndOfPiece accept.
  Lines lines = written([&] { tex::writeBarLine({false, true, false, false, false}, true, true, hw, symbol); });
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(symbol, 'z') << "a line end before a movement break becomes its end symbol";
}

TEST(BarLine, EndOfBlockSymbols) {
  tex::BarLineMarks marks{};
  // Marks add up over the calls: the five letters together raise three marks, and one letter does
  // not clear what another has set.
  for (char s : {'D', 'r', 'd', 'b', 'E'}) tex::addEndSymbol(s, marks);
  EXPECT_TRUE(marks.heavyDouble && marks.rightRepeat && marks.doubleBar);
  EXPECT_FALSE(marks.leftRepeat || marks.lineEnd);
  EXPECT_EXIT(toStderr([&] { tex::addEndSymbol('x', marks); }), ::testing::ExitedWithCode(1),
              "Illegal symbol with \"R\" at end of input block:x");
}

TEST(BarLine, SmallForms) {
  EXPECT_EQ(written([] { tex::writeBarCount(12); }), Lines{"% Bar count 12"});
  // The volta text ends at the first blank, so " rest" is dropped.
  EXPECT_EQ(written([] { tex::writeVoltaStart("1.-2. rest"); }), Lines{"\\Setvolta{1.-2.}%"});
  EXPECT_EQ(written([] { tex::writeVoltaEnd(true); }), Lines{"\\endvoltabox"});
  EXPECT_EQ(written([] { tex::writeVoltaEnd(false); }), Lines{"\\endvolta"});
  // The redefinition works once: it saves \mbrest in \mbrt, replaces the third argument by 8.8,
  // which is 0.55 * 16, and then puts the saved macro back globally.
  EXPECT_EQ(written([] { tex::writeAfterMultibarRest(16); }),
            (Lines{"\\let\\mbrt\\mbrest\\def\\mbrest#1#2#3{%", "\\mbrt{#1}{#2}{ 8.8}\\global\\let\\mbrest\\mbrt}%"}));
  EXPECT_EQ(written([] { tex::writeSystemStartLeftRepeat(); }), Lines{"\\advance\\barno-1\\leftrepeat"});
  // The first flag asks for the start mark and wins when both are set. The second alone gives the
  // end mark.
  EXPECT_EQ(written([] { tex::writeEqMark(true, true); }), Lines{"\\starteq%"});
  EXPECT_EQ(written([] { tex::writeEqMark(false, true); }), Lines{"\\endeq%"});
  EXPECT_TRUE(written([] { tex::writeEqMark(false, false); }).empty());
  // The number is padded to five characters here, one more than tex::hardspaceLine uses, so the
  // two forms are not interchangeable.
  EXPECT_EQ(written([] { tex::writeUserShiftSpace(2.54); }), Lines{"\\hardspace{  2.5pt}%"});
  // Half the argument with one decimal. The same length appears in the \vskip lines of page breaks
  // and of the end of the piece.
  EXPECT_EQ(tex::pageEndLength(3.0), "1.5");
  EXPECT_EQ(tex::pageEndLength(20.0), "10.0");
}

TEST(BarNumberRaise, OverAnOpenTopSlur) {
  // The base is written with a half added, so 4 means 4.5\internote, the line the preamble test
  // expects for three sharps over a treble top staff.
  EXPECT_EQ(tex::barNumberBase(3, 't'), 4);
  EXPECT_EQ(tex::barNumberBase(3, 'b'), 3);
  EXPECT_EQ(tex::barNumberBase(2, 't'), 3);
  EXPECT_TRUE(tex::needsTopSlurLookup(9, 1, 1));
  EXPECT_FALSE(tex::needsTopSlurLookup(9, 0, 0));
  EXPECT_FALSE(tex::needsTopSlurLookup(9, 1, 2)) << "one digit beside two accidentals";
  EXPECT_TRUE(tex::needsTopSlurLookup(10, 1, 2));

  int raise = 0;
  // Level 42 lies 7 above 35. Taking off the base 3 and one more leaves a raise of 3, written as
  // 3.5 + 3 = 6.5. Level 50 gives 15 - 4 = 11 and so 14.5, while level 39 gives 0 and no line.
  EXPECT_EQ(written([&] { raise = tex::writeBarNumberRaise(42, 35, 3); }),
            Lines{"\\def\\raisebarno{6.5\\internote}%"});
  EXPECT_EQ(raise, 3);
  // The reset writes the bare base again, 3 + 0.5, undoing the raise above.
  EXPECT_EQ(written([] { tex::writeRaiseReset(3); }), Lines{"\\def\\raisebarno{3.5\\internote}%"});
  EXPECT_EQ(written([] { tex::writeBarNumberRaise(50, 35, 3); }), Lines{"\\def\\raisebarno{14.5\\internote}%"});
  EXPECT_TRUE(written([&] { raise = tex::writeBarNumberRaise(39, 35, 3); }).empty());
  EXPECT_EQ(raise, 0);
}

// A pending movement break of number, indentation and the "c" option.
static MovementRequest movement(int number, double indent, bool continueBars) {
  // A negative indent means no \parindent line, while 0 still writes "\\parindent 0pt". Other
  // values are a fraction of the line width: 0.1 * 524 is printed as 52pt.
  return MovementRequest{true, number, indent, continueBars, -1, 0, {}};
}

TEST(MovementBreak, EndCodeAndLines) {
  char symbol = 'd';
  EXPECT_EQ(tex::movementEndCode(false, false, symbol), 2);
  // The symbol is used up by the call and set back to 'E', so a following break does not inherit
  // it. That is why the second call gives 1.
  EXPECT_EQ(symbol, 'E');
  EXPECT_EQ(tex::movementEndCode(false, false, symbol), 1) << "no symbol counts as D";
  for (char s : {'D', 'd', 'r', 'b', 'z'}) {
    symbol = s;
    // The code is the letter's place in "Ddrbz" counted from 1, so 'D' gives 1 and 'z' gives 5.
    EXPECT_EQ(tex::movementEndCode(false, false, symbol), static_cast<int>(std::string("Ddrbz").find(s)) + 1);
  }
  symbol = 'b';
  // Bar-line marks overrule the symbol: 'b' alone would give 4. When both marks are set, the
  // double bar comes before the right repeat.
  EXPECT_EQ(tex::movementEndCode(true, true, symbol), 2) << "a double-bar mark ends it with a double bar";
  EXPECT_EQ(tex::movementEndCode(false, true, symbol), 3) << "a right-repeat mark with a right repeat";
  symbol = 'x';
  EXPECT_EXIT(toStderr([&] { tex::movementEndCode(false, false, symbol); }), ::testing::ExitedWithCode(1),
              "Illegal end symbol before \"/\"");

  // "\\newmovement32" is movement 3 with end code 2. TeX takes one token for each unbraced
  // argument, so a number of two digits needs braces, as in {12}1 below.
  EXPECT_EQ(written([] { tex::writeMovementBreak(movement(3, -1, false), 2, 4, 4, false, 0, 524); }),
            (Lines{"\\newmovement32%", "\\generalmeter{\\meterfrac{4}{4}}%"}));
  EXPECT_EQ(written([] { tex::writeMovementBreak(movement(12, 0.1, true), 1, 6, 8, true, -3, 524); }),
            (Lines{"\\advance\\barno1\\startbarno\\barno%", "\\newmovement{12}1%",
                   "\\generalmeter{\\meterfrac{6}{8}}%", "\\generalsignature{-3}%", "\\parindent 52pt"}));
  // A denominator of 0 suppresses the meter line. The key is written because its flag is set, even
  // though its value is 0, and a single digit without a sign is padded here.
  EXPECT_EQ(written([] { tex::writeMovementBreak(movement(1, 0, false), 4, 3, 0, true, 0, 524); }),
            (Lines{"\\newmovement14%", "\\generalsignature{ 0}%", "\\parindent 0pt"}));
  EXPECT_EQ(written([] { tex::writeMovementBreak(movement(1, -1, false), 4, 3, 0, true, 2, 524); }),
            (Lines{"\\newmovement14%", "\\generalsignature{2}%"}));
}

// In order: the length that is halved for the \vskip at the page end, whether \vfill replaces that
// \vskip, the staff distance of the next page, and whether the large form may be used.
static const tex::PageChange kPage{3.0, false, 12.34, true};

TEST(SystemBreak, WithinAPage) {
  // The first field false keeps the break inside the page. The key is fixed at -2 and the meter
  // numerator at 3, so only the flags and the denominator vary.
  auto form = [](bool key, bool meter, int den, bool movement) {
    return written([&] { tex::writeSystemBreak({false, key, -2, meter, 3, den, movement}, kPage); });
  };
  const std::string key = "\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%";
  const std::string meter = "\\generalmeter{\\meterfrac{3}{4}}%";
  EXPECT_EQ(form(false, false, 4, false), Lines{"\\alaligne"});
  // A key change cannot use \alaligne: the signature is set after an \xbar in the old system,
  // \barno is stepped back by one, and the system is then closed and continued by separate macros.
  EXPECT_EQ(form(true, false, 4, false),
            (Lines{key, "\\advance\\barno-1%",
                   "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%"}));
  // The meter appears twice, once before the old system is closed and once after the new one has
  // begun.
  EXPECT_EQ(form(true, true, 4, false),
            (Lines{key, "\\advance\\barno-1%", meter,
                   "\\xchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue\\contpiece%",
                   "\\addspace{-\\afterruleskip}%", meter, "\\zchangecontext"}));
  // With the meter alone, \barnoadd is saved in \bnat and emptied before \zalaligne, then restored
  // on the same line, so the change does not outlast the break.
  EXPECT_EQ(form(false, true, 4, false),
            (Lines{meter, "\\let\\bnat\\barnoadd\\def\\barnoadd{\\empty}%",
                   "\\xchangecontext\\addspace{-\\afterruleskip}\\zalaligne\\let\\barnoadd\\bnat", meter,
                   "\\addspace{-\\afterruleskip}\\zchangecontext"}));
  EXPECT_EQ(form(false, true, 0, false), Lines{"\\alaligne"}) << "a meter that is not printed";
  EXPECT_EQ(form(true, true, 4, true), Lines{"\\alaligne"}) << "the movement break showed both";
}

TEST(SystemBreak, NewPage) {
  // As in the test above, but with the first field true for a new page. The result of the call,
  // whether the large form was used, is passed out only when the caller gives a pointer.
  auto form = [](bool key, bool meter, const tex::PageChange& p, bool* large = nullptr) {
    bool l = false;
    Lines out = written([&] { l = tex::writeSystemBreak({true, key, -2, meter, 3, 4, false}, p); });
    if (large) *large = l;
    return out;
  };
  const std::string meter = "\\generalmeter{\\meterfrac{3}{4}}%";
  const std::string end = "\\vskip1.5\\Interligne\\eject%";
  const std::string start = "\\interstaff{12.3}\\contpiece";
  // Starts at true so that the check after the call proves it was set to false.
  bool large = true;
  EXPECT_EQ(form(false, false, kPage, &large), (Lines{"\\stoppiece%", end, start}));
  EXPECT_FALSE(large);
  // Here too the meter is given on both sides of the break, and \barnoadd is redefined to restore
  // itself the first time it is used.
  EXPECT_EQ(form(false, true, kPage),
            (Lines{meter, "\\xchangecontext\\addspace{-\\afterruleskip}\\let\\bnat\\barnoadd%",
                   "\\def\\barnoadd{\\let\\barnoadd\\bnat}\\zstoppiece%", end, start, meter, "\\newtimes2%"}));
  // Unlike the meter, the key is written only at the end of the old page, and \barno is not
  // stepped back as it is within a page.
  EXPECT_EQ(form(true, false, kPage),
            (Lines{"\\xbar\\addspace{-\\afterruleskip}\\generalsignature{-2}%",
                   "\\zchangecontext\\addspace{-\\afterruleskip}\\zstoppiece\\ZUBbarnotrue%", end, start}));

  // The large form replaces the distance 25.0 by a fixed 10. The \vfill comes from the second
  // field and is independent of it.
  EXPECT_EQ(form(false, false, {3.0, true, 25.0, true}, &large),
            (Lines{"\\stoppiece%", "\\vfill\\eject%", "\\interstaff{10}\\contpiece"}));
  EXPECT_TRUE(large);
  EXPECT_EQ(form(false, false, {3.0, false, 25.0, false}, &large),
            (Lines{"\\stoppiece%", end, "\\interstaff{25.0}\\contpiece"}));
  EXPECT_FALSE(large) << "the large form was not allowed";
  EXPECT_EQ(form(false, false, {20.0, false, 8.0, true}),
            (Lines{"\\stoppiece%", "\\vskip10.0\\Interligne\\eject%", "\\interstaff{8.0}\\contpiece"}));
}

TEST(BarChange, InsideASystem) {
  // The new key is 3 and the new meter 6 over den. The flags say which of them changed.
  auto form = [](bool key, bool meter, int den) {
    return written([&] { tex::writeBarChange(key, 3, meter, 6, den); });
  };
  const std::string meter = "\\generalmeter{\\meterfrac{6}{8}}%";
  EXPECT_TRUE(form(false, false, 8).empty());
  EXPECT_EQ(form(false, true, 8), (Lines{meter, "\\newtimes0%"}));
  // A changed meter that is not printed still leaves an \xbar, whereas no change at all writes
  // nothing.
  EXPECT_EQ(form(false, true, 0), Lines{"\\xbar"});
  // When both change, the meter line comes first and one \xchangecontext serves the two, so
  // neither \newtimes nor \xbar is written.
  EXPECT_EQ(form(true, true, 8), (Lines{meter, "\\generalsignature{3}\\xchangecontext%"}));
  EXPECT_EQ(form(true, false, 8), (Lines{"\\xbar\\addspace{-\\afterruleskip}\\generalsignature{3}%",
                                         "\\zchangecontext\\addspace{-.5\\afterruleskip}%"}));
}

TEST(MultibarRest, RoomAtItsBar) {
  using tex::BreakKind;
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::InsideSystem, false, false, false, false, 0, 0, 20), 0);
  // The room is 0.55 of the music size, 0.55 * 20 = 11. A printed meter change gives the same
  // amount at a page start.
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::SystemStart, true, false, false, false, 0, 0, 20), 11);
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::PageStart, false, false, true, true, 0, 0, 20), 11);
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::SystemStart, false, true, true, true, 0, 2, 20), 0)
      << "a key change at a system start leaves the rest alone";
  // The meter has changed but is not printed, so it takes no room.
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::SystemStart, false, false, true, false, 0, 0, 20), 0);
  // Inside a system: k = the wider key, or sharps plus flats when they differ in kind.
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::InsideSystem, false, true, false, false, 1, 3, 20),
                   3 * 0.24 * 20);
  // Two sharps give way to three flats, so both kinds count: 5 * 0.24 * 20 = 24. Going from 1 to 3
  // sharps counts just the wider key.
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::InsideSystem, false, true, false, false, 2, -3, 20),
                   5 * 0.24 * 20);
  // Inside a system the key and the printed meter add up: two flats cancelled give 0.48, the meter
  // 0.55, and 1.03 * 16 = 16.48.
  EXPECT_DOUBLE_EQ(tex::multibarRestOffset(BreakKind::InsideSystem, false, true, true, true, -2, 0, 16),
                   (2 * 0.24 + 0.55) * 16);
}

TEST(EndOfPiece, FinalBarAndPageEnd) {
  const struct {
    char symbol;
    const char* line;
  } cases[] = {{'r', "\\setrightrepeat\\endpiece"}, {'d', "\\setdoublebar\\endpiece"}, {'b', "\\endpiece"},
               {'z', "\\setzalaligne\\Endpiece"},  {'E', "\\Endpiece"}};
  // The symbol picks the first line alone. The page end and \bye are the same for every symbol,
  // with 3.0 halved to 1.5.
  for (const auto& c : cases)
    EXPECT_EQ(written([&] { tex::writeEndOfPiece(false, c.symbol, 3.0, false); }),
              (Lines{c.line, "\\vskip1.5\\Interligne\\eject\\endmuflex", "\\bye"}))
        << c.symbol;
  // The first flag closes an open volta box, which must come before the final bar. The last flag
  // swaps the \vskip for \vfill.
  EXPECT_EQ(written([] { tex::writeEndOfPiece(true, 'E', 3.0, true); }),
            (Lines{"\\endvoltabox", "\\Endpiece", "\\vfill\\eject\\endmuflex", "\\bye"}));

  // An unknown symbol is not fatal here, unlike in movementEndCode: a message goes to the console
  // and the piece ends as with 'E'. The console is captured because the message is not among the
  // TeX lines.
  testing::internal::CaptureStdout();
  Lines lines = written([] { tex::writeEndOfPiece(false, 'q', 3.0, false); });
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(lines[0], "\\Endpiece");
  EXPECT_NE(console.find(" R? , ? not \"d\",\"r\",or\"b\",\"z\"; rptfq2:q\n"), std::string::npos) << console;
}

// Over 2 each half note is a group. Over 4 a group takes three quarters when the numerator divides
// by three, otherwise two, so 6/4 gives 2 groups and 4/4 also 2. Over 8 a group is three eighths.
// The count does not fall below one: 1/4 and 2/8 still have a single group.
TEST(BeatGrouping, ByMeter) {
  const struct {
    int num, den, code, groups;
  } cases[] = {{4, 4, 1, 2}, {2, 4, 1, 1}, {3, 4, 2, 1}, {6, 4, 2, 2}, {1, 4, 1, 1},
               {2, 2, 1, 2}, {3, 2, 1, 3}, {6, 8, 3, 2}, {12, 8, 3, 4}, {2, 8, 3, 1}};
  for (const auto& c : cases) {
    BeatGrouping g = bar::beatGrouping(c.num, c.den);
    EXPECT_EQ(g.meterclass, c.code) << c.num << "/" << c.den;
    EXPECT_EQ(g.nseg, c.groups) << c.num << "/" << c.den;
  }
}
