// The floor for `morvane-cli show FILE SPECIES`: the least a program can do to print the same
// text. It finds the record (resolveSource), reads it once, shows it in the editor model and
// prints what the tool prints, with none of the tool's other layers (no option parsing, no
// species names looked up, no check of the file beyond what finding the record needs).
// Usage: show_floor FILE POSITION (a list position of a file that needs no game chosen).
#include "RecordReader.h"
#include "SpeciesEditor.h"
#include "SpeciesJson.h"
#include "SpeciesSource.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace morvane;
    if (argc != 3) {
        std::fprintf(stderr, "usage: show_floor FILE POSITION\n");
        return 2;
    }
    try {
        const SourceResolution resolved = resolveSource(argv[1]);
        if (!resolved.source) {
            std::fprintf(stderr, "show_floor: %s\n", resolved.reason.c_str());
            return 1;
        }
        const SpeciesSource& source = *resolved.source;
        const int position = std::stoi(argv[2]);
        const Game& game = *source.listsGame();
        if (position < 0 || static_cast<std::size_t>(position) >= game.species.size()) {
            std::fprintf(stderr, "show_floor: no such position\n");
            return 2;
        }
        const int record = game.species[static_cast<std::size_t>(position)].record;
        SpeciesEditor editor;
        editor.setSource(source);
        editor.showRecord(position, readRecords(source, record, 1).front());
        const std::string text = cli::speciesText(editor);
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "show_floor: %s\n", failure.what());
        return 1;
    }
    return 0;
}
