#include "TabWidthText.h"

#include "common/Rounding.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace morvane {

std::optional<std::int32_t> ReadTabWidthText(const QString& text)
{
    bool ok = false;
    // The C locale: a layout means the same width on every machine it is designed on.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = std::nearbyint(value);
    // Out of range is an error, not the nearest end: a typo must not become a huge tab.
    if (rounded < double(std::numeric_limits<std::int32_t>::min()) ||
        rounded > double(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return RoundToInt32(value);
}

} // namespace morvane
