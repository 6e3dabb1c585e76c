/*
 * Checks which character of a caption is taken as its access key, one caption per test case. The
 * cases cover plain markers, doubled ampersands and a marker at the very end.
 */
#include "tabstrip/mXPBrennAccessKeys.h"

#include <gtest/gtest.h>
#include <optional>

namespace morvane {
namespace {

struct KeyCase
{
    const char16_t* caption;
    // Empty when the caption has no key, which differs from a space being the key, as in "A& B".
    std::optional<char16_t> key;
};

class ExtractAccessKeyCases : public testing::TestWithParam<KeyCase>
{};

TEST_P(ExtractAccessKeyCases, FindsTheMarkedCharacter)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(mXPBrenn::ExtractAccessKey(QString::fromUtf16(c.caption)), c.key)
        << QString::fromUtf16(c.caption).toStdString();
}

// Expected keys are lower case, É included. In "a&&&b" the first two ampersands form a literal one
// and the third marks b.
INSTANTIATE_TEST_SUITE_P(
    Captions, ExtractAccessKeyCases,
    testing::Values(KeyCase{u"", std::nullopt}, KeyCase{u"MAIN STATS", std::nullopt},
                    KeyCase{u"&Main", u'm'}, KeyCase{u"Save && E&xit", u'x'},
                    KeyCase{u"&&Save", std::nullopt}, KeyCase{u"Tab&", std::nullopt},
                    KeyCase{u"A& B", u' '}, KeyCase{u"a&&&b", u'b'},
                    // Only the first marker after a literal "&&" is examined.
                    KeyCase{u"x&&y&&z", std::nullopt}, KeyCase{u"&&&&x", std::nullopt},
                    KeyCase{u"&&x&", std::nullopt}, KeyCase{u"Two &Keys &Here", u'k'},
                    KeyCase{u"&\u00C9t\u00E9", u'\u00E9'}));

} // namespace
} // namespace morvane
