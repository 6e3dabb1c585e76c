// Any bytes as the data file: the layout check, the record read and the load of a few species
// end in a result or a FileAccessError, and loading then composing a record gives back its
// bytes (a load followed by a save changes nothing).
#include "ArchiveLayout.h"
#include "FieldBinding.h"
#include "HexFunctions.h"
#include "RecordFile.h"
#include "SpeciesEditor.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratchFile()
{
    static const std::string path = "/tmp/morvane-fuzz-load-" + std::to_string(::getpid());
    return path;
}

void requireRoundTrip(const morvane::SpeciesEditor& editor, const morvane::RecordBytes& bytes)
{
    if (morvane::encodeShown(editor, bytes) != bytes) {
        std::fprintf(stderr, "a load followed by a save would change the record\n");
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane;
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SpeciesEditor editor;
    editor.setNarcPath(scratchFile());
    try {
        // The records where the content puts them: an image's species file, an archive's
        // chunks; a 508-record archive taken as Platinum.
        const SourceResolution found = resolveSource(scratchFile());
        if (found.source && found.source->needsGameChoice()) {
            editor.setSource(*found.source->asGame(GameId::Platinum));
        } else if (found.source) {
            editor.setSource(*found.source);
        }
    } catch (const FileAccessError&) {
    }
    const auto count = static_cast<int>(editor.speciesList().size());
    const int chosen = size > 0 ? data[0] % count : 0;
    for (const int position : {0, chosen, count - 1}) {
        try {
            editor.lstPKMN_Click(position);
            requireRoundTrip(editor, editor.reference().bytes);
        } catch (const FileAccessError&) {
        }
    }
    // The first 44 bytes as a record of their own.
    RecordBytes record{};
    for (std::size_t i = 0; i < record.size() && i < size; ++i) {
        record[i] = data[i];
    }
    editor.showRecord(chosen, record);
    requireRoundTrip(editor, record);
    return 0;
}
