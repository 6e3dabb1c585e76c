/*
 * Checks that text is reduced to the characters of the Windows-1252 code page, with a question
 * mark for each one outside it.
 */
#include "tabstrip/drawing/AnsiText.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(AnsiTextTest, KeepsTheCodePageAndReplacesTheRest)
{
    struct Case
    {
        QString in, out;
    };
    // The five control characters kept unchanged sit at bytes to which the code page assigns no
    // character; U+0080 and U+009F do not and are replaced. A surrogate pair gives one question
    // mark, as does a lone surrogate.
    const Case cases[] = {
        {QStringLiteral("MAIN STATS"), QStringLiteral("MAIN STATS")},
        {QStringLiteral("Pok\u00e9mon \u00ff\u00a0"), QStringLiteral("Pok\u00e9mon \u00ff\u00a0")},
        {QStringLiteral("\u20ac\u2019\u0160\u2122\u0178"),
         QStringLiteral("\u20ac\u2019\u0160\u2122\u0178")},
        {QStringLiteral("\u0100\u4e00\u0080\u009f"), QStringLiteral("????")},
        {QStringLiteral("\u0081\u008d\u008f\u0090\u009d"),
         QStringLiteral("\u0081\u008d\u008f\u0090\u009d")},
        {QString::fromUtf16(u"a\U0001F600b"), QStringLiteral("a?b")},
        {QString::fromUtf16(u"a\xD800"
                            "b"),
         QStringLiteral("a?b")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToAnsiText(c.in), c.out) << c.in.toStdString();
    }
}

} // namespace
} // namespace morvane
