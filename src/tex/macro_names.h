// The names of every TeX macro that zub's output may contain, without the
// backslash: MusiXTeX's and its extensions', TeX's own, and those of zub's
// macro file tex/zub.tex.  A typesetting test checks that each is defined
// once musixtex, zub, musixmad, musixps, musixpoi and musixbbm are loaded;
// the writers' tests check that they write no other names.  The test reads
// the names from this file: one group per line set, each name in quotes.
#pragma once

#include <string_view>

namespace tex {

inline constexpr std::string_view macroNames[] = {
    // The document frame: preamble, final assembly, end of the piece
    "input", "normalmusicsize", "smallmusicsize", "nopagenumbers", "tracingstats", "relax", "hsize",
    "vsize", "def", "raisebarno", "internote", "nbinstruments", "setstaffs", "setclef", "setname",
    "generalsignature", "generalmeter", "meterfrac", "meterfracS", "meterN", "allabreve", "meterC",
    "meterIIIS", "parindent", "elemskip", "afterruleskip", "beforeruleskip", "stafftopmarg",
    "staffbotmarg", "Interligne", "interstaff", "nostartrule", "readmod", "startmuflex",
    "startpiece", "addspace", "zubsystemskip", "hardspace", "ast", "Endpiece", "endpiece",
    "setrightrepeat", "setdoublebar", "setzalaligne", "endvoltabox", "vskip", "eject", "vfill",
    "endmuflex", "bye",
    // Bars, systems, pages and movements
    "advance", "barno", "setdoubleBAR", "setleftrepeat", "setleftrightrepeat", "endvolta",
    "Setvolta", "let", "mbrt", "mbrest", "global", "leftrepeat", "starteq", "endeq", "znotes",
    "zubclef", "en", "zubnewclefs", "xbar", "xchangecontext", "zstoppiece", "ZUBbarnotrue",
    "contpiece", "zchangecontext", "bnat", "barnoadd", "empty", "zalaligne", "alaligne",
    "stoppiece", "newtimes", "newmovement", "startbarno", "zcharnote", "titles", "zubheader", "zubpagenumbers",
    // Score-level commands
    "newnoi", "startrule", "bigaccid", "parskip", "Nosluradjust", "Notieadjust", "nohalfties",
    "Sluradjust", "Tieadjust", "halfties", "relativeaccid",
    // Note sections
    "pnotes", "sk", "nextvoice", "bigfont", "kern", "tempo", "off", "atnextbar", "centerbar",
    "segnoo", "stemlength", "loff", "roff", "leftrightrepeat", "rightrepeat", "doublebar",
    "noteskip",
    // Single notes and rests
    "ccccu", "ccccup", "ccccupp", "ccccum", "cccu", "cccup", "cccupp", "cccum", "ccu", "ccup",
    "ccupp", "ccum", "cu", "cup", "cupp", "cum", "qu", "qup", "qupp", "qum", "hu", "hup", "hupp",
    "hum", "ccccl", "cccclp", "cccclpp", "cccclm", "cccl", "ccclp", "ccclpp", "ccclm", "ccl",
    "cclp", "cclpp", "cclm", "cl", "clp", "clpp", "clm", "ql", "qlp", "qlpp", "qlm", "hl", "hlp",
    "hlpp", "hlm", "wh", "breve", "whp", "brevep", "whpp", "brevepp", "whm", "brevem", "qqs",
    "qqsp", "qqspp", "hs", "hsp", "hspp", "qs", "qsp", "qspp", "ds", "dsp", "dspp", "qp", "qpp",
    "qppp", "hpause", "hpausep", "hpausepp", "pause", "pausep", "pausepp", "pausc", "pauscp",
    "pauscpp", "PAuse", "PAusep", "PAusepp", "lifthpause", "lifthpausep", "lifthpausepp",
    "liftpause", "liftpausep", "liftpausepp", "liftPAuse", "liftpausc", "liftPAusc", "raise",
    "lower", "hbox", "fermataup",
    // Beams
    "ibu", "ibl", "ibbu", "ibbl", "ibbbu", "ibbbl", "ibbbbu", "ibbbbl", "ibbbbbu", "ibbbbbl",
    "ibbbbbbu", "ibbbbbbl", "tbu", "tbl", "tbbu", "tbbl", "tbbbu", "tbbbl", "tbbbbu", "tbbbbl",
    "tbbbbbu", "tbbbbbl", "tbbbbbbu", "tbbbbbbl", "nbu", "nbl", "nbbu", "nbbl", "nbbbu", "nbbbl",
    "nbbbbu", "nbbbbl", "nbbbbbu", "nbbbbbl", "nbbbbbbu", "nbbbbbbl", "rbbu", "rbbl", "rbbbu",
    "rbbbl", "rbbbbu", "rbbbbl", "rbbbbbu", "rbbbbbl", "rbbbbbbu", "rbbbbbbl", "qb", "qbp", "qbpp",
    "qbm",
    // Chords and accidentals
    "zbreve", "lq", "lqp", "lqpp", "lh", "lhp", "lhpp", "lw", "lwp", "lwpp", "rq", "rqp", "rqpp",
    "rh", "rhp", "rhpp", "rw", "rwp", "rwpp", "zq", "zqp", "zqpp", "zh", "zhp", "zhpp", "zw", "zwp",
    "zwpp", "fl", "bigfl", "cfl", "bigcfl", "sh", "bigsh", "csh", "bigcsh", "na", "bigna", "cna",
    "bigcna", "dfl", "bigdfl", "cdfl", "bigcdfl", "dsh", "bigdsh", "cdsh", "bigcdsh", "loffset",
    "roffset",
    // Ornaments and marks
    "lpn", "mtr", "shake", "mordent", "xtr", "ptr", "Trille", "trille", "upz", "lpz", "uppz",
    "lppz", "Fermataup", "fermatadown", "Fermatadown", "ust", "lst", "rpn", "esharp", "eflat",
    "enat", "qsharp", "qflat", "qnat", "usf", "lsf", "usfz", "qedit", "it", "pcaesura", "pbreath",
    "raisearp", "arpeggio", "makeatletter", "makeatother", "ZUBpt", "C@Point",
    // Figured bass
    "Figu", "Cont", "sharpfig", "flatfig", "natfig", "fsmsh", "fsmfl", "fsmna", "fixdrop", "figfont",
    "eightrm", "sysno", "ifcase", "or", "fi", "figdrop",
    // Ties across systems and grace notes
    "ttie", "tieforisu", "tieforisd", "isu", "isd", "shlft", "gaft", "settiny", "resetsize", "bsk",
    "grcu", "grcl", "zqu", "zql", "zcu", "zcl", "zccu", "zccl", "zcccu", "zcccl", "zccccu",
    "zccccl", "zqb", "islurd", "isluru", "tslur",
    // Slurs
    "ts", "dotted", "midslur", "curve", "sluradjust", "nosluradjust", "tieadjust", "notieadjust",
    "psforts", "tieforts",
    // Dynamics
    "zubdyn", "txtdyn", "hpstrt", "hpcend", "hpdend", "hpcbrk", "hpdbrk", "Icresc", "Idecresc", "Tcresc", "medtype",
    "normtype", "pppp", "ppp", "pp", "p", "mp", "mf", "f", "fp", "sfz", "ff", "fff", "ffff",
    // Xtuplets
    "xnum", "ovbkt", "unbkt",
};

// True when name (without its backslash) is one of macroNames.
bool isKnownMacro(std::string_view name);

}  // namespace tex
