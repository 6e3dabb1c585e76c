#include "platform/Color.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ColorTest, TranslatesRgbAsItIsAndSystemColoursFromTheTable)
{
    struct Case
    {
        OleColor in;
        ColorRef out;
    };
    const Case cases[] = {
        {RGB(236, 233, 216), 14215660},   // stored strip background, as it is
        {0x00000000, 0x000000},           // black
        {0x00FFFFFF, 0xFFFFFF},           // white
        {0x8000000A, RGB(212, 208, 200)}, // active border (separator lines)
        {0x8000000F, RGB(236, 233, 216)}, // button face
        {0x80000012, RGB(0, 0, 0)},       // button text
        {0x80000015, RGB(113, 111, 100)}, // 3D dark shadow
        {0x80000005, RGB(255, 255, 255)}, // window
        {0x80000000, RGB(212, 208, 200)}, // first index
        {0x8000001E, RGB(236, 233, 216)}, // last index
    };
    for (const Case& c : cases) {
        ColorRef out = 0x123456;
        EXPECT_TRUE(OleTranslateColor(c.in, {}, out)) << std::hex << c.in;
        EXPECT_EQ(out, c.out) << std::hex << c.in;
    }
}

TEST(ColorTest, FailuresGiveBlack)
{
    // Past the table, junk between the marker and the index, palette forms, other high bytes.
    for (OleColor in : {0x8000001Fu, 0x800000FFu, 0x80000112u, 0x01000005u, 0x02FF0000u,
                        0xFF000000u, 0x7F000000u}) {
        ColorRef out = 0x123456;
        EXPECT_FALSE(OleTranslateColor(in, {}, out)) << std::hex << in;
        EXPECT_EQ(out, 0u) << std::hex << in;
    }
    EXPECT_EQ(GetSysColor(-1), std::nullopt);
    EXPECT_EQ(GetSysColor(31), std::nullopt);
}

TEST(ColorTest, ChannelsAndRgbValue)
{
    EXPECT_EQ(RGB(252, 2, 40), 252u + 256u * 2u + 65536u * 40u);
    EXPECT_EQ(GetRValue(RGB(252, 2, 40)), 252);
    EXPECT_EQ(GetGValue(RGB(252, 2, 40)), 2);
    EXPECT_EQ(GetBValue(RGB(252, 2, 40)), 40);
}

} // namespace
} // namespace morvane
