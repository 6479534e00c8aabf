#include "notestore.h"

NoteStore notes;

void resetNoteStoreBlock() { notes.nn.fill(0); }
