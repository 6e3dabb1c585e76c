// Colour values as the colour page shows and reads them: RGB values and system colours.
#pragma once

#include "platform/Color.h"

#include <QColor>
#include <QString>
#include <optional>

namespace morvane {

// "0x00BBGGRR" for an RGB value, "0x800000nn" for system colour nn.
QString FormatOleColor(OleColor color);

// Reads "0x…" (hexadecimal) or a decimal number, the negative form a stored layout keeps of a
// system colour included. None for a text that is no number or no colour a drawing can resolve.
std::optional<OleColor> ReadOleColorText(const QString& text);

} // namespace morvane
