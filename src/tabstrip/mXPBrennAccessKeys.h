// Access keys of the tab captions: an "&" marks the character after it, "&&" is a literal "&".
#pragma once

#include <QString>
#include <optional>

namespace morvane::mXPBrenn {

// The access key a caption marks, lower-cased, or nothing. Only the first marker counts, and
// after one "&&" pair only the next "&" is examined: "Save && E&xit" gives 'x', "&&Save" none.
std::optional<char16_t> ExtractAccessKey(const QString& caption);

} // namespace morvane::mXPBrenn
