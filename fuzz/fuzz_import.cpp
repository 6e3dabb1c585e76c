// Any text as the input of "import": parsing it as JSON or CSV and entering its values into the
// editor ends in edits or a Refusal, never a crash, a hang or unbounded memory.
#include "CliErrors.h"
#include "FieldEntry.h"
#include "ImportInput.h"
#include "SpeciesEditor.h"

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
    SpeciesEditor editor; // Diamond's lists
    std::vector<cli::SpeciesEdit> edits;
    try {
        edits = cli::editsFrom("input", text, editor.game()).edits;
    } catch (const cli::Refusal&) {
        return 0;
    }
    for (const cli::SpeciesEdit& edit : edits) {
        editor.showRecord(edit.position, RecordBytes{});
        for (const cli::Assignment& given : edit.assignments) {
            try {
                cli::enterValue(editor, cli::resolvedEntry(editor, given));
            } catch (const cli::Refusal&) {
            } catch (const cli::UsageError&) {
            }
        }
    }
    return 0;
}
