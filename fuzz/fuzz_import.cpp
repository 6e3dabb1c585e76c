// Any text as the input of "import": parsing it as JSON or CSV and entering its values into a
// record ends in edits or a Refusal, never a crash, a hang or unbounded memory.
#include "CliErrors.h"
#include "FieldEntry.h"
#include "Games.h"
#include "ImportInput.h"
#include "RecordCodec.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvane;
    if (size > cli::kMaxImportBytes) {
        return 0; // refused before it is parsed
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The name decides nothing here: the first character chooses JSON or CSV.
    const Game& diamond = game(GameId::Diamond);
    std::vector<cli::SpeciesEdit> edits;
    try {
        edits = cli::editsFrom("input", text, diamond).edits;
    } catch (const cli::Refusal&) {
        return 0;
    }
    for (const cli::SpeciesEdit& edit : edits) {
        SpeciesRecord record = decode(RecordBytes{}, diamond);
        for (const cli::Assignment& given : edit.assignments) {
            try {
                cli::enterValue(record, cli::resolvedEntry(record, given, diamond), diamond);
            } catch (const cli::Refusal&) {
            } catch (const cli::UsageError&) {
            }
        }
    }
    return 0;
}
