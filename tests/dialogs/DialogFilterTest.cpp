/*
 * Checks two conversions for file dialogs against tables of literals: a "|"-separated filter
 * string to Qt name filters, and an extension to a default suffix.
 */
#include "dialogs/DialogFilter.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

struct FilterCase
{
    const char* text;
    QStringList expected;
};

TEST(DialogFilter, PairsBecomeQtNameFilters)
{
    // Fields pair up as description and pattern, and ";" between patterns becomes a space; four
    // fields give two filters.
    const FilterCase cases[] = {
        {"personal.narc|personal.narc", {QStringLiteral("personal.narc (personal.narc)")}},
        {"All Picture Files|*.bmp;*.ico;*.gif",
         {QStringLiteral("All Picture Files (*.bmp *.ico *.gif)")}},
        {"Text|*.txt|All|*.*", {QStringLiteral("Text (*.txt)"), QStringLiteral("All (*.*)")}},
        // A trailing "|" and a description without pattern add nothing.
        {"Text|*.txt|", {QStringLiteral("Text (*.txt)")}},
        {"Text|*.txt|Lonely", {QStringLiteral("Text (*.txt)")}},
        {"", {}},
    };
    for (const FilterCase& c : cases)
        EXPECT_EQ(toNameFilters(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(DialogFilter, DefaultSuffixDropsDotAndWildcards)
{
    // A wildcard empties the whole suffix: "*.bmp" gives "", not "bmp".
    const std::pair<const char*, const char*> cases[] = {
        {".gpl", "gpl"}, {"gpl", "gpl"}, {"*.*", ""}, {"", ""}, {"*.bmp", ""}};
    // EXPECT, unlike ASSERT, lets later rows run; the streamed extension identifies the failing
    // one.
    for (const auto& [extension, suffix] : cases)
        EXPECT_EQ(toDefaultSuffix(QString::fromUtf8(extension)), QString::fromUtf8(suffix))
            << extension;
}

} // namespace
} // namespace morvane
