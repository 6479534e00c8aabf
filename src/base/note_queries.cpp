/*
 * Reads the note store for one voice and note at a time. The five word queries share wordOf, which
 * lets inBar decide whether the tables may be indexed at all; chords are found by scanning the
 * chord table for entries that name the note.
 */
#include "base/note_queries.h"

#include "barassembly.h"
#include "base/bit_fields.h"
#include "base/diagnostics.h"
#include "base/index.h"
#include "notestore.h"
#include "notewords.h"

namespace base {

// The voice range is tested first because lastNote is indexed by ivx.
bool inBar(int ivx, int ip) {
  return ivx >= 1 && ivx <= limits::maxVoices && ip >= 1 && ip <= barasm.lastNote[at(ivx)] && ip <= maxNotesPerVoice;
}
static std::uint32_t wordOf(const VoiceNotes<std::uint32_t>& table, int ivx, int ip) {
  return inBar(ivx, ip) ? table[at(ivx)][at(ip)] : 0;
}

std::uint32_t beamw(int ivx, int ip) { return wordOf(notes.beamw, ivx, ip); }
std::uint32_t accw(int ivx, int ip) { return wordOf(notes.accw, ivx, ip); }
std::uint32_t slurw(int ivx, int ip) { return wordOf(notes.slurw, ivx, ip); }
std::uint32_t restw(int ivx, int ip) { return wordOf(notes.restw, ivx, ip); }
std::uint32_t ornw(int ivx, int ip) { return wordOf(notes.ornw, ivx, ip); }

// There is no inBar check here, so ivx and ip must already be valid indices.
int eventOf(int ivx, int ip) { return getbits(notes.beamw[at(ivx)][at(ip)], beamw::eventIndex); }

static bool belongsTo(int k, int ivx, int ip) {
  std::uint32_t w = notes.crdat[at(k)];
  return getbits(w, crdat::mainNote) == ip && getbits(w, crdat::voice) == ivx;
}

// A chord's entries must be adjacent: if entries 4 to 6 match and 7 does not, the result is 4 and
// 6, and a later match is not seen.
void findChord(int ivx, int ip, int& first, int& last) {
  first = 0;
  for (int k = 1; k <= notes.ncrd; ++k)
    if (belongsTo(k, ivx, ip)) {
      first = k;
      break;
    }
  if (first == 0) {
    msgout("");
    internalError("Failed to find first chord note. Send source to Dr. Kep");
  }
  last = first;
  while (last < notes.ncrd && belongsTo(last + 1, ivx, ip)) ++last;
  if (last > limits::maxChordNotes) internalError("Failed to find last chord note. Send source to Dr. Kep!");
}

}  // namespace base
