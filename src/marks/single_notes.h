// One note or rest that is not part of a drawn beam, as its MusiXTeX macro.
#pragma once

#include <string>

namespace marks {

// The macro text (with its backslash) of note ip of voice ivx on a staff
// whose middle line at the note is middleLine and that carries
// voicesOnStaff voices; empty for a blank rest.  The value comes from
// notedur, so a caller may set it for a while to get another value.
// reads: notes; writes: tex::lastOctave, tex::lastStemDir
std::string writenote(int ivx, int ip, int middleLine, int voicesOnStaff, int nv);

}  // namespace marks
