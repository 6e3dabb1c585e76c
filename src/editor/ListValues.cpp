#include "ListValues.h"

#include "SpeciesEditor.h"

namespace morvane {

int listIndexForStored(ListKind kind, int stored)
{
    int index = stored;
    if (kind == ListKind::cboEGG) {
        index = stored - 1;
    } else if (kind == ListKind::cboColor && stored >= 12) {
        index = stored - 128;
    }
    const auto size = static_cast<int>(SpeciesEditor::listTexts(kind).size());
    return index >= 0 && index < size ? index : -1;
}

int storedForListIndex(ListKind kind, int listIndex)
{
    return kind == ListKind::cboEGG ? listIndex + 1 : listIndex;
}

} // namespace morvane
