/*
 * Both conversions look up the control's value list with valueListOf and pass it to the overload
 * that takes a ValueList.
 */
#include "ListValues.h"

#include "FieldBinding.h"
#include "FieldTable.h"

namespace morvane {

int listIndexForStored(ListKind kind, int stored, const Game& game)
{
    return listIndexForStored(valueListOf(kind), stored, game);
}

int storedForListIndex(ListKind kind, int listIndex)
{
    return storedForListIndex(valueListOf(kind), listIndex);
}

} // namespace morvane
