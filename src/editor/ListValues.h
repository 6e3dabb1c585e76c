// How a stored byte or word maps to the entry a list shows, and back.
#pragma once

#include "EditorState.h"
#include "Games.h"

namespace morvane {

// The list index that shows `stored` in the game, or -1 when the list has no entry for it (a
// type above 17, an egg group of 0 or above 15, a colour of 11 to 127 or above 138, an item
// the game lacks, …). A colour stored with bit 7 set shows the entry of its low bits.
int listIndexForStored(ListKind kind, int stored, const Game& game);

// The value an entry stands for in the record: the egg groups count from 1, the others from 0.
int storedForListIndex(ListKind kind, int listIndex);

} // namespace morvane
