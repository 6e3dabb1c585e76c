#include "ListValues.h"

#include "FieldBinding.h"
#include "FieldTable.h"

namespace morvane {

int listIndexForStored(ListKind kind, int stored)
{
    return listIndexForStored(valueListOf(kind), stored);
}

int storedForListIndex(ListKind kind, int listIndex)
{
    return storedForListIndex(valueListOf(kind), listIndex);
}

} // namespace morvane
